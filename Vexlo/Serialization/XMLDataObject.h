#pragma once
// An XML document together with the data stream over its root element: the
// form in which presets, state chunks, settings and clipboard data are
// written and read.

#include <memory>

#include "Vexlo/Serialization/XMLBaseDataObject.h"

namespace tinyxml2 {
class XMLDocument;
}

namespace Vexlo::Serialization {

// Holds the document, with entity processing on and white space preserved.
// A separate base so that the document exists before the stream over it.
class CXmlDocHolder {
 public:
  CXmlDocHolder();
  CXmlDocHolder(const CXmlDocHolder&) = delete;
  CXmlDocHolder& operator=(const CXmlDocHolder&) = delete;
  ~CXmlDocHolder();

 protected:
  tinyxml2::XMLDocument& Document() const { return *m_document; }

 private:
  std::unique_ptr<tinyxml2::XMLDocument> m_document;
};

class CXmlDataObject : public CXmlDocHolder, public CXmlBaseDataObject {
 public:
  // A document with the XML declaration and one root element of that name.
  explicit CXmlDataObject(const char* rootName, int mode = kAttributeMode);

  // Both replace the whole document; the stream then works on its first
  // element, whatever its name. On failure the document is empty and every
  // later read and write fails.
  bool LoadFile(const char* path);
  bool Parse(const char* text, size_t length);

  // Indented layout: one node per line, nested nodes indented.
  bool SaveFile(const char* path) const;
  // Compact layout (no line breaks) into a new[] text the caller deletes.
  bool Print(char*& text) const;

 private:
  bool TakeParseResult(bool parsed);
};

}  // namespace Vexlo::Serialization

/*
 * Owns a whole XML document and keeps the inherited stream pointed at its root element. The stream
 * holds a plain pointer into the document, so creating, loading and parsing all end in SetElement,
 * which also forgets the names learned from the old root. Saving and printing run the same
 * document through the library's printer.
 */
#include "Vexlo/Serialization/XMLDataObject.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstring>

namespace Vexlo::Serialization {

CXmlDocHolder::CXmlDocHolder()
    : m_document(std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE)) {}

// Defined here because the header only declares XMLDocument, and unique_ptr needs the full type to
// delete it.
CXmlDocHolder::~CXmlDocHolder() = default;

// The stream starts without an element, as the root is created only in the body.
CXmlDataObject::CXmlDataObject(const char* rootName, int mode)
    : CXmlBaseDataObject(nullptr, mode, nullptr) {
  tinyxml2::XMLDocument& document = Document();
  document.InsertEndChild(document.NewDeclaration());
  SetElement(document.InsertEndChild(document.NewElement(rootName))->ToElement());
}

// The library's parse errors are reported only as the false result. A
// failed parse must not leave a half-built tree behind for later reads.
bool CXmlDataObject::TakeParseResult(bool parsed) {
  tinyxml2::XMLDocument& document = Document();
  // A text can parse and still hold no element, for example just a comment; that counts as a
  // failure too.
  tinyxml2::XMLElement* root = parsed ? document.FirstChildElement() : nullptr;
  if (!root) document.Clear();
  SetElement(root);
  return root != nullptr;
}

bool CXmlDataObject::LoadFile(const char* path) {
  bool parsed = false;
  try {
    parsed = path && Document().LoadFile(path) == tinyxml2::XML_SUCCESS;
  } catch (...) {
    parsed = false;
  }
  return TakeParseResult(parsed);
}

bool CXmlDataObject::Parse(const char* text, size_t length) {
  bool parsed = false;
  try {
    Document().Clear();
    parsed = text && length > 0 && Document().Parse(text, length) == tinyxml2::XML_SUCCESS;
  } catch (...) {
    parsed = false;
  }
  return TakeParseResult(parsed);
}

bool CXmlDataObject::SaveFile(const char* path) const {
  if (!path) return false;
  std::FILE* file = std::fopen(path, "w");
  if (!file) return false;
  tinyxml2::XMLPrinter printer(file, false);
  Document().Print(&printer);
  // A short write (a full disk) must not pass for a saved document.
  const bool written = !std::ferror(file);
  // fclose comes first in the condition so that the file is closed even after a write error. It
  // also flushes the last buffered text, so it can fail by itself.
  return std::fclose(file) == 0 && written;
}

bool CXmlDataObject::Print(char*& text) const {
  tinyxml2::XMLPrinter printer(nullptr, true);
  Document().Print(&printer);
  // CStrSize counts the terminator, so the copy is a complete C string.
  const size_t size = static_cast<size_t>(printer.CStrSize());
  text = new char[size];
  std::memcpy(text, printer.CStr(), size);
  return true;
}

}  // namespace Vexlo::Serialization

#pragma once
// The XML library behind the skin parser: its one-time initialisation, the
// transcoding of its strings, and a reader set up for untrusted documents.

#include <cstddef>
#include <memory>

#include <xercesc/util/XercesDefs.hpp>

#include "Vexlo/Core/CharString.h"

XERCES_CPP_NAMESPACE_BEGIN
class DefaultHandler;
class SAX2XMLReader;
class SecurityManager;
XERCES_CPP_NAMESPACE_END

namespace Vexlo::AppEngine::SkinXML {

// Initialises the library once per process and never terminates it: parsers
// run on several threads at once, and other code in the host's process may
// initialise and terminate it around its own use (the library counts). False
// when the library failed to initialise (for good).
bool InitializeOnce();

// The UTF-8 text of a library string; false, with an empty text, when it
// cannot be transcoded. Null gives the empty text.
bool TranscodeToUTF8(const XMLCh* text, Core::CCharString& out);

// Catches what the library throws and answers it as one of these.
enum class EParseOutcome { kRead, kOutOfMemory, kFailed };

// A SAX2 reader whose content and error handler is the given one. It never
// loads an external DTD or entity, and bounds entity expansions (a document
// that defines an entity expanding into many is refused with a fatal
// error instead of filling the memory).
class CSkinXMLReader {
 public:
  // Entity references expanded per document: skins have no need for
  // entities of their own beyond a few.
  static constexpr std::size_t kEntityExpansionLimit = 100;

  // Null when the library cannot make a reader.
  static std::unique_ptr<CSkinXMLReader> Create(xercesc::DefaultHandler& handler);
  ~CSkinXMLReader();
  CSkinXMLReader(const CSkinXMLReader&) = delete;
  CSkinXMLReader& operator=(const CSkinXMLReader&) = delete;

  // Reads the document from an open descriptor (not closed here); path is
  // its name for the library.
  EParseOutcome ParseDescriptor(int descriptor, const char* path);
  // Reads the document from bytes in memory.
  EParseOutcome ParseBytes(const char* bytes, std::size_t length);

 private:
  CSkinXMLReader() = default;

  std::unique_ptr<xercesc::SecurityManager> m_security;
  std::unique_ptr<xercesc::SAX2XMLReader> m_reader;
};

}  // namespace Vexlo::AppEngine::SkinXML

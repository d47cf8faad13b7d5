#include "Vexlo/AppEngine/SkinXMLReader.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include <unistd.h>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/DefaultPanicHandler.hpp>
#include <xercesc/util/NetAccessors/Curl/CurlNetAccessor.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/util/XMLUniDefs.hpp>

namespace Vexlo::AppEngine::SkinXML {

namespace {

// Reads a document from a descriptor opened by the parser, so that the file
// read is the one the parser checked (a regular file).
class CDescriptorInputStream : public xercesc::BinInputStream {
 public:
  explicit CDescriptorInputStream(int descriptor) : m_descriptor(descriptor) {}

  XMLFilePos curPos() const override { return m_position; }

  XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override {
    for (;;) {
      const ssize_t count = read(m_descriptor, toFill, maxToRead);
      if (count >= 0) {
        m_position += static_cast<XMLFilePos>(count);
        return static_cast<XMLSize_t>(count);
      }
      // A read error ends the document; the library reports what is missing.
      if (errno != EINTR) return 0;
    }
  }

  const XMLCh* getContentType() const override { return nullptr; }

 private:
  int m_descriptor;
  XMLFilePos m_position = 0;
};

class CDescriptorInputSource : public xercesc::InputSource {
 public:
  CDescriptorInputSource(int descriptor, const XMLCh* systemId)
      : xercesc::InputSource(systemId), m_descriptor(descriptor) {}
  xercesc::BinInputStream* makeStream() const override { return new CDescriptorInputStream(m_descriptor); }

 private:
  int m_descriptor;
};

template <class Parse>
EParseOutcome CatchLibraryExceptions(Parse&& parse) {
  try {
    parse();
    return EParseOutcome::kRead;
  } catch (const xercesc::OutOfMemoryException&) {
    return EParseOutcome::kOutOfMemory;
  } catch (const std::bad_alloc&) {
    return EParseOutcome::kOutOfMemory;
  } catch (...) {
    return EParseOutcome::kFailed;
  }
}

}  // namespace

bool InitializeOnce() {
  static std::once_flag once;
  static bool initialized = false;
  std::call_once(once, [] {
    try {
      xercesc::XMLPlatformUtils::Initialize("en_US");
      initialized = true;
    } catch (...) {
      initialized = false;
    }
  });
  return initialized;
}

// Encoded here rather than by the library's transcoder: making one by its
// encoding's name for every element name and attribute cost more than the
// rest of reading a skin's attributes. The library hands over well-formed
// UTF-16; an unpaired surrogate is refused all the same.
bool TranscodeToUTF8(const XMLCh* text, Core::CCharString& out) {
  out.Clear();
  if (!text || !*text) return true;
  char chunk[256];
  int used = 0;
  for (const XMLCh* unit = text; *unit != 0; ++unit) {
    uint32_t code = *unit;
    if (code >= 0xD800 && code <= 0xDFFF) {
      const uint32_t next = unit[1];
      if (code > 0xDBFF || next < 0xDC00 || next > 0xDFFF) {
        out.Clear();
        return false;
      }
      code = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
      ++unit;
    }
    if (used > static_cast<int>(sizeof chunk) - 4) {
      out.AppendChars(chunk, used);
      used = 0;
    }
    if (code < 0x80) {
      chunk[used++] = static_cast<char>(code);
    } else if (code < 0x800) {
      chunk[used++] = static_cast<char>(0xC0 | (code >> 6));
      chunk[used++] = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      chunk[used++] = static_cast<char>(0xE0 | (code >> 12));
      chunk[used++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      chunk[used++] = static_cast<char>(0x80 | (code & 0x3F));
    } else {
      chunk[used++] = static_cast<char>(0xF0 | (code >> 18));
      chunk[used++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      chunk[used++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      chunk[used++] = static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  out.AppendChars(chunk, used);
  return true;
}

std::unique_ptr<CSkinXMLReader> CSkinXMLReader::Create(xercesc::DefaultHandler& handler) {
  if (!InitializeOnce()) return nullptr;
  std::unique_ptr<CSkinXMLReader> reader(new CSkinXMLReader());
  try {
    reader->m_security = std::make_unique<xercesc::SecurityManager>();
    reader->m_security->setEntityExpansionLimit(kEntityExpansionLimit);
    reader->m_reader.reset(xercesc::XMLReaderFactory::createXMLReader());
    xercesc::SAX2XMLReader& sax = *reader->m_reader;
    sax.setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
    sax.setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    sax.setProperty(xercesc::XMLUni::fgXercesSecurityManager, reader->m_security.get());
    sax.setContentHandler(&handler);
    sax.setErrorHandler(&handler);
  } catch (...) {
    return nullptr;
  }
  return reader;
}

CSkinXMLReader::~CSkinXMLReader() {
  // The reader refers to the security manager: it goes first.
  m_reader.reset();
}

EParseOutcome CSkinXMLReader::ParseDescriptor(int descriptor, const char* path) {
  return CatchLibraryExceptions([&] {
    const xercesc::TranscodeFromStr systemId(reinterpret_cast<const XMLByte*>(path ? path : ""),
                                             path ? std::strlen(path) : 0, "UTF-8");
    const CDescriptorInputSource source(descriptor, systemId.str());
    m_reader->parse(source);
  });
}

EParseOutcome CSkinXMLReader::ParseBytes(const char* bytes, std::size_t length) {
  return CatchLibraryExceptions([&] {
    const xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes), length, "");
    m_reader->parse(source);
  });
}

}  // namespace Vexlo::AppEngine::SkinXML

// The parser library is linked from its static archive, so that loading a
// plug-in does not bring the parser's URL accessor and every network and
// authentication library behind it into the host's process. These two
// stand-ins replace the only archive members that a plug-in cannot or must
// not carry; they live beside the parser's initialization, so that whatever
// links the parser takes them before the archive's own.
//
// The URL accessor: the reader resolves no external entity and skins include
// files only, so nothing asks it; were it asked, it would open no stream,
// which the parser reports as an entity it could not open.
//
// The default panic handler: its archive member reads the C library's
// stderr in a way a shared module cannot relocate. It does what that member
// does: tells the reason and ends the process, as the parser expects of it.

XERCES_CPP_NAMESPACE_BEGIN

const XMLCh CurlNetAccessor::fgMyName[] = {chLatin_N, chLatin_o, chLatin_N, chLatin_e, chLatin_t, chNull};
int CurlNetAccessor::fgCurlInitCount = 0;

CurlNetAccessor::CurlNetAccessor() {}

CurlNetAccessor::~CurlNetAccessor() {}

BinInputStream* CurlNetAccessor::makeNew(const XMLURL&, const XMLNetHTTPInfo*) { return nullptr; }

void CurlNetAccessor::initCurl() {}

void CurlNetAccessor::cleanupCurl() {}

void DefaultPanicHandler::panic(const PanicHandler::PanicReasons reason) {
  std::fprintf(stderr, "%s\n", PanicHandler::getPanicReasonString(reason));
  std::exit(-1);
}

XERCES_CPP_NAMESPACE_END

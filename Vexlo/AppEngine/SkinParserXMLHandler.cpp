/*
 * Turns the XML reader's callbacks into calls on the skin parser. Names and values are converted
 * to UTF-8 first, then elements go to StartElement and EndElement, while the reader's warnings and
 * errors become log messages with line and file. Failures are kept in the parser's m_success,
 * which is only ever set to false here, so a later good element cannot hide an earlier error.
 */
#include "Vexlo/AppEngine/SkinParserXMLHandler.h"

#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>

#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinXMLReader.h"
#include "Vexlo/AppEngine/XMLNamedAttributes.h"
#include "Vexlo/System/FilePath.h"

namespace Vexlo::AppEngine {

// The locator belongs to the reader and is meaningful only while the document is being read.
void CSkinParserXMLHandler::setDocumentLocator(const xercesc::Locator* const locator) {
  m_parser->m_locator = locator;
}

void CSkinParserXMLHandler::startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qualifiedName,
                                         const xercesc::Attributes& attributes) {
  Core::CCharString name;
  bool transcoded = SkinXML::TranscodeToUTF8(qualifiedName, name);
  m_parser->m_currentElementName = name;
  CXMLNamedAttributes set;
  for (XMLSize_t i = 0; i < attributes.getLength(); ++i)
    transcoded = set.SetXMLValue(attributes.getQName(i), attributes.getValue(i)) && transcoded;
  if (!transcoded) {
    Core::CCharString message(name);
    message.AppendText(": a name or value cannot be converted to UTF-8");
    m_parser->Log(Core::IMessageLog::kError, message);
    m_parser->m_success = false;
  }
  // The element is started even after a failed conversion, so that the end callback for it still
  // finds a matching start.
  m_parser->StartElement(name.GetString(), set);
}

void CSkinParserXMLHandler::endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qualifiedName) {
  Core::CCharString name;
  SkinXML::TranscodeToUTF8(qualifiedName, name);
  m_parser->EndElement(name.GetString());
}

void CSkinParserXMLHandler::Report(int type, const char* prefix, const xercesc::SAXParseException& exception) {
  Core::CCharString text;
  SkinXML::TranscodeToUTF8(exception.getMessage(), text);
  // Files inside the skin's folder are named relative to it, as the skin
  // author knows them.
  System::CFilePath file(m_parser->m_currentFile.GetString());
  // Without a root folder, or when the file cannot be named relative to it, the message shows the
  // current file's path as it is stored.
  if (m_parser->m_rootDirectory.GetLength() == 0 || !file.MakeRelative(m_parser->m_rootDirectory.GetString()))
    file = System::CFilePath(m_parser->m_currentFile.GetString());
  Core::CCharString message;
  message.Format("%s%llu: %s (%s)", prefix, static_cast<unsigned long long>(exception.getLineNumber()),
                 text.GetString(), file.GetPath());
  m_parser->Log(type, message);
}

void CSkinParserXMLHandler::warning(const xercesc::SAXParseException& exception) {
  Report(Core::IMessageLog::kWarning, "", exception);
}

void CSkinParserXMLHandler::error(const xercesc::SAXParseException& exception) {
  m_parser->m_success = false;
  Report(Core::IMessageLog::kError, "line ", exception);
}

void CSkinParserXMLHandler::fatalError(const xercesc::SAXParseException& exception) {
  m_parser->m_success = false;
  Report(Core::IMessageLog::kError, "Fatal error line ", exception);
}

}  // namespace Vexlo::AppEngine

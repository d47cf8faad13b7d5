#pragma once
// The XML reader's side of the skin parser: turns the reader's callbacks
// into the parser's elements and messages. One per document read.

#include <xercesc/sax2/DefaultHandler.hpp>

namespace Vexlo::AppEngine {

class CSkinParser;

class CSkinParserXMLHandler : public xercesc::DefaultHandler {
 public:
  explicit CSkinParserXMLHandler(CSkinParser& parser) : m_parser(&parser) {}

  void setDocumentLocator(const xercesc::Locator* const locator) override;
  void startElement(const XMLCh* const uri, const XMLCh* const localName, const XMLCh* const qualifiedName,
                    const xercesc::Attributes& attributes) override;
  void endElement(const XMLCh* const uri, const XMLCh* const localName, const XMLCh* const qualifiedName) override;
  void warning(const xercesc::SAXParseException& exception) override;
  void error(const xercesc::SAXParseException& exception) override;
  void fatalError(const xercesc::SAXParseException& exception) override;

 private:
  void Report(int type, const char* prefix, const xercesc::SAXParseException& exception);

  CSkinParser* m_parser;
};

}  // namespace Vexlo::AppEngine

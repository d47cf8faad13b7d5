// Skins are user content: every document must be read, or refused with
// messages, in bounded time and memory, whatever it holds. The input is a
// skin document, read through the directives and a table of handlers like the
// ones the skin's users register: handlers that fail, expand texts, look up
// files, record content and play it back, and hand their parser's state to
// another parser.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/Serialization/MemoryDataObject.h"

namespace {

using Vexlo::AppEngine::CSkinParser;
using Vexlo::Containers::CNamedAttributes;
using Vexlo::Containers::IConstNamedAttributes;
using Vexlo::Containers::INamedAttributes;

// The folder the fuzzed skin lives in, with a document it may include;
// removed when the fuzzer exits.
class CSkinFolder {
 public:
  CSkinFolder() {
    char pattern[] = "/tmp/fuzz-skin-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    m_path = pattern;
    std::ofstream(m_path + "/part.xml")
        << "<A v='$_FILE_$'><TEMPLATE id='P' x='1'><B image='$x$.png'/><TEMPLATE_INNER_CONTENT/></TEMPLATE>"
           "<VARIABLE id='part' value='yes'/></A>";
  }
  ~CSkinFolder() {
    std::remove((m_path + "/part.xml").c_str());
    rmdir(m_path.c_str());
  }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

const std::string& SkinFolder() {
  static const CSkinFolder folder;
  return folder.Path();
}

// Plays recorded content into nothing but a count.
class CDiscardingHandler : public Vexlo::AppEngine::IParserElementHandler {
 public:
  bool StartElement(const char*, INamedAttributes& attributes) override {
    attributes.SetValue("seen", "1");
    return ++m_elements < 100000;
  }
  bool EndElement(const char*) override { return true; }

 private:
  int m_elements = 0;
};

class CFuzzedSkin {
 public:
  CFuzzedSkin() : m_parser(&m_log) {
    using Start = Vexlo::Core::TArgReturnCommand<CFuzzedSkin, bool, const IConstNamedAttributes&>;
    using End = Vexlo::Core::TReturnCommand<CFuzzedSkin, bool>;
    m_parser.AddStartElementHandler("A", new Start(this, &CFuzzedSkin::Expand));
    m_parser.AddStartElementHandler("B", new Start(this, &CFuzzedSkin::LookUpFiles));
    m_parser.AddStartElementHandler("C", new Start(this, &CFuzzedSkin::StartRecording));
    m_parser.AddEndElementHandler("C", new End(this, &CFuzzedSkin::StopRecording));
    m_parser.AddStartElementHandler("F", new Start(this, &CFuzzedSkin::Fail));
    m_parser.AddStartElementHandler("S", new Start(this, &CFuzzedSkin::HandOverState));
  }

  // Read from memory (writing a file per input would cost more than the
  // parse), with the folder as the root directory that a sub-skin inherits,
  // so that relative includes find the folder's documents.
  void Read(const std::string& text, const std::string& folder, bool rooted) {
    Vexlo::Serialization::CMemDataObject paths;
    paths.WriteString("rootFilePath", (folder + "/").c_str());
    paths.WriteString("currentFile", "");
    const std::unique_ptr<CSkinParser::CPublicState> state(m_parser.CreatePublicState(CSkinParser::CPublicState::kPaths));
    state->DeSerialize(paths);
    m_parser.SetRootElementName(rooted ? "SKIN" : "");
    m_parser.ParseString(text.c_str());
  }

 private:
  bool Expand(const IConstNamedAttributes& attributes) {
    delete[] m_parser.ExpandText(attributes.GetValue("text"));
    return true;
  }

  bool LookUpFiles(const IConstNamedAttributes& attributes) {
    CSkinParser::CTextParts names(2);
    names[0] = "image";
    names[1] = attributes.GetValue("state");
    CSkinParser::CTextParts suffixes(1);
    suffixes[0] = "_mask";
    delete[] m_parser.GetFilePathAttribute(attributes, "image", "_hover", "_hover");
    delete[] m_parser.FindFilePathAttribute(attributes, names);
    delete[] m_parser.FindFilePathAttributeWithSuffixes(attributes, names, suffixes);
    return true;
  }

  bool StartRecording(const IConstNamedAttributes&) {
    m_parser.StartContentRecording(&m_recordingAttributes);
    return true;
  }

  bool StopRecording() {
    CNamedAttributes* handed = nullptr;
    const std::unique_ptr<Vexlo::AppEngine::IParsedTemplate> recorded(m_parser.StopContentRecording(&handed));
    if (recorded) {
      CDiscardingHandler discard;
      CNamedAttributes parameters;
      parameters.SetValue("index", "0");
      const std::unique_ptr<Vexlo::AppEngine::IParsedTemplateInstance> instance(
          recorded->Instantiate(parameters, discard));
      instance->Continue();
    }
    return true;
  }

  bool Fail(const IConstNamedAttributes&) { return false; }

  // A sub-skin's parser starts from its parent's state.
  bool HandOverState(const IConstNamedAttributes&) {
    Vexlo::Serialization::CMemDataObject stored;
    const std::unique_ptr<CSkinParser::CPublicState> saved(
        m_parser.CreatePublicState(CSkinParser::CPublicState::kEverything));
    if (!saved->Serialize(stored)) return false;
    Vexlo::CoreUtilities::CMemMessageLog log;
    CSkinParser child(&log);
    const std::unique_ptr<CSkinParser::CPublicState> loaded(
        child.CreatePublicState(CSkinParser::CPublicState::kEverything));
    loaded->DeSerialize(stored);
    return child.ParseString("<X><P/><P x='2'><A text='$part$'/></P></X>");
  }

  Vexlo::CoreUtilities::CMemMessageLog m_log;
  CSkinParser m_parser;
  CNamedAttributes m_recordingAttributes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the root check; the rest is the skin document, a
  // NUL-terminated text as every caller hands it over.
  const bool rooted = data[0] & 1;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  CFuzzedSkin skin;
  skin.Read(text, SkinFolder(), rooted);
  return 0;
}

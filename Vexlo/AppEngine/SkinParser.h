#pragma once
// The one reader of skin and model documents (the skin language ORMEL): an
// XML stream whose elements, after preprocessing (variables, definitions,
// templates, repeats, includes), are handed to the handlers that users
// register per element name.
//
// Skins are user content: every document is untrusted. Failures never stop
// a parse (apart from fatal XML errors); they are logged, make the parse
// answer false, and the rest is still read.

#include <clocale>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/unordered_map.hpp>
#include <xercesc/util/XercesDefs.hpp>

#include "Vexlo/AppEngine/DefineParser.h"
#include "Vexlo/AppEngine/ParserElementHandler.h"
#include "Vexlo/AppEngine/SkinFileAccess.h"
#include "Vexlo/AppEngine/SkinParserMessageLog.h"
#include "Vexlo/AppEngine/SkinParserStackBudget.h"
#include "Vexlo/AppEngine/TemplateParser.h"
#include "Vexlo/AppEngine/TextKeyedOwnerMap.h"
#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/DynamicVector.h"
#include "Vexlo/Core/IMessageLog.h"
#include "Vexlo/Serialization/Serializable.h"

XERCES_CPP_NAMESPACE_BEGIN
class Locator;
XERCES_CPP_NAMESPACE_END

namespace Vexlo::AppEngine {

class CSkinParserXMLHandler;

using CStartElementCommand = Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&>;
using CEndElementCommand = Core::TIReturnCommand<bool>;

class CSkinParser : public IParserElementHandler {
 public:
  // A serializable view of a parser's root directory and current file (1),
  // variables (2), templates (4) and definitions (8), by selection bits:
  // how a sub-skin inherits its parent's. Loading adds to the parser: a
  // variable replaces one of its name, a template or definition that exists
  // stays.
  class CPublicState : public virtual Serialization::ISerializable {
   public:
    static constexpr int32_t kPaths = 1;
    static constexpr int32_t kVariables = 2;
    static constexpr int32_t kTemplates = 4;
    static constexpr int32_t kDefines = 8;
    static constexpr int32_t kEverything = 15;

    CPublicState(CSkinParser& parser, int32_t selection) : m_parser(&parser), m_selection(selection) {}
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

   private:
    CSkinParser* m_parser;
    int32_t m_selection;
  };

  // A template of one element calling itself stops once it has this many
  // live instances.
  static constexpr int32_t kMaxTemplateInstances = 127;
  // Bounds on work that a short document can ask for.
  static constexpr int32_t kMaxRepeatPasses = 100000;
  static constexpr int64_t kMaxPlayedElements = 1000000;
  static constexpr int kMaxDefinitionChain = 64;

  // The log (not owned) receives every message; it may be null.
  explicit CSkinParser(Core::IMessageLog* log);
  ~CSkinParser() override;
  CSkinParser(const CSkinParser&) = delete;
  CSkinParser& operator=(const CSkinParser&) = delete;

  // The name the document's first element must have; empty: any.
  void SetRootElementName(const char* name);
  // Take the command in every case (a null name deletes it and answers
  // false); replace an earlier handler of the name. A user handler of a
  // directive's name replaces the directive.
  bool AddStartElementHandler(const char* name, CStartElementCommand* command);
  bool AddEndElementHandler(const char* name, CEndElementCommand* command);
  // Drops every user handler; the directives are registered again.
  void ResetElementHandlers();
  // Null or empty names do nothing; a null value is the empty text.
  void SetVariable(const char* name, const char* value);
  const Containers::IConstNamedAttributes& GetVariables() const { return m_variables; }

  // True when every element succeeded and the XML was read without error.
  bool ParseFile(const char* path);
  bool ParseString(const char* text);

  // One element opens or closes: called for the XML reader's elements and
  // by template playback. The attributes are changed in place.
  bool StartElement(const char* name, Containers::INamedAttributes& attributes) override;
  bool EndElement(const char* name) override;

  // The element that the XML reader opened last; played elements do not
  // change it.
  const char* GetCurrentElementName() const { return m_currentElementName.GetString(); }
  const char* GetCurrentFile() const { return m_currentFile.GetString(); }
  // 0 when no document is being read.
  int32_t GetCurrentLine() const;
  // The root document's folder with a trailing "/"; empty outside ParseFile
  // unless a public state set it.
  const char* GetRootDirectory() const { return m_rootDirectory.GetString(); }
  // A new[] copy of the text (the caller deletes it) with the parameters of
  // the templates being played, then the variables, substituted.
  char* ExpandText(const char* text) const;

  // From now on elements are recorded instead of handled, already expanded
  // (definitions applied, templates played, variables substituted); does
  // nothing while a recording runs. The attributes are not owned.
  void StartContentRecording(Containers::CNamedAttributes* attributes);
  // The recorded content (owned by the caller) or null; attributes (may be
  // null) receives what StartContentRecording was given.
  IParsedTemplate* StopContentRecording(Containers::CNamedAttributes** attributes);

  // A new state (owned by the caller) over this parser.
  CPublicState* CreatePublicState(int32_t selection);

  // Whether the path names a regular file (only those are ever opened).
  // Each path is tested once per load: the answers of a parse that runs
  // inside no other on this thread start empty and serve every parser used
  // until it ends (sub-skins, collection items); outside a parse a parser
  // keeps its own answers until the cache is cleared or it parses again.
  bool FileExists(const char* path);
  // Also forgets the lookup answers below.
  void ClearFileExistenceCache();
  // The answer of a lookup made only of what its key holds and of
  // FileExists answers, kept as long as those answers are; null when none.
  const std::string* FindLookupAnswer(const std::string& key);
  void StoreLookupAnswer(std::string key, std::string answer);

  // File attributes as paths, relative ones taken from the root directory;
  // each answers a new[] text (the caller deletes it) or null.
  using CTextParts = Core::TDynamicVector<const char*>;
  // name + suffix, else name with the fallback suffix inserted before the
  // file's extension; no existence test.
  char* GetFilePathAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                             const char* suffix, const char* fallbackSuffix) const;
  // The attribute named by all parts; else the longest attribute named by
  // leading parts whose file, with the remaining parts inserted before its
  // extension, exists.
  char* FindFilePathAttribute(const Containers::IConstNamedAttributes& attributes, const CTextParts& nameParts);
  // The attribute (null when absent) as a path with the insertion (may be
  // null) before its file's extension; no existence test.
  char* ResolvePathAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                             const char* insertion) const;
  char* FindFilePathAttributeWithSuffixes(const Containers::IConstNamedAttributes& attributes,
                                          const CTextParts& nameParts, const CTextParts& suffixParts);

 private:
  friend class CSkinParserXMLHandler;

  using CStartHandler = Core::TArgReturnCommand<CSkinParser, bool, const Containers::IConstNamedAttributes&>;
  using CEndHandler = Core::TReturnCommand<CSkinParser, bool>;

  // The definitions being applied to one element, innermost first.
  struct CDefinitionChain {
    const char* name;
    const CDefinitionChain* outer;
    int length;
  };
  struct CLocalVariable {
    int32_t depth;
    Core::CCharString name;
  };
  // An element refused by the root checks: its end is skipped as well.
  struct CRefusedElement {
    Core::CCharString name;
    int32_t depth;
  };

  // Parse life cycle (SkinParser.cpp).
  bool BeginParse();
  void EndParse();
  bool ReadDocumentFile(const char* path);
  bool ReadOpenDocument(int descriptor, const char* path);
  void SetFileVariables();
  void RegisterDirectiveHandlers();
  void Log(int32_t type, const Core::CCharString& message);

  // Dispatch (SkinParserDispatch.cpp).
  bool DispatchStart(const char* name, Containers::INamedAttributes& attributes, const CDefinitionChain* chain);
  bool DispatchEnd(const char* name, const CDefinitionChain* chain);
  bool StartDefinedElement(const char* name, Containers::INamedAttributes& attributes,
                           const CDefinitionChain* chain);
  bool StartTemplateCall(const char* name, IParsedTemplate& parsedTemplate,
                         Containers::INamedAttributes& attributes);
  bool EndTemplateCall();
  bool CheckRootElement(const char* name);
  bool IsRefusedElementEnd(const char* name);
  // Plays an instance on, counting what it plays.
  bool ContinuePlayback(IParsedTemplateInstance& instance);
  void RemoveActiveInstance(IParsedTemplateInstance* instance, bool withSeparator);
  // False (with the message) when nesting may go no deeper.
  bool CanNestDeeper(const char* name);
  void EndLocalVariables();

  // Directives (SkinParserDirectives.cpp).
  bool OnInclude(const Containers::IConstNamedAttributes& attributes);
  bool OnIncludeOnce(const Containers::IConstNamedAttributes& attributes);
  bool OnDefineStart(const Containers::IConstNamedAttributes& attributes);
  bool OnDefineEnd();
  bool OnUndefineStart(const Containers::IConstNamedAttributes& attributes);
  bool OnUndefineEnd();
  bool OnTemplateStart(const Containers::IConstNamedAttributes& attributes);
  bool OnTemplateEnd();
  bool OnVariable(const Containers::IConstNamedAttributes& attributes);
  bool OnLocalVariable(const Containers::IConstNamedAttributes& attributes);
  bool OnRepeatStart(const Containers::IConstNamedAttributes& attributes);
  bool OnRepeatEnd();
  bool SetVariableFromAttributes(const Containers::IConstNamedAttributes& attributes);
  bool ReadRepeatNumber(const Containers::IConstNamedAttributes& attributes, const char* name, bool isCount,
                        int32_t& value);
  void PlayRepeatPass(IParsedTemplate& body, const char* indexName, const char* indexValue);
  void ResetRepeatSettings();

  // File paths (SkinParserFilePaths.cpp).
  // The attribute value as an absolute, normalized path from the root
  // directory; each value is worked out once per root directory.
  const std::string& ResolvedValue(const char* value) const;
  void BeginLoadFileProbes();
  void EndLoadFileProbes();
  char* SearchFilePathAttribute(const Containers::IConstNamedAttributes& attributes,
                                const std::vector<const char*>& parts);

  // Keyed by long texts (paths, lookup keys): hashed a word at a time.
  struct CFileProbes {
    boost::unordered_map<std::string, bool, std::hash<std::string>> exists;
    boost::unordered_map<std::string, std::string, std::hash<std::string>> lookups;
    void Clear() {
      exists.clear();
      lookups.clear();
    }
  };
  CFileProbes& ActiveFileProbes();
  // The probes of the load running on this thread, if any.
  static CFileProbes*& LoadFileProbes();
  CFileProbes m_fileProbes;
  // This parser's probes answer for every parser of the thread's load.
  bool m_lendsFileExistence = false;
  mutable boost::unordered_map<std::string, std::string> m_resolvedValues;
  mutable Core::CCharString m_resolvedRoot;
  TTextKeyedOwnerMap<CStartElementCommand> m_startHandlers;
  TTextKeyedOwnerMap<CEndElementCommand> m_endHandlers;
  CSkinParserMessageLog m_log;
  bool m_success = true;
  Core::CCharString m_currentElementName;
  bool m_rootSeen = false;
  CDefineParser m_defines;
  CTemplateParser m_templates;
  CTemplateParser m_repeats;
  int32_t m_repeatCount = 0;
  int32_t m_repeatStart = 0;
  Core::CCharString m_indexList;
  Core::CCharString m_indexName;
  bool m_recordingRepeat = false;
  std::unique_ptr<CTemplateParser> m_contentRecorder;
  Containers::CNamedAttributes* m_handedAttributes = nullptr;
  int32_t m_contentDepth = 0;
  bool m_inDefine = false;
  bool m_inUndefine = false;
  bool m_recordingTemplate = false;
  const xercesc::Locator* m_locator = nullptr;
  Containers::CNamedAttributes m_variables;
  Core::CCharString m_rootElementName;
  Core::CCharString m_currentFile;
  Core::CCharString m_rootDirectory;
  locale_t m_savedLocale = nullptr;
  std::set<Core::CCharString> m_includedOnce;
  // One entry per open element that called a template: the paused instance
  // (owned), or null.
  std::vector<std::unique_ptr<IParsedTemplateInstance>> m_pendingInstances;
  // Instances being played (not owned): each template call adds a null
  // separator and its instance, each repeat pass its instance alone.
  std::vector<IParsedTemplateInstance*> m_activeInstances;
  std::vector<CLocalVariable> m_localVariables;
  int32_t m_depth = 0;

  // What keeps a hostile document bounded.
  bool m_parsing = false;
  std::vector<CSkinFileIdentity> m_filesBeingRead;
  std::vector<CRefusedElement> m_refusedElements;
  CSkinParserStackBudget m_stackBudget;
  int32_t m_playbackNesting = 0;
  int64_t m_playedElements = 0;
  bool m_playLimitReached = false;
  // Played elements refused after the limit whose ends are still to come.
  int64_t m_swallowedElements = 0;
};

}  // namespace Vexlo::AppEngine

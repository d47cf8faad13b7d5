#pragma once
// The reader of the MODEL element set: turns the model section of a skin or
// model document into the objects of a skin model. It reads no XML itself:
// it registers one handler per MODEL element on a skin parser. Handlers
// create objects at once and defer every reference by identifier to
// commands, which the end of the MODEL element runs in a fixed order of
// build steps: an element may name an object declared further down, in an
// included file or in another model.
//
// A model file is read in two passes. The pre-pass only records which
// identifiers the document references, persists or exposes (the receiving
// model's required objects); the main pass then creates only those objects.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/unordered_map.hpp>

#include "Vexlo/AppEngine/ConnectCommandList.h"
#include "Vexlo/AppEngine/CustomAction.h"
#include "Vexlo/AppEngine/ISkinModel.h"
#include "Vexlo/AppEngine/SkinModelExposure.h"
#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/CharStringTokenizer.h"
#include "Vexlo/Core/Enable.h"
#include "Vexlo/Core/IMessageLog.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/Core/RefreshTime.h"
#include "Vexlo/CoreUtilities/CharEquals.h"
#include "Vexlo/DataModel/IObjectInfo.h"
#include "Vexlo/DataModel/LinkInterfaces.h"
#include "Vexlo/DataModel/Objects/IParamInfo.h"
#include "Vexlo/DataModel/Objects/ParamValueToText.h"
#include "Vexlo/Math/IParametrizedFunction.h"

namespace Vexlo::AppEngine {

class CSkinParser;
class CCustomActionEntry;
class CSkinCollection;
class CSkinCollectionBase;
class CForEachSkinCollection;
class ISkinCollectionItemFactory;
class CCollectionItemBudget;

// An object of the skin's owner that brackets every action a trigger runs;
// the factory only passes it on to the triggers it makes.
class ITriggerMonitor {
 public:
  // Whether the next triggered action is bracketed by Begin and End.
  virtual bool IsMonitoring() = 0;
  virtual void BeginTriggeredAction() = 0;
  virtual void EndTriggeredAction() = 0;
  virtual ~ITriggerMonitor() = default;
};

// A text of more than one character between single quotes: a value written
// in place of an object's identifier.
bool IsQuotedModelLiteral(const char* text);

// Calls each with every ";"-separated token of list, empty ones included (an
// empty list has none).
template <class Each>
void ForEachToken(const char* list, Each each) {
  const Core::CCharString source(list);
  Core::CCharStringTokenizer tokens(source, ';');
  for (tokens.First(); !tokens.IsDone(); tokens.Next()) each(tokens.GetToken().GetString());
}

class CSkinModelFactory {
 public:
  using Command = CConnectCommandList::Command;
  using Attributes = Containers::IConstNamedAttributes;

  // None of the four is owned; the default model is never null. Every
  // object an element creates goes to the default model; lookups and the
  // required and exposed sets are the receiving model's: the target model
  // when there is one (a collection item), else the default model.
  CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* defaultModel,
                    ISkinModel* targetModel = nullptr);
  CSkinModelFactory(const CSkinModelFactory&) = delete;
  CSkinModelFactory& operator=(const CSkinModelFactory&) = delete;
  virtual ~CSkinModelFactory();

  // Handed to the receiving model.
  virtual void SetScriptEngineFactory(IAppScriptEngineFactory* factory);

  // The pre-pass (unless it ran already or prePass is false), then the main
  // pass; "Fatal error: model parsing failed" on a failure of either.
  bool ParseModelFile(const char* path, bool prePass);
  bool PreParseModelFile(const char* path);
  // The main pass or pre-pass handlers of every MODEL tag.
  void RegisterParseHandlers();
  void RegisterPreParseHandlers();
  // The factory's defines (the parser's at construction and "_PARAM_MAX_")
  // as variables of the parser, before every pass.
  void ApplyDefines();
  // The define set itself: a value set here is a variable of every later pass.
  Containers::INamedAttributes& GetDefines() { return m_defines; }
  void SetTargetModel(ISkinModel* model);

  // The factory is given the factory's log first; a null, empty or taken
  // name answers false and destroys an owned factory.
  bool RegisterCustomActionFactory(const char* typeName, ICustomActionFactory* factory, bool owned);
  bool UnregisterCustomActionFactory(const char* typeName);

  // The receiving model's engine when it exists; never creates one.
  IAppScriptEngine* GetScriptEngine();
  void SetTriggerMonitor(ITriggerMonitor* monitor) { m_triggerMonitor = monitor; }
  ITriggerMonitor* GetTriggerMonitor() const { return m_triggerMonitor; }
  void AddPersistentPath(const char* path) { m_persistent.Add(path); }
  // Adds the attribute's text, when present, to the required objects.
  void RequireAttributeObject(const Attributes& attributes, const char* name);

  // The start and the end of a MODEL element (also called by the skin's UI
  // handler and by collection items).
  bool BeginModel(const Attributes& attributes, bool collectionMode);
  bool Build();
  // Loaded into the default model by Build after its "Cleaning..." step,
  // before the model is enabled (a skin's saved values); not owned, null
  // for none.
  void SetModelState(const CModelState* state) { m_modelState = state; }
  // False: Build leaves the model disabled (a sub-skin's model follows its
  // owner's enabled state instead).
  void SetEnableOnBuild(bool enable) { m_enableOnBuild = enable; }

  // A skin reads its SKIN root as a MODEL root in the pre-pass; its UI
  // handler starts COLLECTION and FOREACH as the model section does and
  // ends them with item factories of its own.
  bool PreParseRoot(const Attributes& attributes) { return OnModelPrePass(attributes); }
  bool StartCollection(const Attributes& attributes) { return OnCollection(attributes); }
  bool StartForEach(const Attributes& attributes) { return OnForEach(attributes); }
  bool HasPendingCollection() const { return m_pendingCollection != nullptr; }
  bool HasPendingForEach() const { return m_pendingForEach != nullptr; }
  // The document's budget, made on first use.
  std::shared_ptr<CCollectionItemBudget> GetCollectionItemBudget();
  // Forgets the persistent set, the pre-pass and the queued commands.
  void Clear();

  // Attribute readers shared by the elements and by the UI handler. A
  // prefix (null: none) goes before every attribute name read; the control
  // parameter of a flag or period is made only when the element has an "id"
  // and the required objects hold its path.
  bool ReadEnabledAttribute(Core::IEnable& object, const Attributes& attributes, const char* prefix);
  bool ReadReverseAttribute(DataModel::IReverse& object, const Attributes& attributes, const char* prefix);
  bool ReadRefreshTimeAttribute(Core::IRefreshTime& object, const Attributes& attributes,
                                const char* attributeName);
  bool ReadValueFormatAttributes(DataModel::Objects::CParamValueToText& converter, const Attributes& attributes);
  bool ReadObjectInfoAttributes(DataModel::IObjectInfo& info, const Attributes& attributes, const char* prefix);
  bool ReadParamInfoAttributes(DataModel::Objects::IParamInfo& info, const Attributes& attributes,
                               const char* prefix);

  // What element handlers, commands and custom actions share.
  Core::IMessageLog* GetMessageLog() const { return m_log; }
  CSkinParser& GetParser() const { return *m_parser; }
  ISkinModel& GetDefaultModel() const { return *m_defaultModel; }
  ISkinModel& GetReceivingModel() const { return m_targetModel ? *m_targetModel : *m_defaultModel; }
  ISkinModel* GetTargetModel() const { return m_targetModel; }
  // Where every connect command looks identifiers up.
  const IConstSkinDynamicObjectsDictionary& GetLookupDictionary() const { return *m_lookup; }
  ISkinModelExposure& GetRequiredObjects() const { return *m_required; }
  ISkinModelExposure& GetExposedObjects() const { return *m_exposed; }
  CSkinModelExposure& GetPersistentObjects() { return m_persistent; }
  bool IsRequired(const char* id) const { return m_required->IsExposed(id); }
  bool IsCollectionMode() const { return m_collectionMode; }
  // The queues of the build steps take their commands over; null is ignored.
  void AddPreLinkCommand(Command* command) { m_preLink.Add(command); }
  void AddCollectionCountCommand(Command* command) { m_collectionCounts.Add(command); }
  void AddConnectCommand(Command* command) { m_connect.Add(command); }
  void AddPostBuildCommand(Command* command) { m_postBuild.Add(command); }
  // The item factory (taken over) goes to the collection (respectively the
  // FOREACH) that the last COLLECTION (FOREACH) element made and that has
  // none yet; without one it is destroyed. The skin's UI handler hands its
  // own item factories over here.
  void SetCollectionItemFactory(ISkinCollectionItemFactory* factory);
  void SetForEachItemFactory(ISkinCollectionItemFactory* factory);
  // How many collection items the document may have alive at once, nested
  // collections included; made on first use with the default limit when
  // none was given (the items of a collection share their document's).
  void SetCollectionItemBudget(std::shared_ptr<CCollectionItemBudget> budget);

  void LogError(const char* text) const { Log(Core::IMessageLog::kError, text); }
  void LogWarning(const char* text) const { Log(Core::IMessageLog::kWarning, text); }
  void LogInformation(const char* text) const { Log(Core::IMessageLog::kInformation, text); }
  void Log(int32_t type, const char* text) const;

 private:
  void RegisterHandlers(bool prePass);
  void ReadReceivingModel();
  // "alive": a parameter over the default model's enable flag.
  bool MakeAliveParam();
  CCustomActionEntry* FindCustomAction(const char* typeName) const;
  bool RunPass(const char* path, const char* message, bool prePass);
  // "persistent" and "exposed" of an element whose object is registered.
  void ReadPersistence(const Attributes& attributes, const char* id);
  // Registers a control parameter made by make() when the element has an
  // identifier and the required objects hold the path (SkinModelFactoryReaders.cpp).
  template <class Make>
  bool MakeControlParam(const char* id, const char* path, Make make);
  // A boolean control parameter over a getter and setter of owner.
  template <class Owner, class Getter, class Setter>
  bool MakeSwitchParam(const char* id, const char* path, const char* texts, Owner& owner, Getter getter,
                       Setter setter, Core::IEventProvider* changed);
  // Queues the bindings of every name a compiled formula uses to the objects
  // of those identifiers (SkinModelFactoryValues.cpp).
  template <class Object, class F>
  void QueueFormulaBindings(Object& object, const Math::TIParametrizedFunction<F>& formula);

  // MODEL.
  bool OnModelStart(const Attributes& attributes) { return BeginModel(attributes, false); }
  bool OnModelEnd() { return Build(); }
  bool OnModelPrePass(const Attributes& attributes);

  // Values (SkinModelFactoryValues.cpp).
  bool OnParam(const Attributes& attributes);
  bool OnFormulaParam(const Attributes& attributes);
  bool OnParamAnimator(const Attributes& attributes);
  bool OnCurve(const Attributes& attributes);
  bool OnFormulaCurve(const Attributes& attributes);
  bool OnCurveFromParamOverTime(const Attributes& attributes);
  bool OnCurveValueParam(const Attributes& attributes);
  bool OnSurface(const Attributes& attributes);
  bool OnFormulaSurface(const Attributes& attributes);
  bool OnSurfaceFromCurveOverTime(const Attributes& attributes);
  bool OnSurfaceValueParam(const Attributes& attributes);
  bool OnString(const Attributes& attributes);
  bool OnProperty(const Attributes& attributes);
  template <class History, class Source>
  bool FinishHistory(History& history, const Attributes& attributes, const char* id, const char* sourceAttribute);
  void HookValueChangedScript(const Attributes& attributes, const char* id, Core::IEventProvider& changed);

  // Links (SkinModelFactoryLinks.cpp).
  bool OnParamLink(const Attributes& attributes);
  bool OnParamToStringLink(const Attributes& attributes);
  bool OnParamMultiLink(const Attributes& attributes);
  bool OnParamConnection(const Attributes& attributes);
  bool OnCurveLink(const Attributes& attributes);
  bool OnSurfaceLink(const Attributes& attributes);
  bool OnCurveMultiLink(const Attributes& attributes);
  bool OnStringLink(const Attributes& attributes);
  bool OnStringMultiLink(const Attributes& attributes);
  bool OnParamAnimatedLink(const Attributes& attributes);
  bool OnPropertyLink(const Attributes& attributes);
  bool ReadLinkEnds(const Attributes& attributes, const char* first, const char* second, const char* what);
  template <class Link>
  bool ReadMultiLinkEnds(Link& link, const Attributes& attributes);
  template <class Link>
  bool MakeSingleLink(const Attributes& attributes, Link*& made);
  template <class Link>
  bool MakeLinkModeParam(const Attributes& attributes, Link& link);

  // Actions, triggers and timers (SkinModelFactoryActions.cpp).
  bool OnFunctionInvokeAction(const Attributes& attributes);
  bool OnAction(const Attributes& attributes);
  bool OnActionTrigger(const Attributes& attributes);
  bool OnTimer(const Attributes& attributes);
  bool OnScriptAction(const Attributes& attributes);
  // A command running script, made by the receiving model's engine unless in
  // collection mode; null otherwise.
  Core::ICommand* MakeScriptCommand(const char* script, const char* ownerPath);

  // Groups, persistence lists and scripts (SkinModelFactoryGroups.cpp).
  bool OnPersistentObjects(const Attributes& attributes);
  bool OnExposedObjects(const Attributes& attributes);
  bool OnGroup(const Attributes& attributes);
  bool OnScript(const Attributes& attributes);
  bool OnPersistencePrePass(const Attributes& attributes);
  bool OnGroupPrePass(const Attributes& attributes);
  bool OnScriptPrePass(const Attributes& attributes);

  // Collections (SkinModelFactoryCollections.cpp).
  bool OnCollection(const Attributes& attributes);
  bool OnForEach(const Attributes& attributes);
  bool OnCollectionEnd() { return MakeItemFactory(false); }
  bool OnForEachEnd() { return MakeItemFactory(true); }
  bool MakeItemFactory(bool forEach);
  bool OnCollectionPrePass(const Attributes& attributes);
  bool OnCollectionPrePassEnd() { return ReplayPrePass(false); }
  bool OnForEachPrePassEnd() { return ReplayPrePass(true); }
  bool ReplayPrePass(bool forEach);

  // Pre-pass (SkinModelFactoryPrePass.cpp).
  bool OnSingleLinkPrePass(const Attributes& attributes);
  bool OnMultiLinkPrePass(const Attributes& attributes);
  bool OnConnectionPrePass(const Attributes& attributes);
  bool OnValuePrePass(const Attributes& attributes);
  bool OnFormulaParamPrePass(const Attributes& attributes);
  bool OnFormulaCurvePrePass(const Attributes& attributes);
  bool OnFormulaSurfacePrePass(const Attributes& attributes);
  bool OnParamSourcePrePass(const Attributes& attributes);
  bool OnCurveSourcePrePass(const Attributes& attributes);
  bool OnCurveValueParamPrePass(const Attributes& attributes);
  bool OnSurfaceValueParamPrePass(const Attributes& attributes);
  bool OnFunctionInvokeActionPrePass(const Attributes& attributes);
  bool OnActionPrePass(const Attributes& attributes);
  bool OnActionTriggerPrePass(const Attributes& attributes);
  // Requires the attribute's text, and every token of list attributes.
  void RequireAttribute(const Attributes& attributes, const char* name);
  void RequireListAttribute(const Attributes& attributes, const char* name);
  // The element's "id" when it is persistent or exposed.
  void RequirePersistedId(const Attributes& attributes);
  template <class F>
  void RequireFormulaNames(const Math::TIParametrizedFunction<F>& formula);
  template <class F>
  bool RequireCompiledFormula(const char* id, const Math::TIParametrizedFunction<F>* formula,
                              const Attributes& attributes);

  Core::IMessageLog* m_log;
  CSkinParser* m_parser;
  ISkinModel* m_defaultModel;
  ISkinModel* m_targetModel;
  const IConstSkinDynamicObjectsDictionary* m_lookup = nullptr;
  ISkinModelExposure* m_required = nullptr;
  ISkinModelExposure* m_exposed = nullptr;
  // The logs the models' dictionaries had before this factory reported on
  // them.
  Core::IMessageLog* m_defaultModelLog = nullptr;
  Core::IMessageLog* m_targetModelLog = nullptr;

  CSkinModelExposure m_persistent;
  CConnectCommandList m_preLink;
  std::vector<CSkinCollectionBase*> m_collections;
  CSkinCollection* m_pendingCollection = nullptr;
  CForEachSkinCollection* m_pendingForEach = nullptr;
  // The attributes of the collections the pre-pass is recording.
  std::vector<std::unique_ptr<Containers::CNamedAttributes>> m_recordedAttributes;
  std::shared_ptr<CCollectionItemBudget> m_itemBudget;
  CConnectCommandList m_collectionCounts;
  CConnectCommandList m_connect;
  CConnectCommandList m_postBuild;
  bool m_prePassDone = false;
  Containers::CNamedAttributes m_defines;
  std::map<std::string, int> m_scriptSections;
  boost::unordered_map<std::string, std::unique_ptr<CCustomActionEntry>> m_customActions;
  ITriggerMonitor* m_triggerMonitor = nullptr;
  const CModelState* m_modelState = nullptr;
  bool m_collectionMode = false;
  bool m_enableOnBuild = true;
};

}  // namespace Vexlo::AppEngine

// The model section factory's life cycle: construction with its defines,
// the two passes over a model file, the start of a MODEL element and the
// build steps at its end.

#include "Vexlo/AppEngine/SkinModelFactory.h"

#include <cfloat>
#include <memory>
#include <string>

#include "Vexlo/AppEngine/CustomActionEntry.h"
#include "Vexlo/AppEngine/DynamicObjectsDictionary.h"
#include "Vexlo/AppEngine/SkinCollection.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/Core/NumberText.h"

namespace Vexlo::AppEngine {

namespace {

// What "%f" prints for the largest finite double: 309 digits, a point and
// six zeros.
constexpr int kParamMaxTextSize = 626;

// Calls each(id, object) in the order the dictionary's iterator gives, skipping an identifier
// whose lookup answers null. Callers therefore get a reference and need no null test of their own.
template <class Each>
void ForEachObject(const Runtime::IConstDynamicObjectsDictionary& dictionary, Each each) {
  Containers::IConstValueIterator<const char*>* ids = dictionary.GetObjectIds();
  for (ids->First(); !ids->IsDone(); ids->Next()) {
    const char* id = ids->GetValue();
    if (Runtime::IDynamicObject* object = dictionary.GetObject(id)) each(id, *object);
  }
  // The iterator was made for this walk and belongs to the caller, so it goes once the walk ends.
  delete ids;
}

}  // namespace

// Copies the parser's variables into m_defines, because ApplyDefines must be able to set them
// again before each later pass. The receiving model's pointers are read near the end; until then
// m_lookup, m_required and m_exposed are null.
CSkinModelFactory::CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* defaultModel,
                                     ISkinModel* targetModel)
    : m_log(log), m_parser(parser), m_defaultModel(defaultModel), m_targetModel(targetModel) {
  const Containers::IConstNamedAttributes& variables = m_parser->GetVariables();
  Containers::IConstValueIterator<const char*>* names = variables.CreateNamesIterator();
  for (names->First(); !names->IsDone(); names->Next())
    m_defines.SetValue(names->GetValue(), variables.GetValue(names->GetValue()));
  delete names;

  // Hundreds of digits, the same for every factory: written once.
  static const std::string paramMax = [] {
    char text[kParamMaxTextSize];
    Core::NumberText::Format(text, sizeof(text), "%f", DBL_MAX);
    return std::string(text);
  }();
  m_defines.SetValue("_PARAM_MAX_", paramMax.c_str());

  // Scripts run in the receiving model's engine. With a target model that is the target's, so the
  // default model of a collection item gets no engine factory here.
  if (!m_targetModel) m_defaultModel->SetScriptEngineFactory(GetAppScriptEngineFactory());
  // Duplicate identifiers and failed lookups are reported while the factory
  // reads into the models.
  m_defaultModelLog = m_defaultModel->GetObjectsDictionary().SetMessageLog(m_log);
  if (m_targetModel) m_targetModelLog = m_targetModel->GetObjectsDictionary().SetMessageLog(m_log);
  ReadReceivingModel();
  RegisterParseHandlers();
}

// Queued commands and custom actions go first, then each dictionary gets back the log it had
// before. The logs are restored in the reverse order of their installation, so the log saved first
// is also the one set last.
CSkinModelFactory::~CSkinModelFactory() {
  Clear();
  m_customActions.clear();
  if (m_targetModel) m_targetModel->GetObjectsDictionary().SetMessageLog(m_targetModelLog);
  m_defaultModel->GetObjectsDictionary().SetMessageLog(m_defaultModelLog);
}

void CSkinModelFactory::Log(int32_t type, const char* text) const {
  if (m_log) m_log->AddMessage(type, text, 0);
}

// Caches three pointers into the receiving model. Each change of m_targetModel has to be followed
// by this call, or lookups and the required and exposed sets would stay with the previous model.
void CSkinModelFactory::ReadReceivingModel() {
  ISkinModel& model = GetReceivingModel();
  m_lookup = &model.GetObjectsDictionary();
  m_required = &model.GetRequiredObjects();
  m_exposed = &model.GetExposedObjects();
}

// The outgoing target gets its own log back before the pointer is overwritten, since
// m_targetModelLog has room for one saved log. Null is accepted and makes the default model the
// receiving one.
void CSkinModelFactory::SetTargetModel(ISkinModel* model) {
  if (m_targetModel) m_targetModel->GetObjectsDictionary().SetMessageLog(m_targetModelLog);
  m_targetModel = model;
  if (m_targetModel) m_targetModelLog = m_targetModel->GetObjectsDictionary().SetMessageLog(m_log);
  ReadReceivingModel();
}

void CSkinModelFactory::SetScriptEngineFactory(IAppScriptEngineFactory* factory) {
  GetReceivingModel().SetScriptEngineFactory(factory);
}

IAppScriptEngine* CSkinModelFactory::GetScriptEngine() { return GetReceivingModel().GetCreatedScriptEngine(); }

// Runs at the start of each pass, so a value set through GetDefines between two passes takes
// effect in the next one.
void CSkinModelFactory::ApplyDefines() {
  Containers::IConstValueIterator<const char*>* names = m_defines.CreateNamesIterator();
  for (names->First(); !names->IsDone(); names->Next())
    m_parser->SetVariable(names->GetValue(), m_defines.GetValue(names->GetValue()));
  delete names;
}

void CSkinModelFactory::RequireAttributeObject(const Attributes& attributes, const char* name) {
  RequireAttribute(attributes, name);
}

// The handlers of the previous pass are dropped before new ones are registered: pre-pass handlers
// only record identifiers, while main pass handlers create objects, and the two sets must not mix
// on one parser.
bool CSkinModelFactory::RunPass(const char* path, const char* message, bool prePass) {
  m_parser->ResetElementHandlers();
  m_parser->SetRootElementName("MODEL");
  LogInformation(message);
  if (prePass)
    RegisterPreParseHandlers();
  else
    RegisterParseHandlers();
  ApplyDefines();
  return m_parser->ParseFile(path);
}

// The outcome is remembered for ParseModelFile. A failed pre-pass leaves the flag false, so it
// does not count as done.
bool CSkinModelFactory::PreParseModelFile(const char* path) {
  m_prePassDone = RunPass(path, "Pre-Parsing the model...", true);
  return m_prePassDone;
}

bool CSkinModelFactory::ParseModelFile(const char* path, bool prePass) {
  if (m_prePassDone || !prePass) {
    // With prePass false no references were recorded, so the pattern makes the required set accept
    // whatever identifier the document declares.
    m_required->Add("*");
  } else if (!PreParseModelFile(path)) {
    LogError("Fatal error: model parsing failed");
    return false;
  }
  if (RunPass(path, "Parsing the model...", false)) return true;
  LogError("Fatal error: model parsing failed");
  return false;
}

// The model stays disabled from here until the end of Build, so its objects do not run while they
// are still unconnected.
bool CSkinModelFactory::BeginModel(const Attributes& attributes, bool collectionMode) {
  m_collectionMode = collectionMode;
  m_defaultModel->Enable(false);

  // Objects published before the MODEL element (meters, values of the
  // plug-in) take the polling period the document gives them.
  const int defaultPeriod = Containers::GetIntAttribute(attributes, "refresh_time_ms", -1);
  ForEachObject(m_defaultModel->GetObjectsDictionary(), [&](const char* id, Runtime::IDynamicObject& object) {
    // Objects without the refresh interface answer null and are left alone.
    auto* refresh = static_cast<Core::IRefreshTime*>(object.GetMember(Runtime::InterfaceIds::kIRefreshTime));
    if (!refresh) return;
    Core::CCharString name(id);
    name.AppendText("_refresh_time");
    const int period = Containers::GetIntAttribute(attributes, name.GetString(), -1);
    if (period != -1)
      refresh->SetRefreshTime(period);
    else if (defaultPeriod != -1)
      refresh->SetRefreshTime(defaultPeriod);
  });

  m_defaultModel->SetName(attributes.GetValue("id"));
  if (m_required->IsExposed("alive") && !m_targetModel) return MakeAliveParam();
  return true;
}

// Runs the deferred work in a fixed order. Steps are written as "step && result" with the call
// first, so a failed step does not stop the later ones from running and logging their own errors;
// the answer is true only when all that ran succeeded.
bool CSkinModelFactory::Build() {
  bool result = true;
  ISkinModel& receiving = GetReceivingModel();

  // Connect commands look into the target's dictionary: it must show the
  // item's own objects too.
  if (m_targetModel)
    ForEachObject(m_defaultModel->GetObjectsDictionary(), [&](const char* id, Runtime::IDynamicObject& object) {
      result = m_targetModel->GetObjectsDictionary().AddObject(id, &object, 0) && result;
    });

  LogInformation("Pre-Linking objects (managing dynamic collections)...");
  result = m_preLink.Run() && result;

  if (!m_targetModel || m_collectionMode) {
    LogInformation("Pre-Compiling Collections...");
    std::vector<CSkinCollectionBase*> collections;
    // The list is moved to a local one, so a PreCompile that reaches back into this factory cannot
    // change the vector being walked.
    collections.swap(m_collections);
    for (CSkinCollectionBase* collection : collections) result = collection->PreCompile() && result;
    // Null when nothing has created an engine so far; the script steps are then skipped.
    IAppScriptEngine* engine = receiving.GetCreatedScriptEngine();
    if (engine && !m_targetModel) {
      engine->SetSkinContext(m_parser->GetRootDirectory(), receiving.GetThreadInvoker());
      LogInformation("Pre-Compiling Script Model...");
      // A temporary dictionary of what scripts may name: the receiving model's objects whose
      // identifiers are exposed, then those already in its exposed dictionary. The first entry of
      // an identifier wins. It is needed because this document's objects enter the exposed
      // dictionary only in the storing step below.
      CDynamicObjectsDictionary declared;
      ForEachObject(receiving.GetObjectsDictionary(), [&](const char* id, Runtime::IDynamicObject& object) {
        if (m_exposed->IsExposed(id)) declared.AddObject(id, &object, 0);
      });
      ForEachObject(receiving.GetExposedDictionary(), [&](const char* id, Runtime::IDynamicObject& object) {
        if (!declared.GetObject(id)) declared.AddObject(id, &object, 0);
      });
      result = engine->DeclareModel(declared) && result;
    }
    // The template items only taught the build the items' structure; a
    // template item's own build keeps its nested ones.
    if (!m_collectionMode) {
      // Two loops on purpose: every template item is disconnected before the first one is removed,
      // so no removal happens while another template is still connected.
      for (CSkinCollectionBase* collection : collections) collection->DisconnectTemplateItem();
      for (CSkinCollectionBase* collection : collections) collection->RemoveTemplateItem();
    }
  }
  m_collections.clear();

  if (!m_collectionMode) {
    LogInformation("Storing objects information...");
    ForEachObject(m_defaultModel->GetObjectsDictionary(), [&](const char* id, Runtime::IDynamicObject& object) {
      // Objects live in the default model but are listed in the receiving one, so a collection
      // item's objects are persisted and exposed by its target model. One object may be in both
      // lists.
      if (m_persistent.IsExposed(id)) receiving.AddPersistentObject(id, &object, true);
      if (m_exposed->IsExposed(id)) receiving.AddExposedObject(id, &object);
    });
    if (IAppScriptEngine* engine = receiving.GetCreatedScriptEngine()) {
      if (!m_targetModel) {
        LogInformation("Building Script Model...");
        // Binding needs the exposed dictionary filled by the loop above. It is done only without a
        // target model, whereas the engine's Build below also runs for collection items.
        result = engine->BindModel(receiving.GetExposedDictionary()) && result;
      }
      LogInformation("Compiling Scripts...");
      result = engine->Build(m_log) && result;
    }
  }

  LogInformation("Setting up collections count...");
  // The one step that depends on the earlier ones: after a failure, or for a template item, the
  // count commands are dropped instead of run.
  if (!m_collectionMode && result)
    result = m_collectionCounts.Run() && result;
  else
    m_collectionCounts.Clear();

  LogInformation("Linking objects...");
  // References by identifier are resolved here, after the collection counts are set.
  result = m_connect.Run() && result;

  LogInformation("Executing Post Build Commands");
  result = m_postBuild.Run() && result;

  LogInformation("Cleaning...");
  Clear();
  // m_modelState is not touched by Clear, so it can still be loaded here. The values go in after
  // linking and before enabling, so the model starts with them.
  if (m_modelState && !m_collectionMode) m_defaultModel->LoadState(*m_modelState, false);
  if (!m_collectionMode && m_enableOnBuild) m_defaultModel->Enable(true);
  return result;
}

// Leaves the defines, the custom action factories, the item budget, the model state and the
// receiving model's required and exposed sets as they are.
void CSkinModelFactory::Clear() {
  m_persistent.Clear();
  m_collections.clear();
  m_pendingCollection = nullptr;
  m_pendingForEach = nullptr;
  m_prePassDone = false;
  m_scriptSections.clear();
  m_preLink.Clear();
  m_collectionCounts.Clear();
  m_connect.Clear();
  m_postBuild.Clear();
}

bool CSkinModelFactory::RegisterCustomActionFactory(const char* typeName, ICustomActionFactory* factory,
                                                    bool owned) {
  if (factory) factory->SetMessageLog(m_log);
  // The entry is made before the arguments are checked, so that on each refusal its destruction
  // also disposes of an owned factory.
  auto entry = std::make_unique<CCustomActionEntry>(typeName, factory, owned, *this);
  if (!typeName || !*typeName || !factory) return false;
  // A taken name keeps its earlier registration; emplace then answers false and the new entry is
  // destroyed.
  return m_customActions.emplace(typeName, std::move(entry)).second;
}

bool CSkinModelFactory::UnregisterCustomActionFactory(const char* typeName) {
  if (!typeName) return false;
  return m_customActions.erase(typeName) > 0;
}

// The entry stays owned by the map, so the pointer is good only until that type is unregistered or
// the factory is destroyed.
CCustomActionEntry* CSkinModelFactory::FindCustomAction(const char* typeName) const {
  if (!typeName) return nullptr;
  const auto found = m_customActions.find(typeName);
  return found == m_customActions.end() ? nullptr : found->second.get();
}

}  // namespace Vexlo::AppEngine

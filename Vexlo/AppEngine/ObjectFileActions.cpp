/*
 * Saves one object's value to an XML file and loads it back, with the path given by the skin or
 * chosen in a dialog. Save writes an applicative type and a data type beside the content, and Load
 * compares both with its own before it touches the object. The dialog actions each hold a load or
 * save action, hand it the chosen path and turn its outcome into a result parameter. Types, paths
 * and the log are set first, then Attach finds the targets by id, and Detach drops those pointers.
 * The factories at the end fill the actions from attributes.
 */
#include "Vexlo/AppEngine/ObjectFileActions.h"

#include <memory>

#include <tinyxml2.h>

#include "Vexlo/AppEngine/FileDialogActions.h"
#include "Vexlo/AppEngine/ObjectValue.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/GUI/FileDialog.h"
#include "Vexlo/Serialization/XMLDataObject.h"
#include "Vexlo/System/FileSystem.h"

// The action classes live outside the framework's namespaces; their bodies
// name its parts through using-directives of their own, since one at file
// scope would reach into the next file of a unity batch.

namespace Vexlo::AppEngine {

namespace ObjectFileDetail {

// These names are the file format, shared by Save and Load. Renaming kRootName would also make
// MayReplace refuse the files saved before, and with another kApplicativeType or kDataType, Load
// would pass over the old tags unchecked, since it accepts a missing one.
constexpr char kRootName[] = "Export";
constexpr char kApplicativeType[] = "applicative_type";
constexpr char kDataType[] = "data_type";
constexpr char kContent[] = "content";

void ShowLoadError() { ShowActionError("Load File Error", "Could not load data from file."); }
void ShowSaveError() { ShowActionError("Save File Error", "Could not save data to file."); }

// The text of a named value, with whether it is there.
bool ReadText(const Serialization::CXmlDataObject& xml, const char* name, std::string& text) {
  // ReadString hands over an array that the caller must free, hence the unique_ptr taken before
  // anything else is done with it. When the value is absent, text keeps its former content.
  char* value = nullptr;
  if (!xml.ReadString(name, value)) return false;
  std::unique_ptr<char[]> owned(value);
  text = value ? value : "";
  return true;
}

// An object file as read, with the name of its root element.
class CObjectFile : public Serialization::CXmlDataObject {
 public:
  CObjectFile() : CXmlDataObject(kRootName) {}
  // The name must match exactly, in case too; a document without a root element counts as not
  // matching.
  bool HasRootName(const char* name) const {
    const tinyxml2::XMLElement* root = GetElement();
    return root && std::string(root->Name()) == name;
  }
};

// An existing file is replaced only when it is an object file itself: a
// skin's path (or a slip in a dialog) must not destroy a document of
// another kind.
bool MayReplace(const std::string& path) {
  // A free path may be written and a folder may not. Any other file must load as XML and have the
  // root "Export", so one that cannot be parsed is kept.
  if (!System::FileExists(path.c_str())) return true;
  if (System::IsFolder(path.c_str())) return false;
  CObjectFile existing;
  return existing.LoadFile(path.c_str()) && existing.HasRootName(kRootName);
}

}  // namespace ObjectFileDetail

CAliveSleep::CAliveSleep(ParamKind::W* alive) {
  // When alive is missing or already 0, m_alive is not taken and the destructor does nothing. A
  // sleep inside another one therefore leaves the waking to the outer one.
  if (!alive || alive->GetValue() == 0.0) return;
  m_alive = alive;
  m_alive->SetValue(0.0);
}

CAliveSleep::~CAliveSleep() {
  // Wakes with 1.0 whatever non-zero value was there before.
  if (m_alive) m_alive->SetValue(1.0);
}

}  // namespace Vexlo::AppEngine

CLoadObjectAction::CLoadObjectAction(const char* objectId, const char* filePathStringId)
    : m_objectId(Vexlo::AppEngine::TextOrEmpty(objectId)),
      m_filePathStringId(Vexlo::AppEngine::TextOrEmpty(filePathStringId)) {}

void CLoadObjectAction::SetFilePath(const std::string& path) { m_filePath = Vexlo::AppEngine::NormalizedPath(path); }

bool CLoadObjectAction::Attach(Vexlo::AppEngine::IAppModelConnect& connect) {
  using namespace Vexlo::AppEngine;
  Vexlo::Core::IMessageLog* log = GetMessageLog();
  m_object = FindActionTarget<Vexlo::Runtime::IDynamicObject>(connect, m_objectId.c_str(), log, nullptr);
  bool attached = m_object != nullptr;
  // The lookup stands before "&& attached" so that it runs even after an earlier failure; each
  // missing target then gets its chance to be logged in one pass.
  attached = AttachIfGiven(connect, m_filePathStringId, log, "object", m_filePathString) && attached;
  attached = AttachIfGiven(connect, m_rootPathIndexParamId, log, "parameter", m_rootPathIndexParam) && attached;
  // Not part of the result: without an alive parameter the load still works, only without the
  // sleep.
  m_alive = FindActionTarget<ParamKind::W>(connect, "alive", log, "object");
  return attached;
}

void CLoadObjectAction::Detach() {
  m_object = nullptr;
  m_alive = nullptr;
  m_filePathString = nullptr;
  m_rootPathIndexParam = nullptr;
}

bool CLoadObjectAction::Load() {
  using namespace Vexlo::AppEngine;
  using namespace Vexlo::AppEngine::ObjectFileDetail;
  // The string object, when attached, wins over the fixed path. It is read at each load, so a
  // change made to it since Attach counts.
  std::string path = NormalizedPath(m_filePathString ? TextOrEmpty(m_filePathString->GetValue()) : m_filePath);
  if (!m_rootPaths.empty()) ResolveWithRootPaths(m_rootPaths, path, true, IndexOf(m_rootPathIndexParam));
  Vexlo::Serialization::CXmlDataObject xml(kRootName);
  bool loaded = xml.LoadFile(path.c_str());
  if (loaded && m_object) {
    std::string stored;
    // Only two types that are both known and differ reject the file. An action of type "A" refuses
    // a file marked "B" but takes one with no mark, and an action with an empty type takes either.
    if (ReadText(xml, kApplicativeType, stored) && !m_applicativeType.empty() && stored != m_applicativeType)
      loaded = false;
    const char* dataType = GetObjectValueTypeName(*m_object);
    // Guards against content of another kind of object. The comparison is skipped when the file
    // has no data type or the object has no type name.
    if (loaded && ReadText(xml, kDataType, stored) && dataType && stored != dataType) loaded = false;
    if (loaded) {
      // Reached only after both checks, so a file refused by them leaves the object as it was. The
      // block wakes the model again before the error is shown.
      CAliveSleep sleep(m_alive);
      loaded = LoadObjectValue(xml, kContent, *m_object);
    }
  }
  if (!loaded) ShowLoadError();
  return loaded;
}

CSaveObjectAction::CSaveObjectAction(const char* objectId, const char* filePathStringId)
    : m_objectId(Vexlo::AppEngine::TextOrEmpty(objectId)),
      m_filePathStringId(Vexlo::AppEngine::TextOrEmpty(filePathStringId)) {}

void CSaveObjectAction::SetFilePath(const std::string& path) { m_filePath = Vexlo::AppEngine::NormalizedPath(path); }

bool CSaveObjectAction::Attach(Vexlo::AppEngine::IAppModelConnect& connect) {
  using namespace Vexlo::AppEngine;
  Vexlo::Core::IMessageLog* log = GetMessageLog();
  m_object = FindActionTarget<Vexlo::Runtime::IDynamicObject>(connect, m_objectId.c_str(), log, nullptr);
  bool attached = m_object != nullptr;
  attached = AttachIfGiven(connect, m_filePathStringId, log, "object", m_filePathString) && attached;
  return AttachIfGiven(connect, m_rootPathIndexParamId, log, "parameter", m_rootPathIndexParam) && attached;
}

void CSaveObjectAction::Detach() {
  m_object = nullptr;
  m_filePathString = nullptr;
  m_rootPathIndexParam = nullptr;
}

bool CSaveObjectAction::Save() {
  using namespace Vexlo::AppEngine;
  using namespace Vexlo::AppEngine::ObjectFileDetail;
  if (!m_object) return false;
  const char* dataType = GetObjectValueTypeName(*m_object);
  std::string path = NormalizedPath(m_filePathString ? TextOrEmpty(m_filePathString->GetValue()) : m_filePath);
  // The resolving call below may rewrite path, while the climb check needs the text as it was
  // given.
  const std::string relative = path;
  const int root = ResolveWithRootPaths(m_rootPaths, path, false, IndexOf(m_rootPathIndexParam));
  // An object without a type name is not saved, as Load could not check its file. With a root of 0
  // or above, a path that climbs out of its folder is refused; with a negative root that test is
  // not made. MayReplace looks at the resolved path, the one written to.
  bool saved = dataType && !(root >= 0 && ClimbsOutOfItsFolder(relative)) && MayReplace(path);
  if (saved) {
    Vexlo::Serialization::CXmlDataObject xml(kRootName);
    // The document is built in memory and SaveFile comes last in the chain, so a value that cannot
    // be written leaves the file on disk untouched.
    saved = xml.WriteString(kApplicativeType, m_applicativeType.c_str()) && xml.WriteString(kDataType, dataType) &&
            SaveObjectValue(xml, kContent, *m_object) && xml.SaveFile(path.c_str());
  }
  if (!saved) ShowSaveError();
  return saved;
}

void CObjectFileDialogSettings::SetDefaultPath(const std::string& path) {
  defaultPath = Vexlo::AppEngine::NormalizedPath(path);
}

namespace Vexlo::AppEngine::ObjectFileDetail {

// Both dialogs: packages, the default folder (made when missing), title,
// filter; the chosen path when one was chosen.
bool ChooseObjectFile(GUI::Dialogs::CFileDialog& dialog, bool treatPackagesAsFolders, const std::string& defaultPath,
                      const std::string& title, const std::string& fileTypes, Core::IMessageLog* log,
                      std::string& chosen) {
  dialog.SetTreatPackagesAsFolders(treatPackagesAsFolders);
  // When the folder cannot be made, the dialog still opens, only without an initial directory from
  // here.
  if (!defaultPath.empty() && EnsureDialogFolder(defaultPath, log)) dialog.SetInitialDirectory(defaultPath.c_str());
  dialog.SetTitle(title.c_str());
  dialog.SetFilter(nullptr, fileTypes.c_str());
  return RunFileDialog(dialog, chosen);
}

}  // namespace Vexlo::AppEngine::ObjectFileDetail

// No string object is named, so that the path comes from SetFilePath, which Execute calls with the
// chosen file.
CLaunchObjectLoadDialogAction::CLaunchObjectLoadDialogAction(const char* objectId) : m_load(objectId, nullptr) {}

Vexlo::Core::IMessageLog* CLaunchObjectLoadDialogAction::SetMessageLog(Vexlo::Core::IMessageLog* log) {
  // The inner action looks up its targets with its own log, so it needs this one too, and before
  // Attach.
  m_load.SetMessageLog(log);
  return CBaseCustomAction::SetMessageLog(log);
}

bool CLaunchObjectLoadDialogAction::Attach(Vexlo::AppEngine::IAppModelConnect& connect) {
  // Attached in a statement of its own, so that both the object and the result parameter are
  // looked up whatever the other gives.
  const bool attached = m_load.Attach(connect);
  return Vexlo::AppEngine::AttachIfGiven(connect, resultParamId, GetMessageLog(), "writable parameter",
                                         resultParam) &&
         attached;
}

void CLaunchObjectLoadDialogAction::Detach() {
  m_load.Detach();
  resultParam = nullptr;
}

void CLaunchObjectLoadDialogAction::Execute() {
  Vexlo::GUI::Dialogs::CFileOpenDialog dialog;
  dialog.SetOpenFlag(true);
  std::string chosen;
  // The result stays 0 when no file is chosen, and becomes 1 after a load and -1 after a failed
  // one. It is written in all three cases, so an old result does not linger after a cancel.
  double result = 0.0;
  if (Vexlo::AppEngine::ObjectFileDetail::ChooseObjectFile(dialog, treatPackagesAsFolders, defaultPath, title,
                                                           fileTypes, GetMessageLog(), chosen)) {
    m_load.SetFilePath(chosen);
    result = m_load.Load() ? 1.0 : -1.0;
  }
  if (resultParam) resultParam->SetValue(result);
}

CLaunchObjectSaveDialogAction::CLaunchObjectSaveDialogAction(const char* objectId) : m_save(objectId, nullptr) {}

Vexlo::Core::IMessageLog* CLaunchObjectSaveDialogAction::SetMessageLog(Vexlo::Core::IMessageLog* log) {
  m_save.SetMessageLog(log);
  return CBaseCustomAction::SetMessageLog(log);
}

bool CLaunchObjectSaveDialogAction::Attach(Vexlo::AppEngine::IAppModelConnect& connect) {
  // Derived from the file types here, so these must be set before attaching, as CreateDialogAction
  // does.
  m_defaultExtension = Vexlo::AppEngine::DefaultExtensionOf(fileTypes);
  const bool attached = m_save.Attach(connect);
  return Vexlo::AppEngine::AttachIfGiven(connect, resultParamId, GetMessageLog(), "writable parameter",
                                         resultParam) &&
         attached;
}

void CLaunchObjectSaveDialogAction::Detach() {
  m_save.Detach();
  resultParam = nullptr;
}

void CLaunchObjectSaveDialogAction::Execute() {
  Vexlo::GUI::Dialogs::CFileSaveDialog dialog;
  if (!m_defaultExtension.empty()) dialog.SetDefaultExtension(m_defaultExtension.c_str());
  std::string chosen;
  double result = 0.0;
  if (Vexlo::AppEngine::ObjectFileDetail::ChooseObjectFile(dialog, treatPackagesAsFolders, defaultPath, title,
                                                           fileTypes, GetMessageLog(), chosen)) {
    m_save.SetFilePath(chosen);
    // A refusal counts as a failure too: choosing an existing file that is not an object file
    // gives -1, with the message already shown by Save.
    result = m_save.Save() ? 1.0 : -1.0;
  }
  if (resultParam) resultParam->SetValue(result);
}

namespace Vexlo::AppEngine::ObjectFileDetail {

// "LoadObject" and "SaveObject" read the same attributes.
template <class Action>
Action* CreateFileAction(const Containers::IConstNamedAttributes& attributes) {
  // Action must have a constructor taking these two ids and the four setters below. The targets
  // are looked up only later, in Attach.
  auto* action = new Action(attributes.GetValue("object_id"), attributes.GetValue("file_path_string_id"));
  action->SetApplicativeType(AttributeText(attributes, "applicative_type"));
  action->SetFilePath(AttributeText(attributes, "file_path"));
  action->SetRootPathIndexParamId(AttributeText(attributes, "root_path_index_param_id"));
  action->SetRootPaths(ParseRootPaths(attributes.GetValue("root_path")));
  return action;
}

template <class Action>
Action* CreateDialogAction(const Containers::IConstNamedAttributes& attributes) {
  auto* action = new Action(attributes.GetValue("object_id"));
  const char* fileTypes = attributes.GetValue("file_types");
  // Only a missing attribute becomes "*"; an empty one is passed on as it is.
  action->SetFileTypes(fileTypes ? fileTypes : "*");
  // Packages are treated as folders unless the attribute equals "false".
  action->SetTreatPackagesAsFolders(!Containers::AttributeEquals(attributes, "open_bundles", "false"));
  action->SetTitle(AttributeText(attributes, "title"));
  action->SetDefaultPath(AttributeText(attributes, "default_path"));
  action->SetResultParamId(AttributeText(attributes, "result_param_id"));
  return action;
}

}  // namespace Vexlo::AppEngine::ObjectFileDetail

Vexlo::AppEngine::ICustomAction* CLoadObjectActionFactory::CreateAction(
    const Vexlo::Containers::IConstNamedAttributes& attributes) const {
  return Vexlo::AppEngine::ObjectFileDetail::CreateFileAction<CLoadObjectAction>(attributes);
}

Vexlo::AppEngine::ICustomAction* CSaveObjectActionFactory::CreateAction(
    const Vexlo::Containers::IConstNamedAttributes& attributes) const {
  return Vexlo::AppEngine::ObjectFileDetail::CreateFileAction<CSaveObjectAction>(attributes);
}

Vexlo::AppEngine::ICustomAction* CLaunchObjectLoadDialogActionFactory::CreateAction(
    const Vexlo::Containers::IConstNamedAttributes& attributes) const {
  auto* action = Vexlo::AppEngine::ObjectFileDetail::CreateDialogAction<CLaunchObjectLoadDialogAction>(attributes);
  // The type goes to the inner action because the comparison with the file happens in its Load.
  action->GetLoadAction().SetApplicativeType(Vexlo::AppEngine::AttributeText(attributes, "applicative_type"));
  return action;
}

Vexlo::AppEngine::ICustomAction* CLaunchObjectSaveDialogActionFactory::CreateAction(
    const Vexlo::Containers::IConstNamedAttributes& attributes) const {
  auto* action = Vexlo::AppEngine::ObjectFileDetail::CreateDialogAction<CLaunchObjectSaveDialogAction>(attributes);
  // Set on the inner action, whose Save writes it into the file for a later Load to compare.
  action->GetSaveAction().SetApplicativeType(Vexlo::AppEngine::AttributeText(attributes, "applicative_type"));
  return action;
}

// The skin menu: the presets, the skin of the current preset (the skins
// found in the factory and user skins folders, a skin file chosen in a
// dialog, the global skin), undo and redo, the settings dialogs, the
// documents and web pages, and the about box.

#include <sys/stat.h>

#include <string>

#include "Vexlo/AppEngine/GUISkinAboutDialog.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/Plugin/AudioPluginDataPath.h"
#include "Vexlo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Vexlo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/GUI/Menu.h"
#include "Vexlo/GUI/MessageBox.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/Serialization/HistoryManager.h"
#include "Vexlo/System/Shell.h"

namespace Vexlo::Audio::Plugin {

namespace {

// Builds the skin menu at each opening and carries out its commands. Skin folders are scanned into
// trees, the trees become submenus, and each skin entry calls LoadSkinFile with its path. Two
// fields hold the choice of skin: skinFile_ is the file shown and useDefault_ tells whether the
// preset follows the global one. Commands that load another skin set these first, call LoadSkin,
// and record the change in the history. The manual, legal and web entries hand a path or address
// to the system, and the about box uses a skin of its own or falls back to a message box.
bool PathExists(const char* path) {
  struct stat info {};
  return path != nullptr && path[0] != '\0' && stat(path, &info) == 0;
}

// Accepts regular files only, so a folder of the same name is refused; a link is followed to its
// target. The second stat is needed because PathExists keeps its result to itself.
bool IsSkinMenuFile(const char* path) {
  struct stat info {};
  return PathExists(path) && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// Loads one skin of the menu when its entry is chosen.
class CLoadSkinCommand : public Core::ICommand {
 public:
  // Keeps the path in a string of its own, because the folder tree it came from is gone before the
  // menu opens.
  CLoadSkinCommand(CAudioPluginSkinGUI& gui, const char* path) : gui_(gui), path_(path) {}
  void Execute() override { gui_.LoadSkinFile(path_.GetString()); }

 private:
  CAudioPluginSkinGUI& gui_;
  Core::CCharString path_;
};

void OpenDocument(const char* path) {
  // An empty path or address opens nothing; a failure is not reported.
  if (path == nullptr || path[0] == '\0') return;
  System::OpenWithApplication(path, nullptr);
}

}  // namespace

// Marks the preset modified, then saves a history step unless the history is itself restoring a
// state.
void CAudioPluginSkinGUI::RecordSkinChange() {
  MarkModified();
  Serialization::IHistoryManager* history = connections_.GetHistoryManager();
  if (history != nullptr && !history->IsRestoring()) history->SaveState();
}

// Goes down the tree, subfolders first, and returns the number of skins at all depths: a subfolder
// with two skins beside one loose skin gives 3. ShowSkinMenu uses the total to decide on a
// separator.
int CAudioPluginSkinGUI::AddSkinFileItems(GUI::IMenu& menu, SkinFolder& tree) {
  int added = 0;
  auto& subFolders = tree.GetSubFoldersCollection();
  for (int i = 0; i < subFolders.GetCount(); ++i) {
    SkinFolder& sub = subFolders.GetVector()[i];
    auto* subMenu = new GUI::CMenu(sub.GetName());
    menu.AddSubMenu(subMenu, 1);
    added += AddSkinFileItems(*subMenu, sub);
  }
  auto& skins = tree.GetItemsCollection();
  for (int i = 0; i < skins.GetCount(); ++i) {
    const SkinFile& skin = skins.GetItem(i);
    auto* action = new DataModel::Objects::CAction(new CLoadSkinCommand(*this, skin.path.GetString()), true);
    action->GetInfo().SetName(skin.name.GetString());
    menu.AddActionItem(action, 1, nullptr);
    ++added;
  }
  return added;
}

void CAudioPluginSkinGUI::ShowSkinMenu() {
  // Built for this opening only; the menu, declared after them, goes first.
  Action moreSkins(this, &CAudioPluginSkinGUI::OpenSkinsWebPage, "Get More Skins");
  Action loadSkin(this, &CAudioPluginSkinGUI::ChoosePresetSkin, "Load...");
  Action saveAsGlobal(this, &CAudioPluginSkinGUI::SaveAsGlobalSkin, "Save As Global Skin", nullptr,
                      &CAudioPluginSkinGUI::CanChangeGlobalSkin);
  Action useGlobal(this, &CAudioPluginSkinGUI::UseGlobalSkin, "Use Global Skin", nullptr,
                   &CAudioPluginSkinGUI::CanChangeGlobalSkin);
  Action presetSettings(this, &CAudioPluginSkinGUI::ShowLastPresetSettings, "Preset Settings...");
  Action globalSettings(this, &CAudioPluginSkinGUI::ShowGlobalSettings, "Global Settings...");

  GUI::CPopupMenu menu;
  // Read before the folders are scanned, so that the menu opens where the mouse was at the click
  // even if the scan takes time.
  const Core::C2DPoint mouse = GUI::GetMouseScreenPosition();
  if (connections_.GetPresetsManager() != nullptr) {
    auto* presets = new GUI::CMenu("Presets");
    menu.AddSubMenu(presets, 1);
    // Fills the submenu with the same entries that ShowPresetsMenu shows on its own.
    BuildPresetsMenu(*presets);
    menu.AddSeparator();
  }

  auto* presetSkin = new GUI::CMenu("Preset Skin");
  if (const IAudioPluginDataPath* paths = connections_.GetDataPath()) {
    // Both trees last only for this block, while the menu opens further down; the entries must
    // therefore not point into them.
    SkinFolder factory;
    SkinFolder user;
    const int found = ScanSkinFolder(paths->GetFactorySkinsFolderPath(), factory, false) +
                      ScanSkinFolder(paths->GetUserSkinsFolderPath(), user, true);
    if (found > 0) {
      // A separator follows a group only when the group has entries, so an empty skins folder
      // leaves no stray line.
      if (AddSkinFileItems(*presetSkin, factory) > 0) presetSkin->AddSeparator();
      if (AddSkinFileItems(*presetSkin, user) > 0) presetSkin->AddSeparator();
    }
  }
  // AddActionItem gives back the new entry's position, which is then ticked if the preset follows
  // the global skin.
  presetSkin->SetItemChecked(presetSkin->AddActionItem(&useGlobal, 0, nullptr), useDefault_);
  presetSkin->AddActionItem(&loadSkin, 0, nullptr);
  presetSkin->AddSeparator();
  presetSkin->AddActionItem(&saveAsGlobal, 0, nullptr);
  menu.AddSubMenu(presetSkin, 1);
  menu.AddSeparator();

  // Undo and redo are optional and are left out when they were not created.
  if (undo_ != nullptr) menu.AddActionItem(undo_.get(), 0, nullptr);
  if (redo_ != nullptr) menu.AddActionItem(redo_.get(), 0, nullptr);
  menu.AddSeparator();
  menu.AddActionItem(&presetSettings, 0, nullptr);
  menu.AddActionItem(&globalSettings, 0, nullptr);
  menu.AddSeparator();
  const IAudioPluginDataPath* paths = connections_.GetDataPath();
  // The manual has to be a regular file, while the legal entry below needs only a path that
  // exists, as it names a folder.
  if (paths != nullptr && IsSkinMenuFile(paths->GetManualFilePath())) menu.AddActionItem(&manual_, 0, nullptr);
  menu.AddActionItem(&webPage_, 0, nullptr);
  menu.AddActionItem(&moreSkins, 0, nullptr);
  menu.AddSeparator();
  if (paths != nullptr && PathExists(paths->GetLegalFolderPath())) menu.AddActionItem(&legal_, 0, nullptr);
  menu.AddActionItem(&about_, 0, nullptr);
  menu.PopupAt(skin_, mouse);
}

// LoadSkin takes no argument and works from the fields, so the path and the flag are set before it
// is called. Choosing a file also ends following the global skin. The position is read first so
// that the new skin opens where the old one stood.
void CAudioPluginSkinGUI::LoadSkinFile(const char* path) {
  const Core::C2DPoint position = skin_.GetPosition();
  skinFile_ = path;
  useDefault_ = false;
  if (!LoadSkin()) return;
  skin_.SetPosition(position);
  RecordSkinChange();
}

void CAudioPluginSkinGUI::ChoosePresetSkin() {
  // The file, flag and position are kept before the dialog, because choosing a skin can change all
  // three.
  const Core::CCharString keptFile = skinFile_;
  const bool keptDefault = useDefault_;
  const Core::C2DPoint position = skin_.GetPosition();
  useDefault_ = false;
  bool loaded = ChooseSkinFile();
  // A failed attempt before the cancel left a skin that did not load: the
  // kept one comes back.
  if (!loaded && skinFile_.IsDifferentFrom(keptFile)) {
    skinFile_ = keptFile;
    loaded = LoadSkin();
  }
  // A plain cancel arrives here with the file unchanged. The flag goes back to its old value and
  // no change is recorded.
  if (!loaded) {
    useDefault_ = keptDefault;
    return;
  }
  skin_.SetPosition(position);
  RecordSkinChange();
}

// Does nothing when the preset follows the global skin already. Otherwise the flag is set first,
// and the skin is loaded again only if the global file differs from the one shown.
void CAudioPluginSkinGUI::UseGlobalSkin() {
  if (useDefault_) return;
  useDefault_ = true;
  if (connections_.GetDefaultSettings() == nullptr) return;
  const Core::CCharString previous = skinFile_;
  skinFile_ = GetGlobalSkinFile();
  if (!skinFile_.IsDifferentFrom(previous)) return;
  LoadSkin();
  RecordSkinChange();
}

void CAudioPluginSkinGUI::SaveAsGlobalSkin() {
  IAudioPluginDefaultSettings* settings = connections_.GetDefaultSettings();
  if (settings == nullptr) return;
  // The preset now follows the global skin, which becomes the one shown.
  MarkModified();
  useDefault_ = true;
  // When the global skin is already this file there is nothing to write, and the settings are not
  // saved again.
  if (!skinFile_.IsDifferentFrom(GetGlobalSkinFile())) return;
  settings->SetSkinFile(skinFile_.GetString());
  settings->Save();
}

// The about skin of the data folder, modally; false when there is none or
// its window could not be made (the skin did not load).
bool CAudioPluginSkinGUI::ShowSkinAbout() {
  const IAudioPluginDataPath* paths = connections_.GetDataPath();
  if (paths == nullptr || !IsSkinMenuFile(paths->GetAboutFilePath())) return false;
  AppEngine::CGUISkinAboutDialog dialog(paths->GetAboutFilePath());
  // Stays hidden until it is filled in and centred.
  dialog.Show(false);
  if (const DSP::IConstFilterProductInfo* product = connections_.GetProductInfo()) dialog.SetProductInfo(*product);
  // Replaces null or empty text by the fallback. It returns one of the two pointers it was given,
  // so the text must last until AddDefine has used it.
  const auto textOr = [](const char* text, const char* fallback) {
    return text != nullptr && text[0] != '\0' ? text : fallback;
  };
  // The product and these names are set before Create, so that they are there when the about skin
  // is loaded.
  dialog.AddDefine("SKIN_NAME", textOr(skin_.GetName(), "No Name"));
  dialog.AddDefine("SKIN_AUTHOR", textOr(skin_.GetAuthor(), "Unknown"));
  dialog.AddDefine("SKIN_ENGINE_VERSION", textOr(skin_.GetLanguageVersion(), ""));
  // The cast picks the Create that takes an owner window. Without a skin view there is no window
  // to own the dialog, so it is created alone.
  const bool created = HasSkinView() ? dialog.Create(static_cast<GUI::IObject&>(skin_)) : dialog.Create();
  if (!created) return false;
  dialog.Center();
  dialog.Show(true);
  dialog.ShowModal();
  return true;
}

void CAudioPluginSkinGUI::DisplayAbout() {
  // The message box below is used only when the about skin is absent or cannot be shown.
  if (ShowSkinAbout()) return;
  const DSP::IConstFilterProductInfo* product = connections_.GetProductInfo();
  std::string heading = "About ";
  std::string body;
  if (product != nullptr) {
    heading += product->GetName() != nullptr ? product->GetName() : "";
    body = std::string(product->GetName() != nullptr ? product->GetName() : "") + " " +
           (product->GetVersion() != nullptr ? product->GetVersion() : "");
    const char* vendor = product->GetVendorName();
    if (vendor != nullptr && vendor[0] != '\0') body += std::string("\n") + vendor;
    const char* copyright = product->GetCopyright();
    if (copyright != nullptr && copyright[0] != '\0') body += std::string("\n") + copyright;
  } else {
    heading += "This Plug-in";
  }
  GUI::ShowInformationMessageBox(GetNativeView(), body.c_str(), heading.c_str());
}

void CAudioPluginSkinGUI::OpenManual() {
  const IAudioPluginDataPath* paths = connections_.GetDataPath();
  OpenDocument(paths != nullptr ? paths->GetManualFilePath() : "");
}

// Passes the path of a folder, not of a file, to the same opener as the manual.
void CAudioPluginSkinGUI::OpenLegalInformation() {
  const IAudioPluginDataPath* paths = connections_.GetDataPath();
  OpenDocument(paths != nullptr ? paths->GetLegalFolderPath() : "");
}

// The addresses are read when an entry is chosen, so a later call changes where the entries lead.
// The menu lists both web entries whether or not an address is set.
void CAudioPluginSkinGUI::SetWebPages(const char* makerPage, const char* skinsPage) {
  makerPage_ = makerPage;
  skinsPage_ = skinsPage;
}

void CAudioPluginSkinGUI::OpenWebPage() { OpenDocument(makerPage_.GetString()); }

// Called from the entry that ShowSkinMenu makes for each opening; with an empty address it does
// nothing.
void CAudioPluginSkinGUI::OpenSkinsWebPage() { OpenDocument(skinsPage_.GetString()); }

}  // namespace Vexlo::Audio::Plugin

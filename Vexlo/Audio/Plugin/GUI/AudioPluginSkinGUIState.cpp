// The interface's part of the plug-in state. A skin path is stored in a
// portable form: the factory and user skins folders become placeholders,
// so that a project opens on a machine where the plug-in lives elsewhere.

#include "Vexlo/Audio/Plugin/AudioPluginDataPath.h"
#include "Vexlo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Vexlo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/System/FilePath.h"

#include <cctype>

namespace Vexlo::Audio::Plugin {

namespace {

// Written with every live state. A state without this field reads as version 0, and a full read of
// version 0 leaves the modified mark alone.
constexpr int32_t kStateVersion = 1;
constexpr const char* kFactorySkins = "%FACTORY_SKINS_PATH%/";
constexpr const char* kUserSkins = "%USER_SKINS_PATH%/";

Core::CCharString Normalized(const char* path) {
  System::CFilePath normalized(path != nullptr ? path : "");
  normalized.Normalize();
  return Core::CCharString(normalized.GetPath());
}

// Returns the number of replacements, which callers use to decide whether to try the next folder.
// A null or empty pattern counts as no match, so an unset folder path changes nothing.
int Replace(Core::CCharString& text, const char* pattern, const char* replacement) {
  if (pattern == nullptr || pattern[0] == '\0') return 0;
  return text.ReplaceAll(pattern, replacement);
}

// The casts matter: std::tolower is undefined for negative values, which a plain char holds for
// non-ASCII bytes. An empty prefix matches, and a text shorter than the prefix does not.
bool StartsWithIgnoringCase(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++text, ++prefix)
    if (*text == '\0' || std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*prefix)))
      return false;
  return true;
}

}  // namespace

Core::CCharString CAudioPluginSkinGUI::ToPortablePath(const char* path) const {
  Core::CCharString text = Normalized(path);
  if (const IAudioPluginDataPath* paths = connections_.GetDataPath()) {
    // The user folder is tried only if the factory folder did not occur. With a factory folder
    // "/a/Skins/", "/a/Skins/Dark.skin" becomes "%FACTORY_SKINS_PATH%/Dark.skin"; a path outside
    // both folders stays whole.
    if (Replace(text, paths->GetFactorySkinsFolderPath(), kFactorySkins) == 0)
      Replace(text, paths->GetUserSkinsFolderPath(), kUserSkins);
  } else if (dataFolder_.GetLength() > 0) {
    Core::CCharString folder = Normalized(dataFolder_.GetString());
    // The closing slash keeps "/data" from matching "/database/x.skin", and its length is cut off
    // too, so the remainder starts without a slash.
    if (folder.GetString()[folder.GetLength() - 1] != '/') folder.AppendText("/");
    if (StartsWithIgnoringCase(text.GetString(), folder.GetString()))
      text = Core::CCharString(text.GetString() + folder.GetLength());
  }
  // Comes last: the folder paths above may use backslashes and would no longer match a text
  // already converted.
  text.ReplaceAll("\\", "/");
  return text;
}

Core::CCharString CAudioPluginSkinGUI::FromPortablePath(const char* stored) const {
  Core::CCharString text(stored);
  int replaced = 0;
  if (const IAudioPluginDataPath* paths = connections_.GetDataPath()) {
    replaced = Replace(text, kFactorySkins, paths->GetFactorySkinsFolderPath());
    if (replaced == 0) replaced = Replace(text, kUserSkins, paths->GetUserSkinsFolderPath());
  }
  text = Normalized(text.GetString());
  // Only a relative path that held no placeholder is completed: with the data folder "/data",
  // "Dark.skin" becomes "/data/Dark.skin".
  if (replaced == 0 && text.GetString()[0] != '/') {
    Core::CCharString resolved(dataFolder_);
    if (resolved.GetLength() == 0 || resolved.GetString()[resolved.GetLength() - 1] != '/') resolved.AppendText("/");
    resolved.AppendString(text);
    text = resolved;
  }
  return text;
}

bool CAudioPluginSkinGUI::Serialize(Serialization::IWriteDataStream& stream) const {
  Core::CAutoLock lock(lock_);
  // The newest state wins: one still waiting for the GUI thread, then one whose skin is not shown
  // yet, and only then the live settings, which would not yet reflect the other two.
  if (pendingState_ != nullptr)
    pendingState_->Write(stream);
  else if (unapplied_ != nullptr)
    unapplied_->Write(stream);
  else
    SerializeSkinSettings(stream);
  return true;
}

void CAudioPluginSkinGUI::SerializeSkinSettings(Serialization::IWriteDataStream& stream) const {
  stream.WriteInt("version", kStateVersion);
  stream.WriteBool("useDefault", useDefault_);
  if (!useDefault_) stream.WriteString("skinFile", ToPortablePath(skinFile_.GetString()).GetString());
  stream.WriteBool("changedSincePresetLoaded", modified_);
  stream.WriteObject("skin", skin_);
}

bool CAudioPluginSkinGUI::DeSerialize(const Serialization::IReadDataStream& stream) {
  Core::CAutoLock lock(lock_);
  auto state = std::make_unique<CStoredGUIState>();
  state->Read(stream, skin_);
  if (!HasSkinView() || IsOnGUIThread()) {
    // Drops an older waiting state so that it cannot overwrite this newer one. A command already
    // posted for it then finds nothing and returns.
    pendingState_.reset();
    ApplyRead(std::move(state), stream.IsIncremental());
    return true;
  }
  // The skin belongs to the GUI thread: the state waits there. A later
  // read replaces one that has not been applied yet.
  const bool posted = pendingState_ != nullptr;
  pendingState_ = std::move(state);
  pendingIncremental_ = stream.IsIncremental();
  if (!posted)
    invoker_.Post(new Core::TCommand<CAudioPluginSkinGUI>(this, &CAudioPluginSkinGUI::ApplyPendingState), true);
  return true;
}

void CAudioPluginSkinGUI::ApplyPendingState() {
  Core::CAutoLock lock(lock_);
  if (pendingState_ != nullptr) ApplyRead(std::move(pendingState_), pendingIncremental_);
}

bool CAudioPluginSkinGUI::DeSerializeSkinSettings(const CStoredGUIState& state, bool incremental) {
  const Core::CCharString keptFile = skinFile_;
  const bool keptDefault = useDefault_;
  const int32_t version = state.hasVersion ? state.version : 0;
  if (state.hasUseDefault) useDefault_ = state.useDefault;
  // An older state without the flag names no skin of its own.
  if ((state.hasUseDefault || incremental) && !useDefault_ && state.hasSkinFile)
    skinFile_ = FromPortablePath(state.skinFile.GetString());
  // The default takes the global skin file even over a stored one, so the comparison below also
  // reports a change when only the global file differs.
  if (useDefault_ && connections_.GetDefaultSettings() != nullptr) skinFile_ = GetGlobalSkinFile();
  if ((version > 0 || incremental) && state.hasChanged) {
    if (state.changed)
      MarkModified();
    else
      ClearModified();
  }
  return useDefault_ != keptDefault || skinFile_.IsDifferentFrom(keptFile);
}

void CAudioPluginSkinGUI::ApplyRead(std::unique_ptr<CStoredGUIState> state, bool incremental) {
  const bool changed = DeSerializeSkinSettings(*state, incremental);
  const bool shown = HasSkinView() && !IsDetached();
  // A full state without a skin part still resets the skin's state; an incremental one leaves it
  // as it is.
  const bool applySkinState = state->hasSkin || !incremental;
  AppEngine::CModelState skinState;
  // Copied now, because the state is moved away below and may be released before the skin state is
  // applied.
  if (applySkinState) skinState = state->skinState;
  // Kept until the skin it names is shown; written back as read meanwhile.
  unapplied_ = std::move(state);
  if (changed) {
    if (shown)
      LoadSkin();
    else if (HasSkinView())
      DestroySkin();  // the next Open loads the new skin; its state waits in the widget
  } else if (HasSkinView() && skin_.IsLoaded()) {
    // The right skin is already loaded, so nothing has to wait and Serialize goes back to the live
    // settings.
    unapplied_.reset();
  }
  if (applySkinState) skin_.ApplyState(skinState, incremental);
}

}  // namespace Vexlo::Audio::Plugin

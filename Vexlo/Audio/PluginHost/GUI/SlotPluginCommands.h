#pragma once
// The commands that put a hosted plug-in into one grid slot or take it out:
// loading from a chosen bundle (with the choice of a shell's sub-plug-in),
// relocating a missing plug-in, clearing, and copy, cut and paste through
// the clipboard, the plug-in with its custom name and its assigned
// parameters. Every change of the slot is one edit gesture of its plug-in
// property, so the skin's undo history can take it back.

#include "Vexlo/Audio/PluginHost/GUI/SlotObjects.h"

namespace Vexlo::System {
class IClipboard;
}

namespace Vexlo::DataModel::Objects {
class IDynamicPropertyValue;
}

namespace Vexlo::Core {
class ICapture;
}

namespace Vexlo::Audio::PluginHost {

class IAudioPluginPropertyValue;

// The clipboard type of the custom name: data kind "PluginName" with a fixed
// identifier, the same in both editions.
inline constexpr const char* kPluginNameClipboardKind = "PluginName";
inline constexpr const char* kPluginNameClipboardId = "{6B1C0E52-9D3A-4F27-8E41-2C5D7A9B03F6}";

class CSlotPluginCommands {
 public:
  // Neither is owned. The clipboard defaults to the process-wide one.
  CSlotPluginCommands(const CSlotObjects& objects, ISlotActionHooks& hooks, System::IClipboard* clipboard = nullptr);

  void LoadVSTPlugin();
  void LoadVST3Plugin();
  void LoadAUPlugin();
  void RelocateVSTPlugin();
  void RelocateVST3Plugin();
  void ClearPlugin();
  void CopyPlugin();
  void CutPlugin();
  void PastePlugin();
  void PastePluginWithMap();
  void ShowEditorAndReportLoadError(bool show);

  // Whether the clipboard holds a plug-in whose class can be made here, and
  // also a readable parameter list for "Paste with Map".
  bool CanPaste() const;
  bool CanPasteWithMap() const;

  // The folders the open dialogs start in.
  Core::CCharString VSTStartFolder() const;
  static Core::CCharString VST3StartFolder();

  // The skin's edit gesture around a paste with its parameters, so both
  // edits make one undo step; may be null.
  void SetSkinGesture(Core::ICapture* gesture) { skinGesture_ = gesture; }

 private:
  // Services, the property's description and a fresh audio set-up.
  void Prepare(DataModel::Objects::IDynamicPropertyValue& value) const;
  void Install(const DataModel::Objects::IDynamicPropertyValue& value);
  void SetSlotValue(const DataModel::Objects::IDynamicPropertyValue& value);
  void ReportLoadFailure(const IAudioPluginPropertyValue& value, const char* failureEnd) const;
  // A shell's entry chosen by the user; -1 when cancelled.
  int ChooseEntry(const char* title, const std::vector<Core::CCharString>& names) const;
  // True with the chosen path.
  bool ChooseFile(const char* title, const char* kind, const char* pattern, const Core::CCharString& folder,
                  Core::CCharString& path) const;
  void SetCustomName(const char* text);
  bool PasteValue();

  const CSlotObjects& objects_;
  ISlotActionHooks& hooks_;
  System::IClipboard* clipboard_;
  Core::ICapture* skinGesture_ = nullptr;
};

}  // namespace Vexlo::Audio::PluginHost

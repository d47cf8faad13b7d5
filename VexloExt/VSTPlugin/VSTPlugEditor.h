#pragma once
// The editor a host drives through the editor opcodes: it places the
// plug-in's user interface into the host's window and tells the host when
// the interface changes its size by itself.
//
// On Linux the host's window is an X11 window id. The interface's root view
// becomes an X child of it (no embedding protocol). Asked for its size
// before it was opened, the editor first opens the interface into an
// unmapped window of its own, so that the interface builds itself and knows
// its real size; the host's open then moves it over. Nothing else pumps our
// X connection inside a host, so the idle calls run one pass of the GUI
// thread's run loop.
//
// Main thread only (the host's, which is our GUI thread). The interface is
// not owned: the plug-in internals own it and outlive the editor.

#include <cstdint>
#include <memory>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Geometry.h"
#include "VexloExt/VSTPlugin/VSTEditorBase.h"

namespace Vexlo::Audio::Plugin {
class ICustomPluginGUI;
}

namespace Vexlo::GUI {
class CX11RunLoop;
}

namespace VexloExt::VSTPlugin {

class CVSTPlug;

class VSTPlugEditor : public CVSTEditorBase {
 public:
  VSTPlugEditor(CVSTPlug* effect, Vexlo::Audio::Plugin::ICustomPluginGUI* gui);
  ~VSTPlugEditor() override;

  // Answers the interface's size, opening it into the parking window first
  // when the host has not opened the editor.
  bool getRect(Platform::VST2::ERect** rect) override;
  // False for a null window, a window that does not exist, or an interface
  // that could not open in it; the editor then stays as it was.
  bool open(void* window) override;
  void close() override;
  // One pass of the run loop that never waits, on the thread that opened
  // the interface; nothing on any other.
  void idle() override;

  // The interface's size, 0 by 0 without one.
  virtual Vexlo::Core::C2DSize GetSize() const;
  // The interface's size changed: the host learns the new size while the
  // editor is open in its window.
  void OnGUIResized();

  bool IsOpenInHostWindow() const { return open_; }
  // The unmapped window of ours, 0 until the first use.
  unsigned long GetParkingWindow() const { return parkingWindow_; }

 private:
  // The interface lives on the thread that opens it, which need not be the
  // one that made the effect: its run loop is the one the idle calls pump.
  void TakeGUIThread();
  unsigned long MakeParkingWindow();
  void DestroyParkingWindow();

  Vexlo::Audio::Plugin::ICustomPluginGUI* gui_;
  CVSTPlug* plug_;
  bool open_ = false;
  bool parked_ = false;
  Platform::VST2::ERect rect_{};
  Vexlo::Core::TCommand<VSTPlugEditor>* sizeListener_ = nullptr;
  unsigned long parkingWindow_ = 0;
  // The connection the parking window was made on.
  int parkingGeneration_ = 0;
  std::shared_ptr<Vexlo::GUI::CX11RunLoop> loop_;
};

}  // namespace VexloExt::VSTPlugin

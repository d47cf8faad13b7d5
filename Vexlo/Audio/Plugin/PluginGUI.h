#pragma once
// A plug-in's user interface as the internals and the format wrapper see
// it. It writes and reads its own part of the plug-in state ("GUI").

#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Geometry.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Audio::Plugin {

class IPluginGUIConnections;

class IPluginGUI : public virtual Serialization::ISerialize,
                   public virtual Serialization::IDeSerialize {
 public:
  // On Linux a native view is the X11 window id the host hands over,
  // carried in a pointer.
  using NativeView = void*;

  ~IPluginGUI() override = default;
  // The internals' connections, or null to disconnect; the GUI keeps a copy.
  virtual void SetConnections(const IPluginGUIConnections* connections) = 0;
  // Builds the GUI on the first call, re-parents it on later ones.
  virtual bool Open(NativeView parent) = 0;
  virtual void Close() = 0;
  // Applied only when it changes the GUI's state.
  virtual void SetVisible(bool visible) = 0;
  virtual void SetRect(int left, int top, int right, int bottom) = 0;
  virtual void Redraw() = 0;
  virtual Core::C2DSize GetSize() const = 0;
  virtual const char* GetText() const = 0;
  virtual NativeView GetNativeView() const = 0;
  virtual Core::IEventProvider& GetSizeChangedEvent() = 0;
  virtual Core::IEventProvider& GetStateChangedEvent() = 0;
  virtual double GetOpacity() const = 0;
  virtual Core::IEventProvider& GetOpacityChangedEvent() = 0;
  // A plug-in state load begins and ends: the GUI holds back its model's
  // updates meanwhile. Run at once when the GUI is closed or called on its
  // own thread, else posted to that thread.
  virtual void SuspendModel() = 0;
  virtual void ResumeModel() = 0;
};

}  // namespace Vexlo::Audio::Plugin

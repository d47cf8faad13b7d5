/*
 * Counts the calls made to it and keeps their latest arguments in public fields, which a test
 * reads directly. Nothing is drawn, and moving or redrawing has no effect. Open follows a quota
 * set by the test, so both success and failure can be played through. The one stored text makes a
 * round trip through Serialize and DeSerialize.
 */
#pragma once
// A user interface that is never shown: it records its connections and the
// state loads it is told about, and stores one text as its part of the
// plug-in state ("GUI": "skin").

#include <memory>
#include <string>

#include "Vexlo/Audio/Plugin/PluginGUI.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Serialization/DataStream.h"

namespace PluginTesting {

class CTestPluginGUI : public Vexlo::Audio::Plugin::IPluginGUI {
 public:
  // The counter is not owned and must outlive this object, since the destructor increments it;
  // null turns the counting off.
  explicit CTestPluginGUI(int* destroyed = nullptr) : destroyed_(destroyed) {}
  ~CTestPluginGUI() override {
    if (destroyed_ != nullptr) ++*destroyed_;
  }

  bool Serialize(Vexlo::Serialization::IWriteDataStream& stream) const override {
    return stream.WriteString("skin", skin.c_str());
  }
  // A missing text puts the skin back to "default" instead of keeping the current one, even for an
  // incremental stream, where the call still succeeds.
  bool DeSerialize(const Vexlo::Serialization::IReadDataStream& stream) override {
    char* text = nullptr;
    const bool read = stream.ReadString("skin", text);
    // Takes over the array that ReadString allocated, so it is freed on return, after skin has
    // copied the text.
    const std::unique_ptr<char[]> owned(text);
    skin = read ? text : "default";
    ++reads;
    return read || stream.IsIncremental();
  }
  // Each call counts as a connect, including one that passes null.
  void SetConnections(const Vexlo::Audio::Plugin::IPluginGUIConnections* set) override {
    connections = set;
    ++connects;
  }
  // The call is counted before the comparison: with opensThatSucceed at 2, the first two calls
  // succeed and the third fails. The default of 0 refuses every call. The parent is recorded
  // either way.
  bool Open(NativeView parent) override {
    ++opens;
    lastParent = parent;
    return opens <= opensThatSucceed;
  }
  void Close() override { ++closes; }
  void SetVisible(bool visible) override {
    ++shows;
    this->visible = visible;
  }
  void SetRect(int, int, int, int) override {}
  void Redraw() override {}
  Vexlo::Core::C2DSize GetSize() const override { return size; }
  const char* GetText() const override { return ""; }
  NativeView GetNativeView() const override { return nullptr; }
  Vexlo::Core::IEventProvider& GetSizeChangedEvent() override { return sizeChanged_; }
  Vexlo::Core::IEventProvider& GetStateChangedEvent() override { return stateChanged_; }
  double GetOpacity() const override { return 1.0; }
  Vexlo::Core::IEventProvider& GetOpacityChangedEvent() override { return opacityChanged_; }
  void SuspendModel() override { ++suspends; }
  void ResumeModel() override { ++resumes; }

  std::string skin = "default";
  const Vexlo::Audio::Plugin::IPluginGUIConnections* connections = nullptr;
  int connects = 0;
  int reads = 0;
  int suspends = 0;
  int resumes = 0;
  int opens = 0;
  int opensThatSucceed = 0;
  NativeView lastParent = nullptr;
  int closes = 0;
  int shows = 0;
  bool visible = false;
  Vexlo::Core::C2DSize size{640, 480};

 private:
  int* destroyed_;
  Vexlo::Core::CEventProvider sizeChanged_;
  Vexlo::Core::CEventProvider stateChanged_;
  Vexlo::Core::CEventProvider opacityChanged_;
};

}  // namespace PluginTesting

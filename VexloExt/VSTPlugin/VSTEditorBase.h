#pragma once
// The plug-in side of a VST 2 editor: the object the effect hands the
// editor opcodes to. It holds the effect and the window the host gave; the
// drawing, mouse, key and knob calls of older hosts do nothing and answer
// false, as a plain editor does.

#include <cstdint>

#include "Platform/VST2/VSTRecords.h"

namespace VexloExt::VSTPlugin {

class CVSTEffectBase;

class CVSTEditorBase {
 public:
  explicit CVSTEditorBase(CVSTEffectBase* effect) : effect_(effect) {}
  CVSTEditorBase(const CVSTEditorBase&) = delete;
  CVSTEditorBase& operator=(const CVSTEditorBase&) = delete;
  virtual ~CVSTEditorBase() = default;

  virtual CVSTEffectBase* getEffect() { return effect_; }
  virtual bool getRect(Platform::VST2::ERect** rect) {
    *rect = nullptr;
    return false;
  }
  // The window the host hands over (on Linux an X11 window id).
  virtual bool open(void* window) {
    systemWindow_ = window;
    return true;
  }
  virtual void close() { systemWindow_ = nullptr; }
  virtual bool isOpen() { return systemWindow_ != nullptr; }
  virtual void idle() {}

  // Calls of older hosts.
  virtual void draw(Platform::VST2::ERect*) {}
  virtual int32_t mouse(int32_t, int32_t) { return 0; }
  virtual int32_t key(int32_t) { return 0; }
  virtual void top() {}
  virtual void sleep() {}
  virtual bool onKeyDown(int32_t, int32_t, float) { return false; }
  virtual bool onKeyUp(int32_t, int32_t, float) { return false; }
  virtual bool setKnobMode(int32_t) { return false; }
  virtual bool onWheel(float) { return false; }

 protected:
  CVSTEffectBase* effect_;
  void* systemWindow_ = nullptr;
};

}  // namespace VexloExt::VSTPlugin

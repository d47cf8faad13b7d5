/*
 * Gives widget tests their inputs and observers without a real mouse, keyboard or dialog. The
 * strip builder paints frames into one bitmap and hands the caller an image to own. The event
 * classes answer with the values passed to their constructors, and modifiers travel as a bit mask
 * that the constants near the end can fill. The dialog factory registers itself when built and
 * clears the registration when destroyed, so it has to live around the code that opens dialogs.
 * Each opening is a record shared by factory and dialog, which lets a test read it after the
 * dialog is gone.
 */
#pragma once
// Knob fixtures: film strips whose frames tell themselves apart by colour,
// input events made by hand, and a fine-edit dialog factory that records
// what it opened.

#include <memory>
#include <vector>

#include "Controls/ImageGraphicsTestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/ParamFineEditDialogHook.h"
#include "Vexlo/GUI/EventRecords.h"

namespace ControlsTest {

// Frame f of a strip is filled with red 4 * f, and blue the strip's tag.
inline Owned<Vexlo::Graphics::ISharedImage> FilmStrip(int frames, int width, int height, int tag,
                                                      bool vertical = true) {
  // Length along the stacking direction: 5 vertical frames of 10 x 10 make a bitmap 10 wide and 50
  // high.
  const int total = frames * (vertical ? height : width);
  Vexlo::Graphics::CDIBBitmap bitmap(
      Vexlo::Core::C2DSize(vertical ? width : total, vertical ? total : height), 32);
  Owned<Vexlo::Graphics::IDrawSurface> surface(bitmap.GetDrawSurface());
  for (int f = 0; f < frames; ++f) {
    // Frame 3 of a strip tagged 0x80 reads back as 0x0c0080. Red reaches 252 at frame 63, so up to
    // 64 frames fit in a colour byte.
    surface->SetFillColor(Vexlo::Graphics::CColor(4 * f, 0, tag));
    surface->FillRectangle(vertical ? Vexlo::Core::C2DRectangle(0, f * height, width, height)
                                    : Vexlo::Core::C2DRectangle(f * width, 0, width, height));
  }
  // The surface is released first, so nothing is still drawing on the bitmap when the image is
  // made from it.
  surface.reset();
  return Owned<Vexlo::Graphics::ISharedImage>(dynamic_cast<Vexlo::Graphics::ISharedImage*>(bitmap.CreateImage()));
}

// Modifier bits: 1 << EModifier.
class CMouse : public Vexlo::GUI::IMouseEvent {
 public:
  CMouse(int x, int y, int modifiers = 0) : m_point(x, y), m_modifiers(modifiers) {}
  const Vexlo::GUI::INativeEvent& GetNativeEvent() const override {
    return Vexlo::GUI::Private::GetEmptyNativeEvent();
  }
  Vexlo::Core::C2DPoint GetPosition() const override { return m_point; }
  bool IsModifierKeyDown(int modifier) const override {
    // The range check comes before the shift, which would be undefined for a negative count; a
    // modifier outside 0..2 reads as not pressed. A mask of 5 means modifiers 0 and 2 are down.
    return modifier >= 0 && modifier < 3 && (m_modifiers >> modifier & 1);
  }
  // Buttons read as up even in an event passed to a press handler, so code that polls them during
  // a drag sees none held.
  bool IsButtonDown(int) const override { return false; }
  bool IsAnyButtonDown() const override { return false; }

 private:
  Vexlo::Core::C2DPoint m_point;
  int m_modifiers;
};

// Carries a delta, unscaled, and the same modifier mask as CMouse.
class CWheel : public Vexlo::GUI::IMouseWheelEvent {
 public:
  explicit CWheel(int delta, int modifiers = 0) : m_delta(delta), m_modifiers(modifiers) {}
  const Vexlo::GUI::INativeEvent& GetNativeEvent() const override {
    return Vexlo::GUI::Private::GetEmptyNativeEvent();
  }
  int GetDelta() const override { return m_delta; }
  bool IsModifierKeyDown(int modifier) const override {
    return modifier >= 0 && modifier < 3 && (m_modifiers >> modifier & 1);
  }

 private:
  int m_delta;
  int m_modifiers;
};

class CKey : public Vexlo::GUI::IKeyEvent {
 public:
  // The default character of -1 stands for a key that types nothing.
  explicit CKey(int code, int character = -1, int modifiers = 0)
      : m_code(code), m_character(character), m_modifiers(modifiers) {}
  static CKey Char(char c) { return CKey(Vexlo::GUI::kKeyCharacter, c); }
  const Vexlo::GUI::INativeEvent& GetNativeEvent() const override {
    return Vexlo::GUI::Private::GetEmptyNativeEvent();
  }
  int GetKeyCode() const override { return m_code; }
  int GetCharacter() const override { return m_character; }
  bool IsModifierKeyDown(int modifier) const override {
    return modifier >= 0 && modifier < 3 && (m_modifiers >> modifier & 1);
  }
  int GetRepeatCount() const override { return 1; }

 private:
  int m_code;
  int m_character;
  int m_modifiers;
};

// Bits for the modifiers arguments above; combine them with |, as in kShift | kControl.
constexpr int kAlt = 1 << Vexlo::GUI::kModifierOption;
constexpr int kShift = 1 << Vexlo::GUI::kModifierShift;
constexpr int kControl = 1 << Vexlo::GUI::kModifierControl;

// Installed for its lifetime; every dialog it made records its opening and
// whether it is still alive.
class CRecordingDialogFactory : public Vexlo::DataModel::GUIWidgets::IParamFineEditDialogFactory {
 public:
  // What is left of one Open call: the screen point asked for, and a flag that its dialog clears.
  struct COpening {
    Vexlo::Core::C2DPoint at;
    bool alive = true;
  };
  CRecordingDialogFactory() { Vexlo::DataModel::GUIWidgets::SetParamFineEditDialogFactory(this); }
  // Leaves no factory registered instead of restoring an earlier one, so two of these must not
  // overlap.
  ~CRecordingDialogFactory() override { Vexlo::DataModel::GUIWidgets::SetParamFineEditDialogFactory(nullptr); }

  Vexlo::DataModel::GUIWidgets::IParamFineEditDialog* Open(Vexlo::DataModel::Controls::IParamControl&,
                                                           Vexlo::GUI::ILightWidget&,
                                                           const Vexlo::Core::C2DPoint& screenPoint) override {
    // The record is stored before the dialog is built on it. Control and widget are ignored; just
    // the point is kept.
    openings.push_back(std::make_shared<COpening>(COpening{screenPoint}));
    return new CDialog(openings.back());
  }
  int Alive() const {
    int alive = 0;
    // Each flag adds 0 or 1, so closed dialogs stay in the list without being counted.
    for (const auto& opening : openings) alive += opening->alive;
    return alive;
  }

  std::vector<std::shared_ptr<COpening>> openings;

 private:
  class CDialog : public Vexlo::DataModel::GUIWidgets::IParamFineEditDialog {
   public:
    explicit CDialog(std::shared_ptr<COpening> opening) : m_opening(std::move(opening)) {}
    // Runs however the dialog comes to be deleted. The shared pointer keeps the record valid even
    // if the factory has gone first.
    ~CDialog() override { m_opening->alive = false; }

   private:
    std::shared_ptr<COpening> m_opening;
  };
};

}  // namespace ControlsTest

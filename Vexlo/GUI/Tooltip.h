#pragma once
// Tooltips over native widgets and over the area of light widgets. Being
// "created" under a widget, a light widget or a window attaches the tooltip
// to it: a rectangle of the owner's view is registered for the tip, and it
// follows the owner whenever it is resized, moved, shown or hidden. The text
// is read from the text value when the tip is about to show, so it is always
// current and nothing is pushed when it changes.
//
// Colours, delays, display time and font are accepted for skins and have
// no effect here.

#include <cstdint>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Holder.h"
#include "Vexlo/Core/Value.h"
#include "Vexlo/DataModel/CaptureText.h"
#include "Vexlo/GUI/GUIObject.h"
#include "Vexlo/GUI/X11/X11Tooltips.h"
#include "Vexlo/Graphics/Color.h"

namespace Vexlo::Graphics {
class IFont;
}

namespace Vexlo::GUI {

class ILightWidget;
class IWindow;

// The part of a light widget visible in its host widget, in the host's
// coordinates: empty when it is not shown, else its rectangle clipped by
// its ancestors' up to the root, and empty as soon as one is hidden.
Core::C2DRectangle GetLightWidgetHostRect(ILightWidget& widget);

namespace Widgets {

class CTooltipBase : public IChildCreate, private IX11TooltipOwner {
public:
  // The value is not owned and must outlive the tooltip.
  explicit CTooltipBase(const Core::TIConstValue<const char*>& text);
  ~CTooltipBase() override;
  CTooltipBase(const CTooltipBase&) = delete;
  CTooltipBase& operator=(const CTooltipBase&) = delete;

  bool CreateInLightWidget(ILightWidget& parent) override;
  bool CreateNative(IWidget& parent) override;
  bool CreateInWindow(IWindow& parent) override;
  void Detach();

  // Keeps a copy; the font is not applied to anything.
  void SetFont(const Graphics::IFont& font);
  const Graphics::IFont* GetFont() const { return m_font; }
  Graphics::CColor GetBackgroundColor() const { return Graphics::CColor(0, 0, 0); }
  Graphics::CColor GetTextColor() const { return Graphics::CColor(0, 0, 0); }
  void SetBackgroundColor(const Graphics::CColor&) {}
  void SetTextColor(const Graphics::CColor&) {}
  void SetDelay(int) {}
  void SetShowTime(int) {}
  void SetShowOnClick(bool) {}

  // The tag of the registered rectangle, -1 for none.
  int64_t GetTooltipTag() const { return m_tag; }
  IWidget* GetOwnerWidget() const { return m_ownerWidget; }
  ILightWidget* GetOwnerLightWidget() const { return m_ownerLightWidget; }
  // The registered rectangle in the owner view's coordinates (empty when
  // none is registered).
  Core::C2DRectangle GetRegisteredRect() const { return m_tag != -1 ? m_rect : Core::C2DRectangle(); }

private:
  void ConnectOwnerEvents();
  void UpdateArea();
  void Unregister();
  void Register(const Core::C2DRectangle& rect);
  void OnTextChanged() {}
  void OnOwnerGone();
  bool StringForToolTip(CX11View& view, int64_t tag, const Core::C2DPoint& point, void* userData,
                        Core::CCharString& text) override;

  const Core::TIConstValue<const char*>& m_text;
  Graphics::IFont* m_font;
  IWidget* m_ownerWidget = nullptr;
  ILightWidget* m_ownerLightWidget = nullptr;
  Core::TCommand<CTooltipBase> m_textListener;
  Core::TCommand<CTooltipBase> m_areaCommand;
  // A widget owner deleted before the tooltip is forgotten, not touched.
  Core::TCommand<CTooltipBase> m_ownerGoneCommand;
  int64_t m_tag = -1;
  // The view the rectangle is registered on.
  void* m_registeredView = nullptr;
  Core::C2DRectangle m_rect;
};

// A tooltip with a text of its own.
class CTooltip : public Core::THolder<DataModel::CCaptureText>, public CTooltipBase {
public:
  CTooltip();
  void SetText(const char* text) { GetHeld().SetValue(text); }
  const char* GetText() const { return GetHeld().GetValue(); }
};

}  // namespace Widgets
}  // namespace Vexlo::GUI

/*
 * Shows a joystick as a thumb image whose place follows two parameter positions, and lets mouse
 * and keyboard controls change those parameters. A change of position, size, margin, image or
 * centre leads to OnPositionChanged, which keeps the stored thumb position current; Draw and
 * HitTest use only that stored position. The widget passes the thumb's travel in pixels to both
 * controls and renews it when the size or the margins change, so that they work with the same
 * distances as the drawing.
 */
#include "Vexlo/DataModel/GUIWidgets/ImageJoystick.h"

#include "Vexlo/Graphics/ImageGraphics.h"

namespace Vexlo::DataModel::GUIWidgets {

CImageJoystickGraphics::CImageJoystickGraphics(const CPushableWidgetState& state, const Controls::IParamViewer& x,
                                               const Controls::IParamViewer& y)
    : m_state(state), m_x(x), m_y(y) {
  // Stored before any event arrives, since OnPositionChanged compares against it to find out
  // whether the thumb moved.
  m_thumbPosition = GetThumbPosition();
  m_x.GetPositionChangedEvent().AddListener(m_positionListener);
  m_y.GetPositionChangedEvent().AddListener(m_positionListener);
  // The travel depends on the size, so a resize can move the thumb even though both parameters
  // stay the same.
  GetSizeChangedEvent().AddListener(m_positionListener);
  m_state.GetValueChangedEvent().AddListener(m_stateListener);
}

CImageJoystickGraphics::~CImageJoystickGraphics() {
  m_state.GetValueChangedEvent().RemoveListenerAll(&m_stateListener);
  GetSizeChangedEvent().RemoveListenerAll(&m_positionListener);
  m_y.GetPositionChangedEvent().RemoveListenerAll(&m_positionListener);
  m_x.GetPositionChangedEvent().RemoveListenerAll(&m_positionListener);
}

// Gives the top left corner of the thumb image. With width 200, margin 10 and position 0.25, the
// travel is 180 and the centre lies at 10 + 45 = 55; a thumb 20 wide then starts at 45. The y
// position is inverted, so 1 is at the top.
Core::C2DPoint CImageJoystickGraphics::GetThumbPosition() const {
  const Core::C2DSize size = GetSize();
  // The normal image sets the size for all states, so the thumb does not shift when the state
  // changes.
  const Core::C2DSize thumb = m_images.GetImageSize(PushableWidget::kNormal);
  // -1 stands for the middle of the image, separately for each axis.
  const int centerX = m_centerX == -1 ? thumb.width / 2 : m_centerX;
  const int centerY = m_centerY == -1 ? thumb.height / 2 : m_centerY;
  const double travelX = static_cast<double>(size.width - 2 * m_hMargin);
  const double travelY = static_cast<double>(size.height - 2 * m_vMargin);
  const int x = m_hMargin + static_cast<int>(travelX * m_x.GetPosition() + 0.5) - centerX;
  const int y = m_vMargin + static_cast<int>(travelY * (1.0 - m_y.GetPosition()) + 0.5) - centerY;
  return Core::C2DPoint(x, y);
}

Core::C2DRectangle CImageJoystickGraphics::ThumbRectangle(const Core::C2DPoint& position) const {
  return Core::C2DRectangle(position, m_images.GetImageSize(PushableWidget::kNormal));
}

// Only the thumb's old and new places are repainted.
void CImageJoystickGraphics::OnPositionChanged() {
  const Core::C2DPoint position = GetThumbPosition();
  // Compared in whole pixels, so parameter changes too small to move the thumb cause no repaint.
  if (position.x == m_thumbPosition.x && position.y == m_thumbPosition.y)
    return;
  GetInvalidateEvent().Notify(ThumbRectangle(m_thumbPosition));
  GetInvalidateEvent().Notify(ThumbRectangle(position));
  // Draw and HitTest read this value, so it has to change together with the two repaint requests.
  m_thumbPosition = position;
}

void CImageJoystickGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const {
  // Without a region the whole thumb is drawn, otherwise only its part inside the repaint area.
  Core::C2DRectangle area = ThumbRectangle(m_thumbPosition);
  if (region != nullptr)
    area = area.GetIntersection(GetRepaintArea(region, GetSize()));
  if (area.size.width <= 0 || area.size.height <= 0)
    return;
  // The same area measured from the thumb's corner, as the image needs it. For a thumb at (40, 30)
  // and an area starting at (50, 30), the source starts at (10, 0).
  const Core::C2DRectangle source(Core::C2DPoint(area.origin.x - m_thumbPosition.x, area.origin.y - m_thumbPosition.y),
                                  area.size);
  m_images.DrawImage(m_state.GetValue(), surface, source, area.origin);
}

bool CImageJoystickGraphics::HitTest(const Core::C2DPoint& point) const {
  // Only the thumb can be hit, tested against the image of the current state; the rest of the
  // joystick's area does not count.
  return m_images.HitTest(m_state.GetValue(), point, m_thumbPosition, Graphics::kImageHitThreshold);
}

void CImageJoystickGraphics::SetStateImage(int state, const Graphics::ISharedImage& image,
                                           const Graphics::ISharedBitmap* mask) {
  m_images.SetImage(state, image, mask);
  // A new normal image can change the default centre and so the thumb's place. The full repaint is
  // still needed, because the picture may change without moving, and ThumbRectangle already uses
  // the new size for the old place.
  OnPositionChanged();
  InvalidateAll();
}

void CImageJoystickGraphics::SetStateAlphaImage(int state, const Graphics::ISharedImage& image,
                                                const Graphics::ISharedBitmap* mask, int opacity) {
  m_images.SetAlphaImage(state, image, mask, opacity);
  OnPositionChanged();
  InvalidateAll();
}

void CImageJoystickGraphics::SetHMargin(int margin) {
  if (margin == m_hMargin)
    return;
  m_hMargin = margin;
  OnPositionChanged();
  // Sent after the margin is stored, because the widget answers by reading it back in
  // UpdatePixelRanges.
  m_marginsChanged.Notify();
  InvalidateAll();
}

void CImageJoystickGraphics::SetVMargin(int margin) {
  if (margin == m_vMargin)
    return;
  m_vMargin = margin;
  OnPositionChanged();
  m_marginsChanged.Notify();
  InvalidateAll();
}

void CImageJoystickGraphics::SetThumbCenter(int x, int y) {
  m_centerX = x;
  m_centerY = y;
  // The centre shifts the thumb but not its travel, so neither the margin event nor a full repaint
  // is needed.
  OnPositionChanged();
}

// The graphics and both controls share m_x and m_y, so the thumb follows a change from either
// control.
CGUIImageParamJoystick::CGUIImageParamJoystick(Controls::ICaptureParam& x, Controls::ICaptureParam& y,
                                               Controls::ICaptureParam& z)
    : m_x(x),
      m_y(y),
      m_z(z),
      m_state(*this),
      m_graphics(m_state, m_x, m_y),
      m_mouseControl(CLightWidget::GetMouseTarget(), *this, m_x, m_y, m_z),
      m_keyboardControl(CLightWidget::GetKeyboardTarget(), *this, m_x, m_y, m_z) {
  ConnectGraphics();
  m_graphics.GetSizeChangedEvent().AddListener(m_rangesCommand);
  m_graphics.GetMarginsChangedEvent().AddListener(m_rangesCommand);
  SetFocusOnMouseEnter(true);
  // The events report only later changes, so the first ranges have to be set here.
  UpdatePixelRanges();
}

// The listeners are removed while m_graphics and m_rangesCommand both still exist.
CGUIImageParamJoystick::~CGUIImageParamJoystick() {
  m_graphics.GetMarginsChangedEvent().RemoveListenerAll(&m_rangesCommand);
  m_graphics.GetSizeChangedEvent().RemoveListenerAll(&m_rangesCommand);
  DisconnectGraphics();
}

// Both controls are switched together, so that mouse and keyboard agree on whether z can be
// changed.
void CGUIImageParamJoystick::SetZEnabled(bool enabled) {
  m_mouseControl.SetZEnabled(enabled);
  m_keyboardControl.SetZEnabled(enabled);
}

void CGUIImageParamJoystick::UpdatePixelRanges() {
  const Core::C2DSize size = m_graphics.GetSize();
  // Must remain the same formula as the travel in GetThumbPosition: width 200 and margin 10 give
  // 180 in both places.
  const double x = size.width - 2 * m_graphics.GetHMargin();
  const double y = size.height - 2 * m_graphics.GetVMargin();
  m_mouseControl.SetXPixelRange(x);
  m_keyboardControl.SetXPixelRange(x);
  m_mouseControl.SetYPixelRange(y);
  m_keyboardControl.SetYPixelRange(y);
}

}  // namespace Vexlo::DataModel::GUIWidgets

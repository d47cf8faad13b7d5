/*
 * Lays out and paints a track filled up to a value with a thumb on top, for sliders and meters
 * alike. Geometry is computed on demand from the image sizes, margins and centres: GetCentres
 * feeds the track offset, the thumb position and the content size, while LayoutTrack goes the
 * other way, from widget size to track length. Viewer and state events update the drawers and
 * repaint the areas touched. The fill position kept in the track drawer is also what places the
 * thumb, so the order of reading and setting it matters.
 */
#include "Vexlo/DataModel/GUIWidgets/LinearMeterGraphics.h"

#include <algorithm>
#include <cmath>

#include "Vexlo/GUI/GUIObject.h"
#include "Vexlo/Graphics/IDrawSurface.h"

namespace Vexlo::DataModel::GUIWidgets {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

// The travel along the track, products in single precision, + 0.5 and
// truncation.
int Travel(int length, float v) { return static_cast<int>(std::trunc(static_cast<float>(length) * v + 0.5f)); }

}  // namespace

// The drawers are not brought up to date here, since a virtual GetStateIndex call would not reach
// the derived class; derived constructors finish with OnStateChanged and OnValueChanged.
template <int N, class TState>
TGUISkinParamLinearMeterGraphics<N, TState>::TGUISkinParamLinearMeterGraphics(Controls::IParamViewer& viewer,
                                                                              const StateValue& state)
    : m_viewer(viewer), m_state(state) {
  m_track.GetTrackImages().SetCount(N);
  m_track.GetSelectedImages().SetCount(N);
  m_thumb.GetCatalog().SetCount(N);
  m_viewer.GetPositionChangedEvent().AddListener(m_valueListener);
  // A reversal shares the value's listener, as OnValueChanged compares both.
  m_viewer.GetReverseChangedEvent().AddListener(m_valueListener);
  m_state.GetValueChangedEvent().AddListener(m_stateListener);
}

template <int N, class TState>
TGUISkinParamLinearMeterGraphics<N, TState>::~TGUISkinParamLinearMeterGraphics() {
  // The viewer and state are held by reference and may live on, so they must not keep pointers to
  // these listeners.
  m_state.GetValueChangedEvent().RemoveListenerAll(&m_stateListener);
  m_viewer.GetReverseChangedEvent().RemoveListenerAll(&m_valueListener);
  m_viewer.GetPositionChangedEvent().RemoveListenerAll(&m_valueListener);
}

// A centre of -1 means the middle pixel: a 21 pixel thumb gives 10, a 20 pixel one 9. A missing
// image gives (0 - 1) / 2, which integer division makes 0. tcx and tcy belong to the track, ux and
// uy to the thumb.
template <int N, class TState>
typename TGUISkinParamLinearMeterGraphics<N, TState>::CCentres
TGUISkinParamLinearMeterGraphics<N, TState>::GetCentres() const {
  const C2DSize track = m_track.GetSize();
  const C2DSize thumb = m_thumb.GetMaxImageSize();
  return CCentres{m_trackCenterH != -1 ? m_trackCenterH : (track.width - 1) / 2,
                  m_trackCenterV != -1 ? m_trackCenterV : (track.height - 1) / 2,
                  m_thumbCenterH != -1 ? m_thumbCenterH : (thumb.width - 1) / 2,
                  m_thumbCenterV != -1 ? m_thumbCenterV : (thumb.height - 1) / 2};
}

// The track moves in by as much as the thumb sticks out before it. With the thumb's centre at 10
// and a margin of 4 it starts at 6. Vertically the margin after counts, because the top is the
// high end.
template <int N, class TState>
C2DPoint TGUISkinParamLinearMeterGraphics<N, TState>::GetTrackOffset() const {
  const CCentres c = GetCentres();
  if (m_horizontal)
    return C2DPoint(std::max(0, c.ux - m_marginBefore), std::max(0, c.uy - c.tcy));
  return C2DPoint(std::max(0, c.ux - c.tcx), std::max(0, c.uy - m_marginAfter));
}

// Puts the thumb's centre on the value. With a 109 pixel track at offset 6, margins of 4 and
// centre 10, the travel is 109 - 4 - 4 - 1 = 100, so 0.5 gives x = 6 + 4 + 50 - 10 = 50. Across
// the track, both centres are brought onto one line.
template <int N, class TState>
C2DPoint TGUISkinParamLinearMeterGraphics<N, TState>::GetThumbPosition() const {
  const CCentres c = GetCentres();
  const C2DPoint offset = GetTrackOffset();
  const C2DSize track = m_track.GetSize();
  const float v = m_track.GetFillPosition();
  const int mb = m_marginBefore, ma = m_marginAfter;
  if (m_horizontal)
    return C2DPoint(offset.x + mb + Travel(track.width - mb - ma - 1, v) - c.ux, std::max(c.tcy, c.uy) - c.uy);
  // Uses 1 - v because y grows downwards while the value grows upwards.
  return C2DPoint(std::max(c.tcx, c.ux) - c.ux,
                  offset.y + ma + Travel(track.height - mb - ma - 1, 1.0f - v) - c.uy);
}

// The track plus the thumb's overhang at both ends. A 109 pixel track, margins of 4 and a 21 pixel
// thumb centred at 10 stick out by 6 on either side, 121 in all. Across the track, the larger
// reach on each side of the common centre line is added up.
template <int N, class TState>
C2DSize TGUISkinParamLinearMeterGraphics<N, TState>::GetContentSize() const {
  const CCentres c = GetCentres();
  const C2DSize track = m_track.GetSize();
  const C2DSize thumb = m_thumb.GetMaxImageSize();
  const int mb = m_marginBefore, ma = m_marginAfter;
  if (m_horizontal) {
    int width = track.width;
    if (thumb.width != 0)
      width += std::max(0, c.ux - mb) + std::max(0, thumb.width - 1 - c.ux - ma);
    return C2DSize(width, std::max(track.height - c.tcy, thumb.height - c.uy) + std::max(c.tcy, c.uy));
  }
  int height = track.height;
  if (thumb.height != 0)
    height += std::max(0, c.uy - ma) + std::max(0, thumb.height - 1 - c.uy - mb);
  return C2DSize(std::max(track.width - c.tcx, thumb.width - c.ux) + std::max(c.tcx, c.ux), height);
}

// Takes the overhang off the widget's size again: 121 pixels with the thumb above leave a 109
// pixel track. The track's other side keeps its size, and a widget too small for the overhang gets
// a length of 0.
template <int N, class TState>
void TGUISkinParamLinearMeterGraphics<N, TState>::LayoutTrack() {
  const C2DSize size = GetSize();
  const CCentres c = GetCentres();
  const C2DSize thumb = m_thumb.GetSize();
  C2DSize track = m_track.GetSize();
  const int mb = m_marginBefore, ma = m_marginAfter;
  if (m_horizontal) {
    track.width = thumb.width == 0
                      ? std::max(0, size.width)
                      : std::max(0, size.width - std::max(0, c.ux - mb) - std::max(0, thumb.width - 1 - c.ux - ma));
  } else {
    track.height = thumb.height == 0 ? std::max(0, size.height)
                                     : std::max(0, size.height - std::max(0, c.uy - ma) -
                                                       std::max(0, thumb.height - 1 - c.uy - mb));
  }
  m_track.SetSize(track);
}

template <int N, class TState>
void TGUISkinParamLinearMeterGraphics<N, TState>::SetSize(const C2DSize& size) {
  const C2DSize stored(std::max(size.width, 0), std::max(size.height, 0));
  // Compared before the base class stores the new size, or it would never differ.
  const bool changed = !stored.IsEqualTo(GetSize());
  C2DGraphicsBase::SetSize(stored);
  LayoutTrack();
  if (changed)
    InvalidateAll();
}

template <int N, class TState>
void TGUISkinParamLinearMeterGraphics<N, TState>::Relayout() {
  LayoutTrack();
  InvalidateAll();
}

template <int N, class TState>
void TGUISkinParamLinearMeterGraphics<N, TState>::SetHorizontal(bool horizontal) {
  m_horizontal = horizontal;
  // The direction is kept here and in the track drawer; the two must match, or the thumb would
  // leave the fill. The margins are kept twice for the same reason.
  m_track.SetHorizontal(horizontal);
  Relayout();
}

template <int N, class TState>
void TGUISkinParamLinearMeterGraphics<N, TState>::SetMarginBefore(int margin) {
  m_marginBefore = margin;
  m_track.SetMarginBefore(margin);
  Relayout();
}

template <int N, class TState>
void TGUISkinParamLinearMeterGraphics<N, TState>::SetMarginAfter(int margin) {
  m_marginAfter = margin;
  m_track.SetMarginAfter(margin);
  Relayout();
}

template <int N, class TState>
void TGUISkinParamLinearMeterGraphics<N, TState>::SetTrackCenter(int h, int v) {
  // Passing -1 for either value returns to the computed middle.
  m_trackCenterH = h;
  m_trackCenterV = v;
  Relayout();
}

template <int N, class TState>
void TGUISkinParamLinearMeterGraphics<N, TState>::SetThumbCenter(int h, int v) {
  m_thumbCenterH = h;
  m_thumbCenterV = v;
  Relayout();
}

template <int N, class TState>
void TGUISkinParamLinearMeterGraphics<N, TState>::FitSizeToImages() {
  // Both drawers take their image sizes first, as GetContentSize measures the track as it stands.
  m_track.FitSizeToImages();
  m_thumb.FitSizeToImages();
  SetSize(GetContentSize());
  // SetSize repaints only when the size changed, but the images may differ at the same size.
  InvalidateAll();
}

template <int N, class TState>
void TGUISkinParamLinearMeterGraphics<N, TState>::Draw(Graphics::IDrawSurface& surface,
                                                       const Graphics::ISimple2DRegion*) const {
  // The surface is clipped to the repaint by the widget; each drawer paints
  // whole and the clip keeps what lies outside.
  const C2DPoint track = GetTrackOffset();
  // The drawers paint from their own origin, so the surface is shifted and then shifted back,
  // leaving it as it came. The thumb comes second to lie over the track.
  surface.Translate(Core::C2DVector(track.x, track.y));
  m_track.Draw(surface, nullptr);
  surface.Translate(Core::C2DVector(-track.x, -track.y));
  const C2DPoint thumb = GetThumbPosition();
  surface.Translate(Core::C2DVector(thumb.x, thumb.y));
  m_thumb.Draw(surface, nullptr);
  surface.Translate(Core::C2DVector(-thumb.x, -thumb.y));
}

template <int N, class TState>
bool TGUISkinParamLinearMeterGraphics<N, TState>::HitTest(const C2DPoint& point) const {
  const C2DPoint track = GetTrackOffset();
  // The point is moved into the drawer's own coordinates; a spot that neither image catches is not
  // a hit.
  if (m_track.HitTest(C2DPoint(point.x - track.x, point.y - track.y)))
    return true;
  const C2DPoint thumb = GetThumbPosition();
  return m_thumb.HitTest(C2DPoint(point.x - thumb.x, point.y - thumb.y));
}

template <int N, class TState>
bool TGUISkinParamLinearMeterGraphics<N, TState>::IsTransparent() const {
  if (m_track.IsTransparent())
    return true;
  const C2DSize content = GetContentSize();
  const C2DSize track = m_track.GetSize();
  // Where the thumb reaches past the track, the track alone cannot cover the content, so the
  // background has to show.
  return content.width > track.width || content.height > track.height;
}

template <int N, class TState>
C2DRectangle TGUISkinParamLinearMeterGraphics<N, TState>::GetThumbRect() const {
  return C2DRectangle(GetThumbPosition(), m_thumb.GetMaxImageSize());
}

template <int N, class TState>
C2DRectangle TGUISkinParamLinearMeterGraphics<N, TState>::GetTrackRect() const {
  return C2DRectangle(GetTrackOffset(), m_track.GetSize());
}

// Cuts the area to the widget's bounds and sends nothing if no pixel is left.
template <int N, class TState>
void TGUISkinParamLinearMeterGraphics<N, TState>::Invalidate(C2DRectangle rectangle) const {
  rectangle = rectangle.GetIntersection(C2DRectangle(C2DPoint(), GetSize()));
  if (rectangle.size.width > 0 && rectangle.size.height > 0)
    GetInvalidateEvent().Notify(rectangle);
}

template <int N, class TState>
void TGUISkinParamLinearMeterGraphics<N, TState>::OnStateChanged() {
  const int index = GetStateIndex(m_state.GetValue());
  // Both drawers must already show the index; if one lags behind, both are set.
  if (index == m_track.GetStateIndex() && index == m_thumb.GetCurrentImage())
    return;
  m_track.SetStateIndex(index);
  m_thumb.SetCurrentImage(index);
  // The images of another state may be of other sizes: the thumb's
  // rectangle is that of the largest one.
  Invalidate(GetThumbRect());
  Invalidate(GetTrackRect());
}

template <int N, class TState>
void TGUISkinParamLinearMeterGraphics<N, TState>::OnValueChanged() {
  const float oldFill = m_track.GetFillPosition();
  // Taken before the new fill is set, because the thumb's position is read from the track drawer.
  const C2DRectangle oldThumb = GetThumbRect();
  const bool reversed = m_viewer.IsReverse();
  const bool reversalChanged = reversed != m_reversed;
  const float fill = static_cast<float>(m_viewer.GetPosition());
  // Compared in single precision, so a change too small for a float causes no repaint.
  if (fill == oldFill && !reversalChanged)
    return;
  m_track.SetFillPosition(fill);
  m_track.SetReversedFill(reversed);
  m_reversed = reversed;
  const C2DRectangle newThumb = GetThumbRect();
  C2DRectangle track;
  if (reversalChanged) {
    // The area between two fills covers a change of value, not a change of side, so a reversal
    // repaints the whole track.
    track = GetTrackRect();
  } else {
    track = m_track.GetFillChangeArea(oldFill, fill);
    // The drawer's area is in track coordinates and must be moved into the widget's.
    track.Offset(GetTrackOffset());
  }
  Invalidate(oldThumb);
  Invalidate(newThumb);
  Invalidate(track);
}

// The member bodies live in this source file, so a combination used elsewhere needs its own line
// here or it will not link.
template class TGUISkinParamLinearMeterGraphics<4, GUI::IWidgetBase::EWidgetState>;
template class TGUISkinParamLinearMeterGraphics<2, GUI::IWidgetBase::EWidgetState>;

}  // namespace Vexlo::DataModel::GUIWidgets

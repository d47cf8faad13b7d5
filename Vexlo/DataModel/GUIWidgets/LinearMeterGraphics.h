#pragma once
// The drawable of image sliders and linear meters: a track (filled up to the
// value with its selected image) and a thumb at the value, placed so that
// the thumb never leaves the drawable. The thumb's centre runs along the
// track's centre line from the track's start (after the margin before) to
// its end (before the margin after); its overhang at both ends is taken off
// the track's length.
//
// Horizontally "before" is the left end; vertically it is the bottom end and
// the value grows toward the top.
//
// A value change repaints the thumb at its old and its new place and the
// part of the track whose fill changed, never the whole drawable: meters
// move at every refresh.

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Value.h"
#include "Vexlo/DataModel/Controls/ParamViewer.h"
#include "Vexlo/DataModel/GUIWidgets/MultiBitmapLinearDrawer.h"
#include "Vexlo/Graphics/GraphicsBase.h"
#include "Vexlo/Graphics/ImageDrawers.h"

namespace Vexlo::DataModel::GUIWidgets {

// N images per catalog, chosen by a state value of type TState through
// GetStateIndex.
template <int N, class TState>
class TGUISkinParamLinearMeterGraphics : public Graphics::C2DGraphicsBase {
 public:
  using StateValue = Core::TIConstValue<TState>;
  static constexpr int kImageCount = N;

  // Neither is owned; both must outlive the graphics. The derived
  // constructor runs OnStateChanged, then OnValueChanged.
  TGUISkinParamLinearMeterGraphics(Controls::IParamViewer& viewer, const StateValue& state);
  ~TGUISkinParamLinearMeterGraphics() override;
  TGUISkinParamLinearMeterGraphics(const TGUISkinParamLinearMeterGraphics&) = delete;
  TGUISkinParamLinearMeterGraphics& operator=(const TGUISkinParamLinearMeterGraphics&) = delete;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override;
  // Negative sides are stored as 0; the track gets the length that the
  // thumb's overhang leaves.
  void SetSize(const Core::C2DSize& size) override;

  // The size that holds the track and the thumb at both ends.
  Core::C2DSize GetContentSize() const;
  // The track's and the thumb's top-left corners in the drawable.
  Core::C2DPoint GetTrackOffset() const;
  Core::C2DPoint GetThumbPosition() const;

  virtual int GetStateIndex(TState state) const = 0;
  void OnStateChanged();
  void OnValueChanged();

  // Each lays the track out again and repaints everything.
  void SetHorizontal(bool horizontal);
  void SetMarginBefore(int margin);
  void SetMarginAfter(int margin);
  // -1: the centre of the track drawer, or of the largest thumb image.
  void SetTrackCenter(int h, int v);
  void SetThumbCenter(int h, int v);
  bool IsHorizontal() const { return m_horizontal; }
  int GetMarginBefore() const { return m_marginBefore; }
  int GetMarginAfter() const { return m_marginAfter; }

  // The images go into their catalogs here (N entries each).
  CMultiBitmapLinearDrawer& GetTrackDrawer() { return m_track; }
  const CMultiBitmapLinearDrawer& GetTrackDrawer() const { return m_track; }
  Graphics::CMultiImageDrawer& GetThumbDrawer() { return m_thumb; }
  const Graphics::CMultiImageDrawer& GetThumbDrawer() const { return m_thumb; }
  // Both drawers to their images, then the drawable to its content size.
  void FitSizeToImages();

 private:
  struct CCentres {
    int tcx, tcy, ux, uy;
  };
  CCentres GetCentres() const;
  Core::C2DRectangle GetThumbRect() const;
  Core::C2DRectangle GetTrackRect() const;
  void LayoutTrack();
  void Relayout();
  void Invalidate(Core::C2DRectangle rectangle) const;

  int m_trackCenterH = -1;
  int m_trackCenterV = -1;
  int m_thumbCenterH = -1;
  int m_thumbCenterV = -1;
  CMultiBitmapLinearDrawer m_track;
  Graphics::CMultiImageDrawer m_thumb;
  Controls::IParamViewer& m_viewer;
  const StateValue& m_state;
  // Kept beside the drawer's own flags: the geometry reads them often.
  bool m_horizontal = false;
  int m_marginBefore = 0;
  int m_marginAfter = 0;
  bool m_reversed = false;
  Core::TCommand<TGUISkinParamLinearMeterGraphics> m_valueListener{this,
                                                                    &TGUISkinParamLinearMeterGraphics::OnValueChanged};
  Core::TCommand<TGUISkinParamLinearMeterGraphics> m_stateListener{this,
                                                                    &TGUISkinParamLinearMeterGraphics::OnStateChanged};
};

}  // namespace Vexlo::DataModel::GUIWidgets

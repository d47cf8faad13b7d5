#pragma once
// The track of a slider or a linear meter, drawn from two images per state:
// the track image, and the selected image for the part between the start of
// the track and the value. Both images cover the whole track; the drawer cuts
// each at the fill position and leaves margins at both ends that show the
// selected image once something is filled (the start) or all is (the end).
// A vertical track fills from the bottom up.

#include "Vexlo/Graphics/GraphicsBase.h"
#include "Vexlo/Graphics/ImageCatalog.h"

namespace Vexlo::DataModel::GUIWidgets {

class CMultiBitmapLinearDrawer : public Graphics::C2DGraphicsBase {
 public:
  CMultiBitmapLinearDrawer() = default;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
  // Against the image drawn at the point, threshold 0.2.
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override;

  // One image per state index; the owner fills them.
  Graphics::CDynamicImageCatalog& GetTrackImages() { return m_track; }
  Graphics::CDynamicImageCatalog& GetSelectedImages() { return m_selected; }

  // The part of the drawable that looks different at one fill position than
  // at the other (the pieces whose size or image changes); empty when
  // nothing does. Owners that move the fill often repaint only this.
  Core::C2DRectangle GetFillChangeArea(float from, float to) const;

  // Each stores a changed value and repaints the whole drawable.
  void SetFillPosition(float position);
  void SetStateIndex(int index);
  void SetReversedFill(bool reversed);
  void SetHorizontal(bool horizontal);
  void SetMarginBefore(int margin);
  void SetMarginAfter(int margin);
  float GetFillPosition() const { return m_fillPosition; }
  int GetStateIndex() const { return m_stateIndex; }

  // The largest width and height over both catalogs, taken separately.
  Core::C2DSize GetContentSize() const;
  void FitSizeToImages() { SetSize(GetContentSize()); }

 private:
  // One piece of the track: where it goes, where it comes from in its
  // image, and whether that is the selected image (before the reversal).
  struct CPiece {
    Core::C2DRectangle destination;
    Core::C2DPoint source;
    bool selected;
  };
  static constexpr int kPieceCount = 4;
  void GetPieces(CPiece (&pieces)[kPieceCount], float position) const;
  const Graphics::CDynamicImageCatalog& CatalogOf(const CPiece& piece) const;
  template <class T>
  void Store(T& field, T value);

  Graphics::CDynamicImageCatalog m_track;
  Graphics::CDynamicImageCatalog m_selected;
  float m_fillPosition = 0.0f;
  int m_stateIndex = 0;
  bool m_reversedFill = false;
  bool m_horizontal = false;
  int m_marginBefore = 0;
  int m_marginAfter = 0;
};

}  // namespace Vexlo::DataModel::GUIWidgets

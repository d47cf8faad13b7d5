#pragma once
// Drawables that show one of several images: a frame of a film strip (the
// positions of a knob, the states of a switch, stacked in one image) or one
// of several separate images (the states of a button). The owner fills the
// catalog and sets the strip's layout directly; that notifies nothing, and
// the owner invalidates when it needs to.

#include "Vexlo/Graphics/GraphicsBase.h"
#include "Vexlo/Graphics/ImageCatalog.h"

namespace Vexlo::Graphics {

class CMultiFilmStripDrawer : public C2DGraphicsBase {
public:
  CMultiFilmStripDrawer() = default;

  // One entry per strip.
  CDynamicImageCatalog& GetCatalog() { return m_catalog; }
  const CDynamicImageCatalog& GetCatalog() const { return m_catalog; }
  // Frames per strip; a count below 1 is taken as 1.
  void SetFrameCount(int count) { m_frameCount = count; }
  int GetFrameCount() const { return m_frameCount < 1 ? 1 : m_frameCount; }
  // Frames stacked top to bottom, or left to right.
  void SetVertical(bool vertical) { m_vertical = vertical; }
  bool IsVertical() const { return m_vertical; }

  // Moving to a strip that shows the same platform image needs no repaint.
  void SetCurrentStrip(int index);
  int GetCurrentStrip() const { return m_strip; }
  void SetCurrentFrame(int index);
  int GetCurrentFrame() const { return m_frame; }
  // The largest strip's width and height (each on its own), divided along
  // the strip by the frame count.
  void FitSizeToFrame();

  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) const override;
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override { return m_catalog.IsTransparent(m_strip); }

private:
  // Where the current frame starts in the current strip.
  Core::C2DPoint GetFrameOffset() const;

  CDynamicImageCatalog m_catalog;
  int m_frameCount = 1;
  bool m_vertical = true;
  int m_strip = 0;
  int m_frame = 0;
};

class CMultiImageDrawer : public C2DGraphicsBase {
public:
  CMultiImageDrawer() = default;

  CDynamicImageCatalog& GetCatalog() { return m_catalog; }
  const CDynamicImageCatalog& GetCatalog() const { return m_catalog; }
  void SetCurrentImage(int index);
  int GetCurrentImage() const { return m_image; }
  // The largest width and the largest height over all images, each on its
  // own; 0 x 0 without images.
  Core::C2DSize GetMaxImageSize() const;
  void FitSizeToImages() { SetSize(GetMaxImageSize()); }

  // The current image at the drawable's origin, only where it is repainted.
  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) const override;
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override { return m_catalog.IsTransparent(m_image); }

private:
  CDynamicImageCatalog m_catalog;
  int m_image = 0;
};

// The largest width and the largest height over the catalog's entries.
Core::C2DSize GetLargestImageSize(const CImageCatalog& catalog);

}  // namespace Vexlo::Graphics

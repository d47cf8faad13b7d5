#pragma once
// A drawable showing one image: at its origin, tiled over its rectangle, or
// stretched to it. A stretched image is scaled once into a cache bitmap and
// copied from there at every repaint, until the image or the size changes.

#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/GraphicsBase.h"
#include "Vexlo/Graphics/ImageCatalog.h"

namespace Vexlo::Graphics {

class CImageGraphics : public C2DGraphicsBase {
public:
  enum EDrawMode : int { kAtOrigin = 0, kTiled = 1, kStretched = 2 };

  // Starts on an empty image: it draws nothing, has the size 0 x 0 and is
  // transparent. hitTest off makes every hit test miss.
  explicit CImageGraphics(bool hitTest);

  // The drawable gets its own shares of the image and the mask. Neither
  // setter invalidates: the owner repaints when it needs to.
  void SetImage(const ISharedImage& image, const ISharedBitmap* mask);
  void SetAlphaImage(const ISharedImage& image, const ISharedBitmap* mask, int opacity);
  // Any other value draws at the origin.
  void SetDrawMode(int mode);
  int GetDrawMode() const { return m_mode; }
  Core::C2DSize GetImageSize() const { return m_catalog.GetImageSize(0); }
  void FitSizeToImage() { SetSize(GetImageSize()); }

  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) const override;
  // Through the mask (or the image's rectangle) with the threshold 0.2; in
  // tiled mode at the point's place within its tile; a stretched image
  // catches the mouse everywhere.
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override { return m_catalog.IsTransparent(0); }

private:
  void DrawTiled(IDrawSurface& surface, const Core::C2DRectangle& area) const;
  // Scales the image into the cache when the image or the size changed.
  void UpdateStretchCache() const;

  CImageCatalog m_catalog{1};
  int m_mode = kAtOrigin;
  mutable CDIBBitmap m_stretchCache{Core::C2DSize(), 32};
  mutable bool m_cacheStale = false;
  bool m_hitTest;
};

// Every image drawable tests hits with this mask luminance threshold.
constexpr float kImageHitThreshold = 0.2f;

}  // namespace Vexlo::Graphics

#pragma once

#include "Vexlo/Core/DynamicVector.h"
#include "Vexlo/Core/Geometry.h"
#include "Vexlo/Graphics/IBitmap.h"
#include "Vexlo/Graphics/IImage.h"

namespace Vexlo::Graphics {

class IDrawSurface;

// An image with an optional hit-test mask and a way of drawing it; it owns
// one share of each.
class CImageElement {
public:
  CImageElement(const ISharedImage& image, const ISharedBitmap* mask);
  CImageElement(const CImageElement&) = delete;
  CImageElement& operator=(const CImageElement&) = delete;
  virtual ~CImageElement();

  // The whole image at the position.
  virtual void Draw(IDrawSurface& surface, const Core::C2DPoint& position) const;
  // The part of the image inside source, from the part's own origin, at the
  // position.
  virtual void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                        const Core::C2DPoint& position) const;
  virtual bool IsTransparent() const = 0;

  const ISharedImage& GetImage() const { return *m_image; }
  const ISharedBitmap* GetMask() const { return m_mask; }

protected:
  virtual void Paint(IDrawSurface& surface, const Core::C2DPoint& source,
                     const Core::C2DPoint& position, const Core::C2DSize& size) const = 0;

private:
  ISharedImage* m_image;
  ISharedBitmap* m_mask;
};

class CNormalImageElement : public CImageElement {
public:
  using CImageElement::CImageElement;
  bool IsTransparent() const override { return false; }

protected:
  void Paint(IDrawSurface& surface, const Core::C2DPoint& source, const Core::C2DPoint& position,
             const Core::C2DSize& size) const override;
};

// Drawn with a constant opacity, 0..255.
class CAlphaImageElement : public CImageElement {
public:
  CAlphaImageElement(const ISharedImage& image, const ISharedBitmap* mask, int opacity)
      : CImageElement(image, mask), m_opacity(opacity) {}
  bool IsTransparent() const override { return true; }
  int GetOpacity() const { return m_opacity; }

protected:
  void Paint(IDrawSurface& surface, const Core::C2DPoint& source, const Core::C2DPoint& position,
             const Core::C2DSize& size) const override;

private:
  int m_opacity;
};

// Numbered image elements for the image drawables; it owns them. An index
// outside 0..count-1 is ignored and answered as an empty entry.
class CImageCatalog {
public:
  explicit CImageCatalog(int count);
  CImageCatalog(const CImageCatalog&) = delete;
  CImageCatalog& operator=(const CImageCatalog&) = delete;
  virtual ~CImageCatalog();

  // The entry gets new shares of the image and the mask; the caller keeps
  // its own.
  void SetImage(int index, const ISharedImage& image, const ISharedBitmap* mask);
  void SetAlphaImage(int index, const ISharedImage& image, const ISharedBitmap* mask, int opacity);
  void DrawImage(int index, IDrawSurface& surface, const Core::C2DRectangle& source,
                 const Core::C2DPoint& position) const;
  // With a mask, the mask pixel's luminance (R + 2G + B) / 4 over 255 must
  // exceed the threshold; without, the point must lie on the image.
  bool HitTest(int index, const Core::C2DPoint& point, const Core::C2DPoint& imagePosition,
               float threshold) const;
  bool IsTransparent(int index) const;
  Core::C2DSize GetImageSize(int index) const;
  // The entry's image without a new share; null for an empty entry.
  const ISharedImage* GetImage(int index) const;
  bool HaveSameImage(int a, int b) const;
  int GetCount() const { return m_elements.GetSize(); }

protected:
  const CImageElement* ElementAt(int index) const;
  void Replace(int index, CImageElement* element);

  Core::TDynamicVector<CImageElement*> m_elements;
};

class CDynamicImageCatalog : public CImageCatalog {
public:
  explicit CDynamicImageCatalog(int count = 0) : CImageCatalog(count) {}
  // Entries from the new count on are deleted; new entries are empty.
  void SetCount(int count);
};

}  // namespace Vexlo::Graphics

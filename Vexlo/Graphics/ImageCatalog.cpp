/*
 * Keeps a table of owned image elements and forwards drawing, hit tests and queries to the one at
 * an index. Drawing goes through DrawPart, which clips the source to the image, to the Paint of
 * the element's class, which draws with or without an opacity. The mask takes part in hit tests
 * only. An empty slot is a null pointer, which the lookups check for.
 */
#include "Vexlo/Graphics/ImageCatalog.h"

#include "Vexlo/Graphics/IDrawSurface.h"
#include "Vexlo/Graphics/ImagePixels.h"

namespace Vexlo::Graphics {

CImageElement::CImageElement(const ISharedImage& image, const ISharedBitmap* mask)
    : m_image(image.Share()), m_mask(mask != nullptr ? mask->Share() : nullptr) {}

CImageElement::~CImageElement() {
  delete m_image;
  delete m_mask;
}

void CImageElement::Draw(IDrawSurface& surface, const Core::C2DPoint& position) const {
  Paint(surface, Core::C2DPoint(), position, m_image->GetSize());
}

void CImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                             const Core::C2DPoint& position) const {
  // Clipping moves the source origin but not the position: a source from x = -5, 20 wide, on an
  // image 10 wide draws columns 0..9 starting at the position itself.
  const Core::C2DRectangle part =
      source.GetIntersection(Core::C2DRectangle(Core::C2DPoint(), m_image->GetSize()));
  Paint(surface, part.origin, position, part.size);
}

void CNormalImageElement::Paint(IDrawSurface& surface, const Core::C2DPoint& source,
                                const Core::C2DPoint& position, const Core::C2DSize& size) const {
  surface.DrawImage(GetImage(), source, position, size);
}

void CAlphaImageElement::Paint(IDrawSurface& surface, const Core::C2DPoint& source,
                               const Core::C2DPoint& position, const Core::C2DSize& size) const {
  surface.DrawImage(GetImage(), source, position, size, m_opacity);
}

CImageCatalog::CImageCatalog(int count) : m_elements(count) {
  for (int i = 0; i < GetCount(); ++i)
    m_elements[i] = nullptr;
}

CImageCatalog::~CImageCatalog() {
  for (int i = 0; i < GetCount(); ++i)
    delete m_elements[i];
}

const CImageElement* CImageCatalog::ElementAt(int index) const {
  return index >= 0 && index < GetCount() ? m_elements[index] : nullptr;
}

// Callers check the index first; deleting a null entry does nothing.
void CImageCatalog::Replace(int index, CImageElement* element) {
  delete m_elements[index];
  m_elements[index] = element;
}

void CImageCatalog::SetImage(int index, const ISharedImage& image, const ISharedBitmap* mask) {
  // The new element takes its shares before Replace deletes the old one, so the arguments may come
  // from this same entry.
  if (index >= 0 && index < GetCount())
    Replace(index, new CNormalImageElement(image, mask));
}

void CImageCatalog::SetAlphaImage(int index, const ISharedImage& image, const ISharedBitmap* mask,
                                  int opacity) {
  if (index >= 0 && index < GetCount())
    Replace(index, new CAlphaImageElement(image, mask, opacity));
}

void CImageCatalog::DrawImage(int index, IDrawSurface& surface, const Core::C2DRectangle& source,
                              const Core::C2DPoint& position) const {
  if (const CImageElement* element = ElementAt(index))
    element->DrawPart(surface, source, position);
}

bool CImageCatalog::HitTest(int index, const Core::C2DPoint& point,
                            const Core::C2DPoint& imagePosition, float threshold) const {
  const CImageElement* element = ElementAt(index);
  if (element == nullptr)
    return false;
  const Core::C2DPoint local(point.x - imagePosition.x, point.y - imagePosition.y);
  if (const ISharedBitmap* mask = element->GetMask()) {
    if (!Core::C2DRectangle(Core::C2DPoint(), mask->GetSize()).Contains(local))
      return false;
    const uint32_t pixel = GetMaskPixel(*mask, local);
    // Green counts twice, so the sum is divided by 4: pure green gives 510 / 4 = 127, about 0.498,
    // which passes a threshold of 0.4 but not 0.5.
    const int luminance =
        (static_cast<int>(pixel & 0xff) + 2 * static_cast<int>(pixel >> 8 & 0xff) +
         static_cast<int>(pixel >> 16 & 0xff)) /
        4;
    return static_cast<float>(luminance) * (1.0f / 255.0f) > threshold;
  }
  return Core::C2DRectangle(Core::C2DPoint(), element->GetImage().GetSize()).Contains(local);
}

bool CImageCatalog::IsTransparent(int index) const {
  const CImageElement* element = ElementAt(index);
  // An empty entry paints nothing, so what lies behind has to be drawn.
  return element == nullptr || element->IsTransparent();
}

Core::C2DSize CImageCatalog::GetImageSize(int index) const {
  const CImageElement* element = ElementAt(index);
  return element != nullptr ? element->GetImage().GetSize() : Core::C2DSize();
}

const ISharedImage* CImageCatalog::GetImage(int index) const {
  const CImageElement* element = ElementAt(index);
  return element != nullptr ? &element->GetImage() : nullptr;
}

bool CImageCatalog::HaveSameImage(int a, int b) const {
  const CImageElement* first = ElementAt(a);
  const CImageElement* second = ElementAt(b);
  // Native images are compared because every entry holds a share object of its own; two empty
  // entries do not match.
  return first != nullptr && second != nullptr &&
         first->GetImage().GetNativeImage() == second->GetImage().GetNativeImage();
}

void CDynamicImageCatalog::SetCount(int count) {
  if (count < 0)
    count = 0;
  const int old = GetCount();
  // The entries are raw pointers, so those cut off are deleted while still reachable: going from 5
  // to 2 deletes 2, 3 and 4.
  for (int i = count; i < old; ++i)
    delete m_elements[i];
  m_elements.SetSize(count, true);
  // New slots must be null, since lookups and the destructor take any other value for an element.
  for (int i = old; i < count; ++i)
    m_elements[i] = nullptr;
}

}  // namespace Vexlo::Graphics

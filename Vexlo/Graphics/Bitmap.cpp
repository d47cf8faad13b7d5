/*
 * Gives bitmap objects access to a native drawing context that they reach through a
 * reference-counted record. Size, depth and pixels are read from the context on demand. Sharing a
 * bitmap or making an image adds a reference to the record, while setting another context drops
 * one and starts a new record, so other holders keep the old pixels. An adapter's record is made
 * with false, since its context belongs to someone else.
 */
#include "Vexlo/Graphics/Bitmap.h"

#include <cstring>

#include "Vexlo/Graphics/BitmapContext.h"
#include "Vexlo/Graphics/BitmapSurface.h"
#include "Vexlo/Graphics/Image.h"
#include "Vexlo/Graphics/PixelAccess.h"

namespace Vexlo::Graphics {

CBitmap::CBitmap(NativeContext context) : m_record(new CSharedBitmapRecord(context)) {}

CBitmap::~CBitmap() { CSharedBitmapRecord::DropReference(m_record); }

Core::C2DSize CBitmap::GetSize() const { return GetBitmapContextSize(GetNativeContext()); }

int CBitmap::GetBitsPerPixel() const { return GetBitmapContextBitsPerPixel(GetNativeContext()); }

uint8_t* CBitmap::GetData() { return GetContextBitmapData(GetNativeContext()); }

const uint8_t* CBitmap::GetData() const { return GetContextBitmapData(GetNativeContext()); }

IDrawSurface* CBitmap::GetDrawSurface() {
  NativeContext context = GetNativeContext();
  if (context == nullptr)
    return nullptr;
  // The surface gets a reference of its own, so it does not depend on this bitmap keeping the
  // context.
  return CreateBitmapSurface(Retain(context));
}

void CBitmap::Clear() {
  NativeContext context = GetNativeContext();
  uint8_t* data = GetContextBitmapData(context);
  const int bits = GetBitsPerPixel();
  if (data == nullptr || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return;
  // Clears whole rows, padding included: a 10 by 4 bitmap at 32 bits has 40 bytes a row, so 160
  // bytes are zeroed.
  const size_t rowBytes = static_cast<size_t>(GetContextBitmapRowBytes(context));
  std::memset(data, 0, rowBytes * static_cast<size_t>(GetSize().height));
  MarkContextBitmapDirty(context);
}

IImage* CBitmap::CreateImage() const {
  NativeImage image = CreateSharedBitmapImage(m_record);
  if (image == nullptr)
    return nullptr;
  return new CSharedImage(image);
}

namespace {

// Pixel access on a cairo surface: cairo is told of every write.
template <class L>
class TContextPixelAccess : public TDIBPixelAccess<L> {
public:
  TContextPixelAccess(NativeContext context, uint8_t* data, int width, int height, int stride)
      : TDIBPixelAccess<L>(data, width, height, stride), m_context(context) {}
  void SetPixel(const Core::C2DPoint& point, const CColor& color) override {
    TDIBPixelAccess<L>::SetPixel(point, color);
    MarkContextBitmapDirty(m_context);
  }

private:
  // Borrowed, like the pixel pointer: the bitmap must keep its context for as long as the accessor
  // is used.
  NativeContext m_context;
};

}  // namespace

IRGBPixelAccess* CBitmap::CreatePixelAccess() const {
  NativeContext context = GetNativeContext();
  uint8_t* data = GetContextBitmapData(context);
  if (data == nullptr)
    return nullptr;
  const Core::C2DSize size = GetSize();
  const int rowBytes = GetContextBitmapRowBytes(context);
  // The stride is counted in the iterator's own units, hence the divisions: 400 row bytes at 32
  // bits are 100 pixels. Only the 32-bit case writes into cairo's memory and has to report it; 8
  // and 16 bits write to a separate buffer that is uploaded later.
  switch (GetBitsPerPixel()) {
  case 8:
    return new TDIBPixelAccess<CDIB8MonoIterator>(data, size.width, size.height, rowBytes);
  case 16:
    return new TDIBPixelAccess<CDIB16BGRIterator>(data, size.width, size.height, rowBytes / 2);
  case 24:
    return new TDIBPixelAccess<CDIB24BGRIterator>(data, size.width, size.height, rowBytes);
  case 32:
    return new TContextPixelAccess<CDIB32BGRIterator>(context, data, size.width, size.height,
                                                      rowBytes / 4);
  default:
    return nullptr;
  }
}

void CBitmap::SetContext(NativeContext context) {
  CSharedBitmapRecord::DropReference(m_record);
  m_record = new CSharedBitmapRecord(context);
}

void CBitmap::Resize(const Core::C2DSize& size) {
  if (size.width > 0 && size.height > 0 && size.IsEqualTo(GetSize()))
    return;  // same size: the pixels stay
  // The depth is read while the old context is still in place, because SetContext drops it.
  if (size.width > 0 && size.height > 0)
    SetContext(CreateBitmapContext(size, GetBitsPerPixel()));
  else
    SetContext(nullptr);
}

ISharedBitmap* CSharedBitmap::Share() const {
  // The new object adopts the record without counting itself, yet drops a reference when
  // destroyed, so the reference is added here.
  m_record->AddReference();
  return new CSharedBitmap(m_record);
}

CDIBBitmap::CDIBBitmap(const Core::C2DSize& size, int depth) : m_depth(depth) {
  SetContext(CreateBitmapContext(size, depth));
}

int CDIBBitmap::GetBitsPerPixel() const {
  if (GetNativeContext() == nullptr)
    return m_depth;
  // Remembers the context's depth for when the context is gone: a bitmap asked for with 24 answers
  // 32 once it has a context, and still 32 after being resized to nothing.
  m_depth = CBitmap::GetBitsPerPixel();
  return m_depth;
}

CBitmapAdapter::CBitmapAdapter(NativeContext context)
    : CBitmap(new CSharedBitmapRecord(context, false)) {}

// Empties the record before the base class drops it, so nobody still holding the record reaches a
// context whose owner may free it.
CBitmapAdapter::~CBitmapAdapter() { ReleaseContext(); }

void CBitmapAdapter::SetContext(NativeContext context) {
  CSharedBitmapRecord::DropReference(m_record);
  m_record = new CSharedBitmapRecord(context, false);
}

NativeContext CBitmapAdapter::ReleaseContext() { return m_record->Exchange(nullptr); }

void DropBitmapReference(void* record) {
  CSharedBitmapRecord::DropReference(static_cast<CSharedBitmapRecord*>(record));
}

NativeImage CreateSharedBitmapImage(CSharedBitmapRecord* record) {
  NativeImage image =
      CreateImageFromBitmapContext(record->GetObject(), false, DropBitmapReference, record);
  // Added only on success: a failed creation has not run the callback, so no reference would be
  // dropped to match.
  if (image != nullptr)
    record->AddReference();
  return image;
}

}  // namespace Vexlo::Graphics

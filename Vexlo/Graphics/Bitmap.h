#pragma once

#include "Vexlo/Graphics/IBitmap.h"
#include "Vexlo/Graphics/SharedRecord.h"

namespace Vexlo::Graphics {

// One pixel buffer's context, shared by every bitmap object viewing it and
// every image made from it.
using CSharedBitmapRecord = TSharedRecord<NativeContext>;

class CBitmap : public virtual IBitmap {
public:
  // Takes over the caller's reference to the context (null allowed).
  explicit CBitmap(NativeContext context = nullptr);
  ~CBitmap() override;

  NativeContext GetNativeContext() const override { return m_record->GetObject(); }
  Core::C2DSize GetSize() const override;
  int GetBitsPerPixel() const override;
  uint8_t* GetData() override;
  const uint8_t* GetData() const override;
  IDrawSurface* GetDrawSurface() override;
  void Clear() override;
  IImage* CreateImage() const override;
  IRGBPixelAccess* CreatePixelAccess() const override;

  // Starts a fresh record on the context, taken over; bitmaps that shared
  // the old record keep the old pixels.
  virtual void SetContext(NativeContext context);

  // A new zero-filled buffer of the same depth when the size changes to a
  // positive one; the same size keeps the pixels; an empty size leaves the
  // bitmap without a context.
  void Resize(const Core::C2DSize& size);

protected:
  explicit CBitmap(CSharedBitmapRecord* record) : m_record(record) {}
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;

  CSharedBitmapRecord* m_record;
};

class CSharedBitmap : public CBitmap, public ISharedBitmap {
public:
  explicit CSharedBitmap(NativeContext context = nullptr) : CBitmap(context) {}

  ISharedBitmap* Share() const override;
  int GetReferenceCount() const override { return m_record->GetCount(); }

protected:
  explicit CSharedBitmap(CSharedBitmapRecord* record) : CBitmap(record) {}
};

// A bitmap with its own zero-filled pixels: depths 1 and 8 (grey), 16, 24 and
// 32 (24 gives the 32-bit premultiplied format).
class CDIBBitmap : public CSharedBitmap {
public:
  CDIBBitmap(const Core::C2DSize& size, int depth);

  // The context's bits per pixel, or the requested depth without a context.
  int GetBitsPerPixel() const override;

private:
  mutable int m_depth;
};

// A bitmap view of a context that someone else (a drawing surface) owns; it
// never releases that context.
class CBitmapAdapter : public CBitmap {
public:
  explicit CBitmapAdapter(NativeContext context);
  ~CBitmapAdapter() override;

  void SetContext(NativeContext context) override;
  // Forgets the context without releasing it; answers it.
  NativeContext ReleaseContext();
};

// The image of a record's pixels; it holds a reference to the record until
// the platform frees it.
NativeImage CreateSharedBitmapImage(CSharedBitmapRecord* record);
// The release callback of such images: drops one reference of the record.
void DropBitmapReference(void* record);

}  // namespace Vexlo::Graphics

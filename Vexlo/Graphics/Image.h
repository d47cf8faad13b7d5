#pragma once

#include "Vexlo/Graphics/IImage.h"
#include "Vexlo/Graphics/SharedRecord.h"

namespace Vexlo::Graphics {

using CSharedImageRecord = TSharedRecord<NativeImage>;

// An image object on a shared record; the record's last holder releases the
// platform image.
class CImage : public virtual IImage {
public:
  NativeImage GetNativeImage() const override { return m_record->GetObject(); }
  Core::C2DSize GetSize() const override;
  int GetBitsPerPixel() const override;
  ~CImage() override;

protected:
  explicit CImage(CSharedImageRecord* record) : m_record(record) {}
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  CSharedImageRecord* m_record;
};

class CSharedImage : public CImage, public ISharedImage {
public:
  // Takes over the caller's reference to the image (null allowed).
  explicit CSharedImage(NativeImage image);

  ISharedImage* Share() const override;
  int GetReferenceCount() const override { return m_record->GetCount(); }
  // The record's event, notified on every share and unshare.
  Core::CEventProvider& GetChangedEvent() const { return m_record->GetChangedEvent(); }

private:
  explicit CSharedImage(CSharedImageRecord* record) : CImage(record) {}
};

}  // namespace Vexlo::Graphics

/*
 * Ties each image object to one reference on a shared record, which its destructor drops.
 */
#include "Vexlo/Graphics/Image.h"

#include "Vexlo/Graphics/ImagePlatform.h"

namespace Vexlo::Graphics {

Core::C2DSize CImage::GetSize() const { return GetImageSize(GetNativeImage()); }

int CImage::GetBitsPerPixel() const { return GetImageBitsPerPixel(GetNativeImage()); }

CImage::~CImage() { CSharedImageRecord::DropReference(m_record); }

CSharedImage::CSharedImage(NativeImage image) : CImage(new CSharedImageRecord(image)) {}

ISharedImage* CSharedImage::Share() const {
  // The private constructor adds no reference, so it is taken here first.
  m_record->AddReference();
  return new CSharedImage(m_record);
}

}  // namespace Vexlo::Graphics

/*
 * Caches the bitmap's pixel pointer, row stride and size at construction, so the bitmap must not
 * be resized while the object lives; the destructor marks the context dirty only if there were
 * pixels.
 */
#include "Vexlo/DataModel/GUIWidgets/ColorPixels.h"

#include "Vexlo/Graphics/BitmapContext.h"

namespace Vexlo::DataModel::GUIWidgets {

CColorPixels::CColorPixels(Graphics::CDIBBitmap& bitmap)
    : m_bitmap(bitmap),
      m_data(bitmap.GetData()),
      m_rowBytes(bitmap.GetNativeContext() != nullptr ? Graphics::GetContextBitmapRowBytes(bitmap.GetNativeContext())
                                                      : 0),
      m_width(bitmap.GetSize().width),
      m_height(bitmap.GetSize().height) {}

CColorPixels::~CColorPixels() {
  if (m_data != nullptr)
    Graphics::MarkContextBitmapDirty(m_bitmap.GetNativeContext());
}

}  // namespace Vexlo::DataModel::GUIWidgets

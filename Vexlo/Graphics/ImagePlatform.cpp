/*
 * Cuts rectangles out of cairo surfaces and answers how large and how deep a surface is.
 * GetSubImage attaches a CViewInfo to each view it makes, and both queries look for that record
 * before asking cairo. A view can therefore be cut again, with the origin counted from its own
 * corner. A surface that is neither a view nor an image surface measures 0 x 0, so no part of it
 * can be taken.
 */
#include "Vexlo/Graphics/ImagePlatform.h"

#include <algorithm>

namespace Vexlo::Graphics {

namespace {

// cairo cannot tell the extent of a view; the view carries it.
struct CViewInfo {
  Core::C2DSize size;
  int bitsPerPixel;
};

// cairo tells user data apart by the address of the key, so its contents do not matter.
const cairo_user_data_key_t kViewKey{};

void DeleteViewInfo(void* info) { delete static_cast<CViewInfo*>(info); }

// Bits a pixel takes in memory: RGB24 counts 32 because cairo keeps an unused byte in each pixel.
int FormatBits(cairo_format_t format) {
  switch (format) {
  case CAIRO_FORMAT_ARGB32:
  case CAIRO_FORMAT_RGB24:
  case CAIRO_FORMAT_RGB30:
    return 32;
  case CAIRO_FORMAT_RGB16_565:
    return 16;
  case CAIRO_FORMAT_A8:
    return 8;
  case CAIRO_FORMAT_A1:
    return 1;
  default:
    return 0;
  }
}

}  // namespace

Core::C2DSize GetImageSize(NativeImage image) {
  if (image == nullptr || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
    return {};
  if (auto* view = static_cast<CViewInfo*>(cairo_surface_get_user_data(image, &kViewKey)))
    return view->size;
  // A view reports the type of what it views, so views are told apart first.
  if (cairo_surface_get_type(image) == CAIRO_SURFACE_TYPE_IMAGE)
    return {cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
  return {};
}

int GetImageBitsPerPixel(NativeImage image) {
  if (image == nullptr || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
    return 0;
  if (auto* view = static_cast<CViewInfo*>(cairo_surface_get_user_data(image, &kViewKey)))
    return view->bitsPerPixel;
  if (cairo_surface_get_type(image) == CAIRO_SURFACE_TYPE_IMAGE)
    return FormatBits(cairo_image_surface_get_format(image));
  return 0;
}

NativeImage GetSubImage(NativeImage image, const Core::C2DPoint& origin, const Core::C2DSize& size) {
  if (image == nullptr || size.width <= 0 || size.height <= 0)
    return nullptr;
  const Core::C2DSize whole = GetImageSize(image);
  if (origin.x == 0 && origin.y == 0 && size.IsEqualTo(whole))
    return cairo_surface_reference(image);
  // On a 100 x 50 image, origin (80, 40) with size 40 x 40 is cut to 20 x 10.
  const Core::C2DRectangle part =
      Core::C2DRectangle(origin, size).GetIntersection(Core::C2DRectangle(Core::C2DPoint(), whole));
  if (part.size.width <= 0 || part.size.height <= 0)
    return nullptr;
  cairo_surface_t* view = cairo_surface_create_for_rectangle(
      image, part.origin.x, part.origin.y, part.size.width, part.size.height);
  auto* info = new CViewInfo{part.size, GetImageBitsPerPixel(image)};
  if (cairo_surface_status(view) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(view, &kViewKey, info, DeleteViewInfo) != CAIRO_STATUS_SUCCESS) {
    // cairo owns the record only once it is attached; after either failure it is still ours to
    // delete.
    delete info;
    cairo_surface_destroy(view);
    return nullptr;
  }
  return view;
}

}  // namespace Vexlo::Graphics

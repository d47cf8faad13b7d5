#pragma once
// Loads each image file once per process and hands out shares of what it
// decoded: images for drawing, images merged with a separate mask image,
// grey bitmaps used as hit-test masks, and an image's alpha channel as such
// a mask. A skin names the same files many times (every knob of a row,
// every state of every button); after the first request each is a hash
// look-up and a reference increment.
//
// Paths are UTF-8 and enter the keys exactly as given. A failed load is
// remembered as a null entry, so that a missing or broken file is tried
// once until Clear (true). GUI thread only: there is no lock.

#include <boost/unordered_map.hpp>

#include "Vexlo/CoreUtilities/CharEquals.h"
#include "Vexlo/Graphics/IBitmap.h"
#include "Vexlo/Graphics/IImage.h"
#include "Vexlo/Graphics/PlatformTypes.h"

namespace Vexlo::Graphics {

// Decodes an image file into a platform image owned by the caller (null on
// failure) and tells whether any pixel is not opaque; LoadImageFile by
// default.
using ImageFileLoader = NativeImage (*)(const char* path, bool* hasAlpha);

class CGraphicResourcesManager {
public:
  explicit CGraphicResourcesManager(ImageFileLoader loader = nullptr);
  CGraphicResourcesManager(const CGraphicResourcesManager&) = delete;
  CGraphicResourcesManager& operator=(const CGraphicResourcesManager&) = delete;
  // Gives back every share the cache still holds.
  virtual ~CGraphicResourcesManager();

  // Each getter answers a new share owned by the caller, or null (also for
  // a null or empty file name); the cache keeps a share of its own.
  ISharedImage* GetImage(const char* file, bool* hasAlpha = nullptr);
  // The file with the mask file's luminance as its alpha (has-alpha true);
  // without a mask file, or when the mask cannot be read, the plain image.
  ISharedImage* GetMaskedImage(const char* file, const char* maskFile, bool* hasAlpha = nullptr);
  // The file as an 8-bit grey bitmap.
  ISharedBitmap* GetBitmap(const char* file);
  // The file's alpha channel as an 8-bit grey bitmap; null for a file
  // without transparent pixels.
  ISharedBitmap* GetAlphaBitmap(const char* file);

  // all: drops every entry, failures included. Otherwise drops only the
  // entries that nothing but the cache holds, and keeps the failures.
  void Clear(bool all);

  int GetImageEntryCount() const { return static_cast<int>(m_images.size()); }
  int GetBitmapEntryCount() const { return static_cast<int>(m_bitmaps.size()); }
  bool HasImageEntry(const char* key) const { return m_images.count(key) != 0; }
  bool HasBitmapEntry(const char* key) const { return m_bitmaps.count(key) != 0; }

private:
  struct CImageEntry {
    ISharedImage* image;  // the cache's share, or null for a failed load
    bool hasAlpha;
  };
  // Keys are new[] copies owned by the map.
  template <class V>
  using TMap = boost::unordered_map<const char*, V, CoreUtilities::CCharHash,
                                    CoreUtilities::CCharEquals>;

  // Stores the key with its own share of the image (or null).
  void InsertImage(const char* key, const ISharedImage* image, bool hasAlpha);
  void InsertBitmap(const char* key, const ISharedBitmap* bitmap);

  ImageFileLoader m_loader;
  TMap<CImageEntry> m_images;
  TMap<ISharedBitmap*> m_bitmaps;
};

}  // namespace Vexlo::Graphics

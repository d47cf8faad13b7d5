/*
 * Serves images and bitmaps from two maps keyed by file name. A getter looks its key up first; on
 * a miss it loads or derives the object, stores a share for the cache and returns another to the
 * caller. Masked images and both kinds of bitmap are built on GetImage, so their source files are
 * cached as well. Clear walks the maps and gives the cache's shares back.
 */
#include "Vexlo/Graphics/GraphicResourcesManager.h"

#include <cstring>
#include <memory>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/Image.h"
#include "Vexlo/Graphics/ImageFile.h"
#include "Vexlo/Graphics/ImagePixels.h"

namespace Vexlo::Graphics {

namespace {

bool IsEmptyName(const char* name) { return name == nullptr || name[0] == 0; }

char* CopyKey(const char* key) {
  const size_t size = std::strlen(key) + 1;
  char* copy = new char[size];
  std::memcpy(copy, key, size);
  return copy;
}

template <class T>
T* ShareOf(const T* shared) {
  return shared != nullptr ? shared->Share() : nullptr;
}

// Erases the entries that drop says to drop, freeing their keys.
template <class Map, class Drop>
void EraseIf(Map& map, Drop drop) {
  for (auto it = map.begin(); it != map.end();) {
    if (!drop(it->second)) {
      ++it;
      continue;
    }
    // The key is taken out before the erase and freed after it, so the map never holds a pointer
    // to freed memory.
    const char* key = it->first;
    it = map.erase(it);
    delete[] key;
  }
}

}  // namespace

CGraphicResourcesManager::CGraphicResourcesManager(ImageFileLoader loader)
    : m_loader(loader != nullptr ? loader : &LoadImageFile) {
  m_images.max_load_factor(1.0f);
  m_bitmaps.max_load_factor(1.0f);
}

CGraphicResourcesManager::~CGraphicResourcesManager() { Clear(true); }

// An existing entry wins, and the test comes before CopyKey so that no copied key is left without
// an owner. The cache takes a share of its own; the caller's stays with the caller.
void CGraphicResourcesManager::InsertImage(const char* key, const ISharedImage* image,
                                           bool hasAlpha) {
  if (m_images.count(key) != 0)
    return;
  m_images.emplace(CopyKey(key), CImageEntry{ShareOf(image), hasAlpha});
}

void CGraphicResourcesManager::InsertBitmap(const char* key, const ISharedBitmap* bitmap) {
  if (m_bitmaps.count(key) != 0)
    return;
  m_bitmaps.emplace(CopyKey(key), ShareOf(bitmap));
}

ISharedImage* CGraphicResourcesManager::GetImage(const char* file, bool* hasAlpha) {
  if (hasAlpha != nullptr)
    *hasAlpha = false;
  if (IsEmptyName(file))
    return nullptr;
  // A remembered failure is found here too: its image is null, so null is returned without calling
  // the loader again.
  auto found = m_images.find(file);
  if (found != m_images.end()) {
    if (hasAlpha != nullptr)
      *hasAlpha = found->second.hasAlpha;
    return ShareOf(found->second.image);
  }
  bool alpha = false;
  NativeImage native = m_loader(file, &alpha);
  ISharedImage* image = native != nullptr ? new CSharedImage(native) : nullptr;
  InsertImage(file, image, alpha);
  if (hasAlpha != nullptr)
    *hasAlpha = alpha;
  return image;
}

ISharedImage* CGraphicResourcesManager::GetMaskedImage(const char* file, const char* maskFile,
                                                       bool* hasAlpha) {
  if (IsEmptyName(maskFile))
    return GetImage(file, hasAlpha);
  if (hasAlpha != nullptr)
    *hasAlpha = false;
  if (IsEmptyName(file))
    return nullptr;
  // The joined key keeps the merged image apart from the plain one: a.png with m.png is stored as
  // a.png<+>m.png.
  Core::CCharString key(file);
  key.AppendText("<+>");
  key.AppendText(maskFile);
  auto found = m_images.find(key.GetString());
  if (found != m_images.end()) {
    if (hasAlpha != nullptr)
      *hasAlpha = found->second.hasAlpha;
    return ShareOf(found->second.image);
  }
  bool imageAlpha = false;
  // Holds the caller's share from GetImage and gives it back on return, unless it is released to
  // the caller below. The cache's own share is unaffected.
  std::unique_ptr<ISharedImage> image(GetImage(file, &imageAlpha));
  if (image == nullptr) {
    InsertImage(key.GetString(), nullptr, false);
    return nullptr;
  }
  std::unique_ptr<ISharedImage> mask(GetImage(maskFile));
  if (mask == nullptr) {
    // The mask is optional in effect: the plain image, and nothing kept
    // under the combined name, so that a mask added later is found.
    if (hasAlpha != nullptr)
      *hasAlpha = imageAlpha;
    return image.release();
  }
  ISharedImage* merged = CombineImageWithMask(*image, *mask);
  // A failed merge is stored as null without alpha, so later requests return null without merging
  // again.
  InsertImage(key.GetString(), merged, merged != nullptr);
  if (hasAlpha != nullptr)
    *hasAlpha = merged != nullptr;
  return merged;
}

ISharedBitmap* CGraphicResourcesManager::GetBitmap(const char* file) {
  if (IsEmptyName(file))
    return nullptr;
  auto found = m_bitmaps.find(file);
  if (found != m_bitmaps.end())
    return ShareOf(found->second);
  // A failed load adds no bitmap entry; the failure is already remembered among the images.
  std::unique_ptr<ISharedImage> image(GetImage(file));
  if (image == nullptr)
    return nullptr;
  // Drawn into grey pixels, so that the grey level is the surface's own
  // conversion of the colours.
  auto* bitmap = new CDIBBitmap(image->GetSize(), 1);
  DrawImageToBitmap(*image, *bitmap, Core::C2DPoint());
  InsertBitmap(file, bitmap);
  return bitmap;
}

ISharedBitmap* CGraphicResourcesManager::GetAlphaBitmap(const char* file) {
  if (IsEmptyName(file))
    return nullptr;
  Core::CCharString key(file);
  // The suffix lets the alpha mask and the grey bitmap of one file live side by side in the same
  // map.
  key.AppendText(":alpha");
  auto found = m_bitmaps.find(key.GetString());
  if (found != m_bitmaps.end())
    return ShareOf(found->second);
  bool hasAlpha = false;
  std::unique_ptr<ISharedImage> image(GetImage(file, &hasAlpha));
  // Nothing is stored for an opaque file, so each request comes back here, but GetImage then
  // answers from its cache.
  if (image == nullptr || !hasAlpha)
    return nullptr;
  ISharedBitmap* bitmap = MakeAlphaBitmap(*image);
  InsertBitmap(key.GetString(), bitmap);
  return bitmap;
}

void CGraphicResourcesManager::Clear(bool all) {
  if (all) {
    EraseIf(m_bitmaps, [](ISharedBitmap*& bitmap) {
      delete bitmap;
      return true;
    });
    EraseIf(m_images, [](CImageEntry& entry) {
      delete entry.image;
      return true;
    });
    return;
  }
  EraseIf(m_bitmaps, [](ISharedBitmap*& bitmap) {
    // A count of 1 means that only the cache's share is left. Null entries stay, which keeps
    // failed files from being tried again.
    if (bitmap == nullptr || bitmap->GetReferenceCount() != 1)
      return false;
    delete bitmap;
    return true;
  });
  EraseIf(m_images, [](CImageEntry& entry) {
    if (entry.image == nullptr || entry.image->GetReferenceCount() != 1)
      return false;
    delete entry.image;
    return true;
  });
}

}  // namespace Vexlo::Graphics

/*
 * Checks the cache that loads image files once and hands out counted shares of the result. The
 * cache gets its loader as a function pointer, and the one given here counts each decode, so a
 * test can tell a cached answer from a fresh load. Images and grey bitmaps are kept in separate
 * maps under text keys built from the paths. Failures are remembered too, until a full clear. Each
 * test starts with its own folder, its own cache and a count of zero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <sys/stat.h>

#include "Graphics/GraphicsTestSupport.h"
#include "Graphics/PNGTestFiles.h"
#include "TestSupport/TempFolder.h"
#include "Vexlo/Graphics/GraphicResourcesManager.h"
#include "Vexlo/Graphics/ImageFile.h"

using namespace Vexlo::Graphics;
using namespace GraphicsTesting;

namespace {

// Every decode the cache asks for passes here.
int g_decodes = 0;
// Counts before loading, so a decode that fails is counted as well.
NativeImage CountingLoader(const char* path, bool* hasAlpha) {
  ++g_decodes;
  return LoadImageFile(path, hasAlpha);
}

// A folder of small files: an opaque 2 x 2 RGB image (red, green / blue,
// white), a translucent RGBA one, a grey mask (white left column, black
// right), a corrupt PNG and a folder.
class GraphicResourcesTest : public testing::Test {
protected:
  void SetUp() override {
    g_decodes = 0;
    CPNGSpec rgb;
    rgb.width = rgb.height = 2;
    rgb.colorType = PNG_COLOR_TYPE_RGB;
    rgb.rows = {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 255, 255, 255}};
    // A fatal failure in SetUp keeps the test body from running, so no test works on files that
    // weren't written.
    ASSERT_TRUE(WritePNG(opaque, rgb));
    CPNGSpec rgba;
    rgba.width = rgba.height = 2;
    rgba.rows = {{10, 20, 30, 255, 10, 20, 30, 0}, {10, 20, 30, 128, 10, 20, 30, 255}};
    ASSERT_TRUE(WritePNG(translucent, rgba));
    CPNGSpec grey;
    grey.width = grey.height = 2;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.rows = {{255, 0}, {255, 0}};
    ASSERT_TRUE(WritePNG(mask, grey));
    // The content starts with the PNG signature, so a look at the first bytes would accept it and
    // the failure comes only from decoding what follows.
    folder.Write("corrupt.png", "\x89PNG\r\n\x1a\n this is not a PNG stream");
    mkdir(directory.c_str(), 0700);
  }

  // Members are built in declaration order: the folder has to come before the paths made from it.
  // The cache is last and so is destroyed before the folder.
  TempFolder folder;
  const std::string opaque = folder / "opaque.png";
  const std::string translucent = folder / "translucent.png";
  const std::string mask = folder / "mask.png";
  const std::string corrupt = folder / "corrupt.png";
  const std::string directory = folder / "images";
  const std::string missing = folder / "missing.png";
  CGraphicResourcesManager cache{&CountingLoader};
};

TEST_F(GraphicResourcesTest, OneDecodeIsSharedByEveryCaller) {
  // Starts as the opposite of the expected answer, so a call that leaves the flag untouched is
  // noticed.
  bool alpha = true;
  Owned<ISharedImage> first(cache.GetImage(opaque.c_str(), &alpha));
  EXPECT_FALSE(alpha);
  Owned<ISharedImage> second(cache.GetImage(opaque.c_str(), &alpha));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(g_decodes, 1);
  EXPECT_EQ(first->GetNativeImage(), second->GetNativeImage());
  EXPECT_EQ(first->GetReferenceCount(), 3);  // both callers and the cache
  EXPECT_TRUE(first->GetSize().IsEqualTo(C2DSize(2, 2)));

  Owned<ISharedImage> other(cache.GetImage(translucent.c_str(), &alpha));
  EXPECT_TRUE(alpha);
  // The cache keeps its own share, so deleting this one doesn't drop the image. The flag has to
  // come from the cache as well, since the count of decodes stays at 2.
  delete cache.GetImage(translucent.c_str(), &alpha);  // a share given back at once
  EXPECT_TRUE(alpha);
  EXPECT_EQ(g_decodes, 2);
  // A null or empty path gives no image and never reaches the loader.
  EXPECT_EQ(cache.GetImage(nullptr), nullptr);
  EXPECT_EQ(cache.GetImage(""), nullptr);
  EXPECT_EQ(g_decodes, 2);
}

TEST_F(GraphicResourcesTest, FailuresAreTriedOnceUntilEverythingIsCleared) {
  for (const std::string& bad : {missing, corrupt, directory}) {
    SCOPED_TRACE(bad);
    g_decodes = 0;
    bool alpha = true;
    EXPECT_EQ(cache.GetImage(bad.c_str(), &alpha), nullptr);
    EXPECT_FALSE(alpha);
    // The image, grey and alpha requests for one path share a single remembered failure, so the
    // count stays at 1 over all four calls.
    EXPECT_EQ(cache.GetImage(bad.c_str()), nullptr);
    EXPECT_EQ(cache.GetBitmap(bad.c_str()), nullptr);
    EXPECT_EQ(cache.GetAlphaBitmap(bad.c_str()), nullptr);
    EXPECT_EQ(g_decodes, 1);
    cache.Clear(false);  // keeps the failure
    EXPECT_EQ(cache.GetImage(bad.c_str()), nullptr);
    EXPECT_EQ(g_decodes, 1);
    cache.Clear(true);
    EXPECT_EQ(cache.GetImage(bad.c_str()), nullptr);
    EXPECT_EQ(g_decodes, 2);
  }
  // A file that appears later is found once the failure is forgotten.
  rename(opaque.c_str(), missing.c_str());
  cache.Clear(true);
  Owned<ISharedImage> found(cache.GetImage(missing.c_str()));
  EXPECT_NE(found, nullptr);
}

TEST_F(GraphicResourcesTest, ClearingKeepsWhatIsStillHeld) {
  Owned<ISharedImage> held(cache.GetImage(opaque.c_str()));
  Owned<ISharedImage> dropped(cache.GetImage(translucent.c_str()));
  Owned<ISharedBitmap> bitmap(cache.GetBitmap(translucent.c_str()));
  dropped.reset();
  // Drops entries that only the cache still holds. The translucent image goes, but the bitmap made
  // from it has its own entry and a holder, so that one stays.
  cache.Clear(false);
  EXPECT_TRUE(cache.HasImageEntry(opaque.c_str()));
  EXPECT_FALSE(cache.HasImageEntry(translucent.c_str()));
  EXPECT_TRUE(cache.HasBitmapEntry(translucent.c_str()));
  EXPECT_EQ(held->GetReferenceCount(), 2);
  held.reset();
  bitmap.reset();
  cache.Clear(false);
  EXPECT_EQ(cache.GetImageEntryCount(), 0);
  EXPECT_EQ(cache.GetBitmapEntryCount(), 0);
  Owned<ISharedImage> again(cache.GetImage(opaque.c_str()));
  // Two decodes filled the cache at the start, the bitmap using the image already loaded. The
  // third is the opaque file read again after its entry was dropped.
  EXPECT_EQ(g_decodes, 3);
}

TEST_F(GraphicResourcesTest, MaskFilesBecomeTheAlphaWhenTheyExist) {
  bool alpha = true;
  // When the mask file is missing the plain image itself is returned, shared with unmasked
  // callers, and no combined entry is made. An empty mask path gives the plain image too.
  Owned<ISharedImage> plain(cache.GetMaskedImage(opaque.c_str(), missing.c_str(), &alpha));
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(alpha);
  Owned<ISharedImage> alone(cache.GetImage(opaque.c_str()));
  EXPECT_EQ(plain->GetNativeImage(), alone->GetNativeImage());
  EXPECT_FALSE(cache.HasImageEntry((opaque + "<+>" + missing).c_str()));
  Owned<ISharedImage> noMask(cache.GetMaskedImage(translucent.c_str(), "", &alpha));
  EXPECT_TRUE(alpha);

  Owned<ISharedImage> masked(cache.GetMaskedImage(opaque.c_str(), mask.c_str(), &alpha));
  ASSERT_NE(masked, nullptr);
  EXPECT_TRUE(alpha);
  // The combined image is kept under both paths joined by "<+>", apart from the entry of the plain
  // image.
  EXPECT_TRUE(cache.HasImageEntry((opaque + "<+>" + mask).c_str()));
  // The white column keeps red and blue, the black one is transparent.
  CCanvas canvas(2, 2, CColor(0, 0, 0));
  // Drawn on black, so a transparent pixel shows as black: the green pixel at (1, 0) is masked
  // away, while red and blue come through.
  canvas.surface->DrawImage(*masked, C2DPoint(), C2DPoint(), C2DSize(2, 2));
  EXPECT_EQ(canvas.At(0, 0), Opaque(255, 0, 0));
  EXPECT_EQ(canvas.At(0, 1), Opaque(0, 0, 255));
  EXPECT_EQ(canvas.At(1, 0), Opaque(0, 0, 0));
  // The count is taken here because the calls above have already decoded several files; only the
  // repeated request must add nothing.
  const int decodes = g_decodes;
  Owned<ISharedImage> again(cache.GetMaskedImage(opaque.c_str(), mask.c_str(), &alpha));
  EXPECT_EQ(again->GetNativeImage(), masked->GetNativeImage());
  EXPECT_TRUE(alpha);
  EXPECT_EQ(g_decodes, decodes);
  EXPECT_EQ(cache.GetMaskedImage(missing.c_str(), mask.c_str(), &alpha), nullptr);
  EXPECT_FALSE(alpha);
}

TEST_F(GraphicResourcesTest, GreyAndAlphaBitmapsHaveTheirOwnEntries) {
  Owned<ISharedBitmap> grey(cache.GetBitmap(opaque.c_str()));
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->GetBitsPerPixel(), 8);
  EXPECT_EQ(grey->GetReferenceCount(), 2);
  // The surface's grey rule: (R + 2G + B) / 4.
  EXPECT_EQ(Grey(*grey, 0, 0), 255 / 4);
  // Green counts twice: 2 * 255 / 4 is 127, against 63 for red, and white gives 4 * 255 / 4 = 255.
  EXPECT_EQ(Grey(*grey, 1, 0), 2 * 255 / 4);
  EXPECT_EQ(Grey(*grey, 1, 1), 255);
  // One key text in each map.
  EXPECT_TRUE(cache.HasImageEntry(opaque.c_str()));
  EXPECT_TRUE(cache.HasBitmapEntry(opaque.c_str()));
  Owned<ISharedBitmap> same(cache.GetBitmap(opaque.c_str()));
  EXPECT_EQ(same->GetData(), grey->GetData());

  // An opaque image has no alpha to give. The answer is null both times, with no further decode
  // and no ":alpha" entry left behind.
  EXPECT_EQ(cache.GetAlphaBitmap(opaque.c_str()), nullptr);
  EXPECT_EQ(cache.GetAlphaBitmap(opaque.c_str()), nullptr);
  EXPECT_EQ(g_decodes, 1);
  EXPECT_FALSE(cache.HasBitmapEntry((opaque + ":alpha").c_str()));

  Owned<ISharedBitmap> alpha(cache.GetAlphaBitmap(translucent.c_str()));
  ASSERT_NE(alpha, nullptr);
  // The values are the fourth bytes of the translucent file's pixels, row by row: 255 and 0, then
  // 128.
  EXPECT_EQ(Grey(*alpha, 0, 0), 255);
  EXPECT_EQ(Grey(*alpha, 1, 0), 0);
  EXPECT_EQ(Grey(*alpha, 0, 1), 128);
  Owned<ISharedBitmap> alphaAgain(cache.GetAlphaBitmap(translucent.c_str()));
  EXPECT_EQ(alphaAgain->GetData(), alpha->GetData());
  EXPECT_EQ(g_decodes, 2);
}

}  // namespace

/*
 * Writes small image files into a temporary folder, loads them and compares the result word for
 * word with premultiplied ARGB values worked out by hand. The PNG cases run from a spec through
 * WritePNG and LoadImageFile to Words, whose list is matched against values built with Word32.
 * Other formats take the same path with their own writers. Files that are damaged, missing or too
 * large must give null and clear the alpha flag. Tests release the images they load, except the
 * last, which hands its image to a CSharedImage.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Graphics/GraphicsTestSupport.h"
#include "Graphics/OtherImageFiles.h"
#include "Graphics/PNGTestFiles.h"
#include "TestSupport/AllocationCounter.h"
#include "TestSupport/TempFolder.h"
#include "Vexlo/Graphics/Image.h"
#include "Vexlo/Graphics/ImageFile.h"
#include "Vexlo/Graphics/ImagePlatform.h"

using namespace Vexlo::Graphics;
using namespace GraphicsTesting;

namespace {

// Alpha sits in the top byte, then red, green and blue. Each argument must be at most 255, or its
// bits spill into the channel above. Word32(255, 1, 2, 3) is 0xff010203.
constexpr uint32_t Word32(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// The stored words of a decoded image, row by row.
std::vector<uint32_t> Words(NativeImage image) {
  std::vector<uint32_t> words;
  const C2DSize size = GetImageSize(image);
  // Cairo may hold back drawing, so the surface has to be flushed before its memory is read
  // directly.
  cairo_surface_flush(image);
  const uint8_t* data = cairo_image_surface_get_data(image);
  // The stride is the distance in bytes between rows and may exceed width * 4, so rows are found
  // through it and any padding is left out of the result. Pixel (x, y) ends up at index y * width
  // + x.
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) {
      uint32_t word;
      // Copying four bytes reads the word in the machine's own byte order, as cairo stores it, so
      // it compares with Word32 on either endianness.
      std::memcpy(&word, data + y * stride + x * 4, 4);
      words.push_back(word);
    }
  return words;
}

struct CDecodeCase {
  const char* name;
  CPNGSpec spec;
  std::vector<uint32_t> words;
  // The flag expected from the loader. It follows the pixels and not the colour type: an RGBA file
  // whose pixels are all at 255 counts as having no alpha, as the IMAGE.PNG case further down
  // shows.
  bool hasAlpha;
};

std::vector<CDecodeCase> DecodeCases() {
  std::vector<CDecodeCase> cases;
  CPNGSpec rgba;
  rgba.width = 2;
  rgba.rows = {{255, 0, 100, 128, 1, 2, 3, 255}};
  // Premultiplied by alpha 128: red 255 * 128 / 255 = 128, and blue 100 * 128 / 255 = 50.2, stored
  // as 50. The opaque second pixel keeps its values.
  cases.push_back({"rgba", rgba, {Word32(128, 128, 0, 50), Word32(255, 1, 2, 3)}, true});

  CPNGSpec rgb;
  rgb.colorType = PNG_COLOR_TYPE_RGB;
  rgb.rows = {{10, 20, 30}};
  cases.push_back({"rgb", rgb, {Word32(255, 10, 20, 30)}, false});

  CPNGSpec almost = rgba;
  almost.rows = {{10, 20, 30, 255, 10, 20, 30, 254}};
  // A single pixel just below 255 is enough to set the flag. The case also fixes the rounding: 10
  // * 254 / 255 = 9.96 must give 9, so the quotient is cut off and not rounded.
  cases.push_back({"one pixel at 254", almost, {Word32(255, 10, 20, 30), Word32(254, 9, 19, 29)}, true});

  CPNGSpec grey;
  grey.colorType = PNG_COLOR_TYPE_GRAY;
  grey.rows = {{77}};
  cases.push_back({"grey", grey, {Word32(255, 77, 77, 77)}, false});

  CPNGSpec greyBits;
  greyBits.colorType = PNG_COLOR_TYPE_GRAY;
  greyBits.bitDepth = 1;
  greyBits.width = 3;
  // Samples are packed from the high bit down, and a set bit must widen to 255, not stay 1. The
  // five low bits are padding.
  greyBits.rows = {{0xa0}};  // 1, 0, 1
  cases.push_back({"1-bit grey", greyBits,
                   {Word32(255, 255, 255, 255), Word32(255, 0, 0, 0), Word32(255, 255, 255, 255)},
                   false});

  CPNGSpec greyAlpha;
  greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
  greyAlpha.rows = {{200, 51}};
  // Grey spreads to all three colour channels before premultiplying: 200 * 51 / 255 = 40.
  cases.push_back({"grey-alpha", greyAlpha, {Word32(51, 40, 40, 40)}, true});

  CPNGSpec palette;
  palette.colorType = PNG_COLOR_TYPE_PALETTE;
  palette.bitDepth = 4;
  palette.width = 2;
  palette.palette = {{1, 2, 3}, {250, 128, 0}};
  palette.rows = {{0x10}};  // 1, 0
  cases.push_back({"palette", palette, {Word32(255, 250, 128, 0), Word32(255, 1, 2, 3)}, false});

  CPNGSpec paletteAlpha = palette;
  // One alpha per palette entry: entry 0 stays opaque and entry 1 vanishes. The first pixel uses
  // entry 1, and with alpha 0 its premultiplied colour is 0 too, so the whole word is zero.
  paletteAlpha.transparentIndexes = {255, 0};
  cases.push_back({"palette tRNS", paletteAlpha, {0u, Word32(255, 1, 2, 3)}, true});

  CPNGSpec keyed = rgb;
  keyed.width = 2;
  keyed.rows = {{10, 20, 30, 40, 50, 60}};
  // The second pixel matches this colour exactly and becomes fully transparent, while the first
  // stays opaque.
  keyed.transparentColor = true;
  keyed.transparent.red = 40;
  keyed.transparent.green = 50;
  keyed.transparent.blue = 60;
  cases.push_back({"rgb tRNS", keyed, {Word32(255, 10, 20, 30), 0u}, true});

  CPNGSpec deep = rgba;
  deep.bitDepth = 16;
  // The copied spec is two pixels wide, but the row below holds only one pixel of eight bytes.
  deep.width = 1;
  // Samples are stored high byte first. They reduce to 255, 0, 100 and 128, the first pixel of the
  // rgba case, so the expected word is the same.
  deep.rows = {{0xff, 0xff, 0x00, 0x10, 0x64, 0x00, 0x80, 0x00}};  // 16-bit R, G, B, A
  cases.push_back({"16-bit", deep, {Word32(128, 128, 0, 50)}, true});
  return cases;
}

TEST(ImageFileTest, EveryPNGKindComesOutPremultipliedARGB) {
  TempFolder folder;
  for (const CDecodeCase& c : DecodeCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / std::string(c.name) + ".png";
    ASSERT_TRUE(WritePNG(path, c.spec));
    // Starts as the opposite of the expected value, so a loader that never writes the flag fails
    // the check.
    bool hasAlpha = !c.hasAlpha;
    NativeImage image = LoadImageFile(path.c_str(), &hasAlpha);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(hasAlpha, c.hasAlpha);
    EXPECT_EQ(GetImageBitsPerPixel(image), 32);
    EXPECT_EQ(Words(image), c.words);
    Release(image);
  }
}

TEST(ImageFileTest, BrokenFilesGiveNull) {
  TempFolder folder;
  const std::string empty = folder / "empty.png";
  std::ofstream(empty).close();

  CPNGSpec big;
  big.width = 100000;
  big.height = 100000;
  // A side of 100000 means 10^10 pixels, far over the limit of 2^28, so the stated size alone has
  // to be refused.
  big.headerOnly = true;
  const std::string huge = folder / "huge.png";
  ASSERT_TRUE(WritePNG(huge, big));

  CPNGSpec fine;
  fine.width = 64;
  fine.height = 64;
  fine.rows.assign(64, std::vector<png_byte>(64 * 4, 0x5a));
  const std::string whole = folder / "whole.png";
  ASSERT_TRUE(WritePNG(whole, fine));
  std::ifstream in(whole, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string truncated = folder / "truncated.png";
  std::ofstream(truncated, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size() / 2));
  std::string flipped = bytes;
  // Changes one byte in the middle and keeps the length, so the damage shows only in the content.
  flipped[bytes.size() / 2] ^= 0x55;
  const std::string corrupt = folder / "corrupt.png";
  std::ofstream(corrupt, std::ios::binary).write(flipped.data(), static_cast<long>(flipped.size()));

  // The folder itself is in the list because a path can exist without being a readable file.
  for (const std::string& path : {empty, huge, truncated, corrupt,
                                  folder / "missing.png", folder.Path()}) {
    SCOPED_TRACE(path);
    // Starts true so that the failing call must be seen to clear it.
    bool hasAlpha = true;
    EXPECT_EQ(ReadPNGFile(path.c_str(), &hasAlpha), nullptr);
    EXPECT_FALSE(hasAlpha);
    EXPECT_EQ(LoadImageFile(path.c_str()), nullptr);
  }
  EXPECT_EQ(LoadImageFile(nullptr), nullptr);
  EXPECT_EQ(LoadImageFile(""), nullptr);
}

TEST(ImageFileTest, TheExtensionChoosesTheReaderAndOtherFormatsGoToThePlatformDecoder) {
  TempFolder folder;
  // Two 8 x 8 blocks side by side, far apart in colour, for the lossy JPEG.
  CRGBImage blocks{16, 8, {}};
  // The colour edge at x = 8 falls on the border between two 8 x 8 JPEG blocks, and the writer
  // does not subsample chroma. Each block is therefore one flat colour and loses little in
  // compression.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      blocks.rgb.insert(blocks.rgb.end(), x < 8 ? std::initializer_list<uint8_t>{200, 40, 20}
                                                : std::initializer_list<uint8_t>{10, 60, 220});
  // Six different colours in two rows, so swapped channels or rows read upside down would show.
  const CRGBImage small{3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 128, 128, 128, 250, 251, 252}};
  const std::vector<uint32_t> smallWords = {Word32(255, 255, 0, 0), Word32(255, 0, 255, 0),
                                            Word32(255, 0, 0, 255), Word32(255, 1, 2, 3),
                                            Word32(255, 128, 128, 128), Word32(255, 250, 251, 252)};
  ASSERT_TRUE(WriteBMP(folder / "small.bmp", small));
  ASSERT_TRUE(WriteTIFF(folder / "small.TIFF", small));
  ASSERT_TRUE(WriteTwoPixelGIF(folder / "two.gif"));
  ASSERT_TRUE(WriteJPEG(folder / "blocks.jpg", blocks));
  CPNGSpec png;
  png.rows = {{1, 2, 3, 255}};
  ASSERT_TRUE(WritePNG(folder / "IMAGE.PNG", png));
  ASSERT_TRUE(WritePNG(folder / "image.png.bak", png));  // PNG by its content
  // Begins with the marker bytes of a JPEG, so the failure must come from decoding what follows.
  // The space after the last escape matters, since a hex escape takes in every hex digit behind
  // it.
  std::ofstream(folder / "junk.jpg") << "\xff\xd8\xff\xe0 no JPEG after all";

  const struct {
    const char* name;
    C2DSize size;
    std::vector<uint32_t> words;  // empty: checked below
    bool hasAlpha;
  } cases[] = {
      {"small.bmp", C2DSize(3, 2), smallWords, false},
      {"small.TIFF", C2DSize(3, 2), smallWords, false},
      {"two.gif", C2DSize(2, 1), {Word32(255, 250, 128, 0), 0u}, true},
      {"blocks.jpg", C2DSize(16, 8), {}, false},
      {"IMAGE.PNG", C2DSize(1, 1), {Word32(255, 1, 2, 3)}, false},
      {"image.png.bak", C2DSize(1, 1), {Word32(255, 1, 2, 3)}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool hasAlpha = !c.hasAlpha;
    NativeImage image = LoadImageFile((folder / c.name).c_str(), &hasAlpha);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(GetImageSize(image).width, c.size.width);
    EXPECT_EQ(GetImageSize(image).height, c.size.height);
    EXPECT_EQ(GetImageBitsPerPixel(image), 32);
    EXPECT_EQ(hasAlpha, c.hasAlpha);
    const std::vector<uint32_t> words = Words(image);
    if (!c.words.empty()) {
      EXPECT_EQ(words, c.words);
    } else {
      // JPEG is lossy: each block's middle stays within a few steps.
      for (const auto& [x, rgb] : {std::pair{3, Word32(255, 200, 40, 20)}, std::pair{12, Word32(255, 10, 60, 220)}}) {
        // Row 4 of a picture 16 wide: x = 3 gives index 67 in the left block and x = 12 gives 76
        // in the right one.
        const uint32_t word = words[4 * 16 + x];
        EXPECT_EQ(word >> 24, 255u);
        for (int shift : {16, 8, 0})
          EXPECT_NEAR(static_cast<int>(word >> shift & 0xff), static_cast<int>(rgb >> shift & 0xff), 4) << x;
      }
    }
    Release(image);
  }
  bool hasAlpha = true;
  EXPECT_EQ(LoadImageFile((folder / "junk.jpg").c_str(), &hasAlpha), nullptr);
  EXPECT_FALSE(hasAlpha);
  EXPECT_EQ(LoadPlatformImageFile((folder / "missing.gif").c_str()), nullptr);
}

TEST(ImageFileTest, TheSizeBoundCountsPixelsAndATooLargeHeaderAllocatesNothing) {
  // 2^28 is 16384 * 16384, which the sizes below rely on.
  EXPECT_EQ(kMaxImagePixels, int64_t{1} << 28);
  TempFolder folder;
  // A film strip of 101 frames of 200 x 200.
  CPNGSpec strip;
  strip.colorType = PNG_COLOR_TYPE_RGB;
  strip.width = 200;
  strip.height = 20200;
  strip.rows.assign(20200, std::vector<png_byte>(200 * 3, 0x40));
  // The last row has its own colour, so the check on the final word proves that decoding reached
  // the end.
  strip.rows.back().assign(200 * 3, 0xc0);
  ASSERT_TRUE(WritePNG(folder / "strip.png", strip));
  NativeImage image = LoadImageFile((folder / "strip.png").c_str());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(GetImageSize(image).height, 20200);
  EXPECT_EQ(Words(image).back(), Word32(255, 0xc0, 0xc0, 0xc0));
  Release(image);

  // Small files stating sizes over the bound: one side too long, or sides
  // that fit and 2^28 + 16384 pixels.
  const struct {
    const char* name;
    int width, height;
  } refused[] = {
      {"huge.png", 70000, 70000},       {"huge.bmp", 70000, 70000}, {"wide.png", kMaxImageSide + 1, 1},
      {"many.png", 16384, 16385},       {"many.bmp", 16384, 16385},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / c.name;
    if (std::string(c.name).ends_with(".png")) {
      CPNGSpec small;
      small.rows = {{1, 2, 3, 255}};
      ASSERT_TRUE(WritePNG(path, small));
      // The header's check value is made again with the size. Otherwise the file could be refused
      // as damaged before its size mattered.
      ASSERT_TRUE(RestatePNGSize(path, static_cast<uint32_t>(c.width), static_cast<uint32_t>(c.height)));
    } else {
      ASSERT_TRUE(WriteBMP(path, CRGBImage{c.width, c.height, {}}, true));
    }
    AllocationCounter counter;
    // Counting starts after the files are written, so only the loader's own allocations are
    // measured.
    counter.Begin();
    bool hasAlpha = true;
    EXPECT_EQ(LoadImageFile(path.c_str(), &hasAlpha), nullptr);
    counter.End();
    EXPECT_FALSE(hasAlpha);
    // At four bytes a pixel, 16384 x 16385 would need about 1 GiB, so staying below 1 MiB shows
    // that no pixel buffer was requested.
    EXPECT_LT(counter.LargestAllocation(), 1 << 20);
  }
  // The bound itself, which no test file of that size is written for.
  EXPECT_TRUE(IsImageSizeAllowed(16384, 16384));
  // The longest allowed side still fits with 8192 rows, and one more row crosses the pixel bound
  // although both sides are allowed.
  EXPECT_TRUE(IsImageSizeAllowed(kMaxImageSide, 8192));
  EXPECT_FALSE(IsImageSizeAllowed(kMaxImageSide, 8193));
}

TEST(ImageFileTest, ADecodedImageDrawsAndIsShared) {
  TempFolder folder;
  CPNGSpec spec;
  spec.width = 2;
  spec.rows = {{255, 0, 0, 255, 0, 0, 255, 255}};
  const std::string path = folder / "two.png";
  ASSERT_TRUE(WritePNG(path, spec));
  CSharedImage image(LoadImageFile(path.c_str()));
  // The share refers to the same native image and adds one to the count instead of copying pixels.
  // Resetting it below must bring the count back to 1.
  Owned<ISharedImage> share(image.Share());
  EXPECT_EQ(image.GetReferenceCount(), 2);
  EXPECT_EQ(share->GetNativeImage(), image.GetNativeImage());
  CCanvas canvas(2, 1);
  canvas.surface->DrawImage(*share, C2DPoint(), C2DPoint(), C2DSize(2, 1));
  EXPECT_EQ(canvas.At(0, 0), Opaque(255, 0, 0));
  EXPECT_EQ(canvas.At(1, 0), Opaque(0, 0, 255));
  share.reset();
  EXPECT_EQ(image.GetReferenceCount(), 1);
}

}  // namespace

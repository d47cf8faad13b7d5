// Font files loaded into the process: a copy of a system font renamed to a
// family no installed font has draws its glyphs once loaded, and the
// family falls back again when it is unloaded.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Graphics/GraphicsTestSupport.h"
#include "TestSupport/TempFolder.h"
#include "TestSupport/TestFonts.h"
#include "Vexlo/Graphics/DrawSurface.h"
#include "Vexlo/Graphics/Font.h"
#include "Vexlo/Graphics/NativeFont.h"

using namespace Vexlo::Graphics;
using namespace GraphicsTesting;

namespace {

const bool kFontsForFiles = UseTestFonts();
const char* const kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The monospaced font with every "DejaVu" of its names, in one-byte and in
// UTF-16 text, made "Vxtest": same lengths, so no table moves.
std::string WriteRenamedFont(const TempFolder& folder) {
  std::ifstream in(kMono, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto rename = [&bytes](const std::string& from, const std::string& to) {
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
      bytes.replace(at, from.size(), to);
  };
  rename("DejaVu", "Vxtest");
  rename(std::string("\0D\0e\0j\0a\0V\0u", 12), std::string("\0V\0x\0t\0e\0s\0t", 12));
  return folder.Write("renamed.ttf", bytes);
}

int WidthIn(const char* face) {
  CFontDescription description;
  description.SetFace(face);
  description.SetHeight(20);
  CFont font(description);
  CCanvas canvas(10, 10);
  canvas.surface->SetFont(font);
  return canvas.surface->GetTextSize("iiiiiiii").width;
}

TEST(FontFiles, ALoadedFileGivesItsFamilyUntilUnloaded) {
  ASSERT_TRUE(kFontsForFiles);
  TempFolder folder;
  const std::string path = WriteRenamedFont(folder);
  const int mono = WidthIn("DejaVu Sans Mono");
  const int fallback = WidthIn("Vxtest Sans Mono");
  ASSERT_NE(mono, fallback);

  ASSERT_TRUE(LoadFontFile(path.c_str()));
  EXPECT_EQ(mono, WidthIn("Vxtest Sans Mono"));
  UnloadFontFile(path.c_str());
  EXPECT_EQ(fallback, WidthIn("Vxtest Sans Mono"));
  // Loaded twice, it stays until the second unload.
  ASSERT_TRUE(LoadFontFile(path.c_str()));
  ASSERT_TRUE(LoadFontFile(path.c_str()));
  UnloadFontFile(path.c_str());
  EXPECT_EQ(mono, WidthIn("Vxtest Sans Mono"));
  UnloadFontFile(path.c_str());
  EXPECT_EQ(fallback, WidthIn("Vxtest Sans Mono"));
}

TEST(FontFiles, WhatHoldsNoFontIsNotLoaded) {
  TempFolder folder;
  for (const std::string& path : {folder.Write("text.ttf", "not a font"), folder / "missing.ttf", std::string()})
    EXPECT_FALSE(LoadFontFile(path.c_str())) << path;
  EXPECT_FALSE(LoadFontFile(nullptr));
  UnloadFontFile((folder / "missing.ttf").c_str());
}

}  // namespace

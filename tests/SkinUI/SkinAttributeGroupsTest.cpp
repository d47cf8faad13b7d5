// The attribute groups that many elements share, read by the element
// handler: fonts, text colour, opacity, cursors, state images and window
// content.

#include <memory>

#include "SkinUITestSupport.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/Graphics/FontDescription.h"
#include "Vexlo/Graphics/IImage.h"
#include "Vexlo/Graphics/SimpleGraphics.h"

using namespace SkinUITest;

namespace {

// Builds an attribute set straight from name and value pairs, so the tests can call the handler's
// reading methods without parsing any markup. The pairs are set in the order given. Values are
// plain C strings, so text held in a std::string must stay alive at least for the call.
Containers::CNamedAttributes AttributesOf(std::initializer_list<std::pair<const char*, const char*>> values) {
  Containers::CNamedAttributes attributes;
  for (const auto& [name, value] : values) attributes.SetValue(name, value);
  return attributes;
}

TEST(SkinAttributeGroups, FontSizesFollowTheirRules) {
  // Rows start from a width and height and apply one attribute. A signed value is added: "+2"
  // turns height 12 into 14. A percentage under font_size scales both sides, 10x12 at 150% giving
  // 15x18, and a plain "9" sets the height and resets width 7 to 0. font_size stops at 0 for
  // "-20", while font_height goes on to 12 - 20 = -8. Text that is no number changes nothing.
  const struct {
    const char* name;
    const char* value;
    int width, height;                  // before
    int expectedWidth, expectedHeight;  // after
  } cases[] = {
      {"font_size", "+2", 0, 12, 0, 14},   {"font_size", "-20", 0, 12, 0, 0},
      {"font_size", "150%", 10, 12, 15, 18}, {"font_size", "9", 7, 12, 0, 9},
      {"font_height", "-20", 0, 12, 0, -8}, {"font_height", "50%", 0, 12, 0, 6},
      {"font_width", "+3", 4, 12, 7, 12},   {"font_size", "big", 5, 12, 5, 12},
  };
  CFactoryRig rig;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    // A new font for each row, since relative values such as "+2" would otherwise build on the
    // previous result.
    Graphics::CFontDescription font;
    font.SetWidth(c.width);
    font.SetHeight(c.height);
    rig.Handler().ReadFontAttributes(font, AttributesOf({{c.name, c.value}}));
    EXPECT_EQ(c.expectedWidth, font.GetWidth());
    EXPECT_EQ(c.expectedHeight, font.GetHeight());
  }
}

TEST(SkinAttributeGroups, TextColourNeedsItsHashAndIsInherited) {
  CFactoryRig rig;
  CSkinUIElementsHandler& handler = rig.Handler();
  handler.PushTextStyle(AttributesOf({{"text_color", "#123456"}}), false);
  // Without the hash the colour is rejected, but the push still adds a level that carries on the
  // 0x123456 below it.
  handler.PushTextStyle(AttributesOf({{"text_color", "ff0000"}}), false);
  EXPECT_EQ(0x123456u, handler.GetCurrentTextColor());
  handler.PushTextStyle(AttributesOf({{"text_color", "#ff0000"}}), false);
  EXPECT_EQ(0xff0000u, handler.GetCurrentTextColor());
  // Two pops undo the red level and the level of the rejected colour. Had the rejected push added
  // no level, the second pop would remove 0x123456 itself and the last check would fail.
  handler.PopTextStyle();
  handler.PopTextStyle();
  EXPECT_EQ(0x123456u, handler.GetCurrentTextColor());
}

TEST(SkinAttributeGroups, OpacityIsClampedAndAnEmptyOneIgnored) {
  // Percentages are divided by 100, and numbers outside 0 to 1 are pulled to the nearer end, so
  // "2" gives 1 and "-1" gives 0. The empty text expects 0.75, the opacity set beforehand, which
  // no other row produces.
  const std::pair<const char*, float> cases[] = {{"50%", 0.5f}, {"2", 1.0f}, {"-1", 0.0f}, {"", 0.75f}};
  CFactoryRig rig;
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    GUI::LightWidgets::CGraphicsLightWidget widget(new Graphics::C2DEmptyGraphics(false), true);
    widget.SetOpacity(0.75f);
    EXPECT_TRUE(rig.Handler().ReadLightWidgetAttributes(widget, AttributesOf({{"opacity", text}})));
    EXPECT_FLOAT_EQ(expected, widget.GetOpacity());
  }
}

// A cursor that cannot be had is no failure of the skin: the handler returns null and logs a
// warning. The rig is made anew for each case, so the count of one warning belongs to that case
// alone.
TEST(SkinAttributeGroups, CursorsThatCannotBeMadeWarn) {
  const std::pair<const char*, const char*> cases[] = {
      {"system::ibeam", "'ibeam': unknown system cursor. Using default cursor instead."},
      {"c.cur", "c.cur': could not load cursor. Using default cursor instead."},
  };
  for (const auto& [value, warning] : cases) {
    SCOPED_TRACE(value);
    CFactoryRig rig;
    EXPECT_EQ(nullptr, rig.Handler().ReadCursorAttribute(AttributesOf({{"cursor", value}})));
    EXPECT_EQ(1u, rig.widget.log.GetMessagesCount(Core::IMessageLog::kWarning));
    EXPECT_TRUE(HasMessage(rig.widget.log, warning));
  }
}

TEST(SkinAttributeGroups, StateImagesAreFoundByTheirSuffix) {
  TempFolder folder;
  const std::string normal = WriteImage(folder, "b.png", 4, 4, [](int, int) { return 0x808080u; });
  CFactoryRig rig;
  // Names just the normal image. The file of a state is derived from this name and the suffix,
  // b.png with "_hover" becoming b_hover.png.
  const Containers::CNamedAttributes attributes = AttributesOf({{"image", normal.c_str()}});
  // Reads the image for the given name parts and returns its size. The handler hands back raw
  // pointers that the caller must release, so both go into unique_ptrs at once; the size is taken
  // before they are destroyed. No image gives -1 by -1, which cannot be mistaken for a real width.
  const auto sizeFor = [&](std::vector<const char*> parts) {
    Graphics::ISharedImage* image = nullptr;
    Graphics::ISharedBitmap* mask = nullptr;
    rig.Handler().ReadImageAndMasks(attributes, parts, image, mask);
    const std::unique_ptr<Graphics::ISharedImage> imageShare(image);
    const std::unique_ptr<Graphics::ISharedBitmap> maskShare(mask);
    EXPECT_EQ(nullptr, mask);
    return image ? image->GetSize() : Core::C2DSize(-1, -1);
  };
  // Without b_hover.png the hover state shows the normal image.
  EXPECT_EQ(4, sizeFor({"image", "_hover"}).width);
  // The width of 6 against 4 for b.png shows which file was loaded.
  WriteImage(folder, "b_hover.png", 6, 3, [](int, int) { return 0x404040u; });
  // The lookup above already found b_hover.png missing, and the parser remembers such answers.
  // Without clearing them the new file would go unnoticed and the normal image would be used
  // again.
  rig.parser.ClearFileExistenceCache();
  EXPECT_EQ(6, sizeFor({"image", "_hover"}).width);
  EXPECT_EQ(4, sizeFor({"image"}).width);
}

TEST(SkinAttributeGroups, WindowContentIsPublishedUnderItsOwnName) {
  CFactoryRig rig;
  Containers::CNamedAttributes content;
  // The id gets the suffix ".content", so w becomes w.content, and width is passed on unchanged.
  // The opacity and visible attributes are left out, and mouse_sensitive is added by the method,
  // as the input does not have it.
  rig.Handler().MakeWindowContentAttributes(
      AttributesOf({{"id", "w"}, {"opacity", "0.5"}, {"visible", "false"}, {"width", "30"}}), content);
  EXPECT_STREQ("w.content", content.GetValue("id"));
  EXPECT_STREQ("30", content.GetValue("width"));
  EXPECT_STREQ("true", content.GetValue("mouse_sensitive"));
  EXPECT_EQ(nullptr, content.GetValue("opacity"));
  EXPECT_EQ(nullptr, content.GetValue("visible"));
}

}  // namespace

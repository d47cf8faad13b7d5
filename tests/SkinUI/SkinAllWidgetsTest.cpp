// One skin with every widget element but menus, sub-skins and 3D, bound to
// a model of every kind, loaded and drawn on the test server: no element
// reports an error, and closing it leaves nothing behind (the sanitizers
// watch the close).

#include <string>

#include "SkinUITestSupport.h"

using namespace SkinUITest;

namespace {

// The order matters here: the images are written first because their attribute text goes into the
// markup, then model and body become one document, and the log is checked before the picture and
// the close. The bindings all go to a handful of model objects, so several elements share one
// parameter, curve or action at the same time.
TEST(SkinAllWidgets, ASkinOfEveryWidgetElementLoadsWithoutAnErrorAndClosesClean) {
  CLoadedSkin skin(640, 420);
  // Writes a one-colour PNG and returns a ready attribute for it, with a leading space so that it
  // can be appended straight after an element name or another attribute. image("image", 20, 40,
  // ...) writes image20x40.png and gives image="..." with the string that WriteImage returned. The
  // colour is not part of the file name, so two calls with the same name and size would write the
  // same file.
  const auto image = [&](const char* name, int width, int height, uint32_t rgb) {
    return " " + std::string(name) + "=\"" +
           WriteImage(skin.folder, std::string(name) + std::to_string(width) + "x" + std::to_string(height) + ".png",
                      width, height, [rgb](int, int) { return rgb; }) + "\"";
  };
  const std::string strip = image("image", 20, 40, 0x806040u);
  // The thumb here is 10x16 and the joystick's further down is 10x10; the size in the file name
  // keeps the two files apart.
  const std::string track = image("image", 100, 8, 0x404040u) + image("thumb_image", 10, 16, 0xc0c0c0u);
  // The ids declared here are the ones the body binds to, so renaming one means changing its
  // references too. The parameters differ in kind: p runs from 0 to 10 with a unit, b is a 0 or 1
  // integer for the switches and the checkbox, and q has the three values 0, 1 and 2 for the menus
  // and the list.
  const std::string model =
      "<MODEL><PARAM id=\"p\" min=\"0\" max=\"10\" default=\"5\" unit=\"dB\"/>"
      "<PARAM id=\"b\" min=\"0\" max=\"1\" default=\"0\" type=\"integer\"/>"
      "<PARAM id=\"q\" min=\"0\" max=\"2\" default=\"1\" type=\"integer\"/>"
      "<STRING id=\"s\" default=\"label\"/><CURVE id=\"c\"/><SURFACE id=\"sf\"/>"
      "<ACTION type=\"OpenUrl\" id=\"web\" name=\"Web\" url=\"https://example.org\"/></MODEL>";
  // Four columns in one row, then a WINDOW outside the row that starts with visible="false", so
  // its content goes through the load as well. A new widget element belongs in one of the columns,
  // with its references limited to the ids of the model above.
  const std::string body =
      "<ROW spacing=\"4\">"
      "<COLUMN spacing=\"2\">"
      "<TEXT value=\"Every widget\" font_size=\"14\"/>"
      "<TEXT string_id=\"s\"><TOOLTIP text=\"a tip\"/></TEXT>"
      "<TEXT_FIELD string_id=\"s\"/>"
      "<TEXT_EDIT_BOX string_id=\"s\" width=\"90\"/>"
      "<PARAM_TEXT param_id=\"p\"/>"
      "<PARAM_TEXT_CONTROL param_id=\"p\"/>"
      "<PARAM_TEXT_EDIT_BOX param_id=\"p\" width=\"60\"/>"
      "<PARAM_TOOLTIP param_id=\"p\"/>"
      "<TOOLTIP string_id=\"s\"/>"
      "<IMAGE" + strip + "/>"
      "<IMAGE_GROUP_BOX" + strip + " width=\"40\" height=\"40\"/>"
      "</COLUMN><COLUMN spacing=\"2\">"
      "<IMAGE_PARAM_KNOB param_id=\"p\" images_count=\"2\"" + strip + "/>"
      "<IMAGE_PARAM_BUTTON param_id=\"b\" images_count=\"2\"" + strip + "/>"
      "<IMAGE_PARAM_TOGGLE_SWITCH param_id=\"b\"" + strip + "/>"
      "<INVISIBLE_PARAM_TOGGLE_SWITCH param_id=\"b\" width=\"10\" height=\"10\"/>"
      "<INVISIBLE_PARAM_BUTTON param_id=\"q\" width=\"10\" height=\"10\"/>"
      "<IMAGE_PARAM_MENU_BUTTON param_id=\"q\"" + strip + "/>"
      "<INVISIBLE_PARAM_MENU_BUTTON param_id=\"q\" width=\"10\" height=\"10\"/>"
      "<IMAGE_PARAM_SLIDER param_id=\"p\" orientation=\"horizontal\"" + track + "/>"
      "<IMAGE_PARAM_LINEAR_METER param_id=\"p\" orientation=\"horizontal\"" + track + "/>"
      "<IMAGE_PARAM_METER param_id=\"p\" images_count=\"2\"" + strip + "/>"
      "<IMAGE_ACTION_BUTTON action_id=\"web\"" + strip + "/>"
      "<INVISIBLE_ACTION_BUTTON action_id=\"web\" width=\"10\" height=\"10\"/>"
      "<SYSTEM_ACTION_BUTTON action_id=\"web\" default_button=\"true\"/>"
      "<SYSTEM_PARAM_CHECKBOX param_id=\"b\"/>"
      "<SYSTEM_PARAM_DROPDOWN_LIST param_id=\"q\"/>"
      "</COLUMN><COLUMN spacing=\"2\">"
      "<XYZ_PARAM_SCRATCH_PAD x_param_id=\"p\" y_param_id=\"q\" width=\"40\" height=\"40\"/>"
      "<XYZ_IMAGE_PARAM_JOYSTICK x_param_id=\"p\" y_param_id=\"p\" width=\"60\" height=\"60\" h_margin=\"5\" "
      "v_margin=\"5\"" + image("thumb_image", 10, 10, 0x20c040u) + "/>"
      "<XY_PARAM_PAD x_param_id=\"p\" width=\"40\" height=\"20\"/>"
      "<XY_ZOOM_SELECT_PAD x_param_id=\"p\" x_zoom_param_id=\"p\" width=\"40\" height=\"20\"/>"
      "<RULER param_info_id=\"p.info\" width=\"100\" height=\"20\"/>"
      "<COLOR_SCALE param_info_id=\"p.info\" width=\"100\" height=\"6\"/>"
      "<GRID x_param_info_id=\"p.info\" width=\"100\" height=\"30\"/>"
      "</COLUMN><COLUMN spacing=\"2\">"
      "<LAYER_STACK><CURVE_GRID curve_id=\"c\" width=\"120\" height=\"50\"/>"
      "<CURVE_GRAPH curve_id=\"c\" width=\"120\" height=\"50\"/></LAYER_STACK>"
      "<CURVE_XSCALE curve_id=\"c\" width=\"120\" height=\"16\"/>"
      "<CURVE_YSCALE curve_id=\"c\" width=\"30\" height=\"50\"/>"
      "<XY_CURVES_GRAPH x_curve_id=\"c\" y_curve_id=\"c\" width=\"60\" height=\"40\"/>"
      "<CURVE_OVER_TIME_COLOR_MAP curve_id=\"c\" width=\"60\" height=\"20\"/>"
      "<SURFACE_COLORMAP_2DPLOT surface_id=\"sf\" width=\"60\" height=\"20\"/>"
      "<TABLE><TABLE_ROW><TEXT value=\"in a table\"/></TABLE_ROW></TABLE>"
      "</COLUMN></ROW>"
      "<WINDOW id=\"w\" width=\"120\" height=\"40\" visible=\"false\">"
      "<SYSTEM_ACTION_BUTTON action_id=\"web\" default_button=\"true\"/><TEXT value=\"in a window\"/></WINDOW>";
  // The model text is placed before the body, so objects are declared ahead of the elements that
  // name them. The assertion ends the test on a failed load, since the log, picture and close
  // checks mean little without a skin.
  ASSERT_TRUE(skin.LoadText(Skin("width=\"640\" height=\"420\" background_color=\"#e0e0e0\"", model + body)));
  const CoreUtilities::CMemMessageLog& log = skin.widget.GetMessageLog();
  // On a failure the messages of the log are printed, which tells the offending element among the
  // dozens loaded together. Warnings are counted apart from errors, so a load that succeeds but
  // complains still fails the test.
  EXPECT_EQ(0u, log.GetMessagesCount(Core::IMessageLog::kError)) << testing::PrintToString(MessagesOf(log));
  EXPECT_EQ(0u, log.GetMessagesCount(Core::IMessageLog::kWarning)) << testing::PrintToString(MessagesOf(log));
  GUITest::Settle();
  skin.Shot("skin-all-widgets");
  // Closes the widget explicitly while the CLoadedSkin around it is still alive. The log reference
  // was obtained from this widget, so its checks have to stay above this call.
  skin.widget.Destroy();
  GUITest::Settle();
}

}  // namespace

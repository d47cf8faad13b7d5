// The "Control Input" and "Control Output" pages of the settings dialog on
// the test X server: the "All Parameters" row, what opening leaves alone,
// learning one row at a time, "Use global setting" greying the table, the
// channel ranges and the output page's automation column; and the preset
// opening that puts the global settings back.

#include "PluginGUI/SettingsDialogTestSupport.h"
#include "DropDownListTestSupport.h"

#include <functional>

#include "Vexlo/DataModel/GUIWidgets/ParamTextWidgets.h"

using namespace SettingsTest;
using Audio::Plugin::CMIDICCSettingsPane;

namespace {

// A dialog of its own over four inputs and two outputs, each page with its
// "Use global setting" flag.
struct CPanesRig {
  // One argument starts both pages' flags, and the number of outputs stays at two whatever the
  // number of inputs.
  explicit CPanesRig(bool usesGlobal = false, int inputs = 4)
      : inputParams(inputs, "In"),
        outputParams(2, "Out"),
        inputSettings(inputs),
        outputSettings(2),
        inputFlag(usesGlobal),
        outputFlag(usesGlobal),
        dialog(message, skinPath, &inputParams, inputSettings, &outputParams, outputSettings, nullptr, nullptr,
               &inputFlag, &outputFlag) {}
  CMIDICCSettingsPane& Pane(bool output) { return output ? dialog.GetOutputPane() : dialog.GetInputPane(); }
  // Both tables come back as the same interface, so a test can run one set of checks on either
  // page.
  Containers::IVector<IMIDICCSetting>& Settings(bool output) {
    if (output) return outputSettings;
    return inputSettings;
  }
  // Hands the shared message a new channel and number, as if a controller had moved. A row that is
  // learning has taken them over by the time this returns, so tests check the settings without
  // pumping. The value 100 plays no part in those checks.
  void Receive(int channel, int number) {
    Audio::Plugin::CMIDICCMessage received;
    received.SetChannel(channel);
    received.SetNumber(number);
    received.SetValue(100);
    message.Assign(received, true);
  }

  // The dialog is built from the members above it, so it has to stay the last one: members are
  // constructed in this order and destroyed in reverse, which keeps the message, tables and flags
  // alive for as long as the dialog.
  Audio::Plugin::CMIDICCMessage message;
  DataModel::CCaptureText skinPath;
  CTestParams inputParams;
  CTestParams outputParams;
  Audio::Plugin::CInputMIDICCSettings inputSettings;
  Audio::Plugin::CMIDICCSettings outputSettings;
  Core::TValue<bool> inputFlag;
  Core::TValue<bool> outputFlag;
  CPluginSettingsDialog dialog;
};

// As the list's menu does with the user's pick.
void PickItem(GUI::Widgets::CDropDownListWidgetBase& list, const std::string& title) {
  // Looks the item up by its title, because the same title stands at different indexes on the two
  // pages. The first match is picked; without a match nothing is picked and the test fails but
  // runs on.
  for (int i = 0; i < list.GetItemCount(); ++i) {
    if (title != list.GetItemTitle(i)) continue;
    DropDownTesting::Pick(list, i);
    return;
  }
  ADD_FAILURE() << "no item " << title;
}


// Pixels darker than mid grey inside the widget: the ink of its caption
// and frame, which greys out when it is disabled.
int InkPixels(GUI::CWindow& window, GUI::IWidget& widget) {
  // The widget's corner is turned into screen coordinates and the window's position taken off
  // again, since XGetImage wants coordinates inside the window. A widget at screen x 130 in a
  // window at 100 is read from x 30.
  Core::C2DPoint point;
  GUI::WidgetToScreen(widget, point);
  const Core::C2DPoint origin = window.GetPosition();
  const Core::C2DSize size = widget.GetSize();
  Display* display = GUI::CX11Display::Get().GetDisplay();
  // Waits until the X server has worked through the drawing requests already sent, so the image
  // read next includes them.
  XSync(display, False);
  XImage* image = XGetImage(display, XWindowOf(window), point.x - origin.x, point.y - origin.y,
                            static_cast<unsigned>(size.width), static_cast<unsigned>(size.height), AllPlanes, ZPixmap);
  // -1 rather than 0, so that a failed read satisfies neither the waits for some ink nor the wait
  // for none.
  if (image == nullptr) return -1;
  int dark = 0;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // Reads the pixel as 0xRRGGBB and wants all three parts below 0x50: 0x404040 counts as ink,
      // 0x808080 does not, and neither does a pure red.
      if (((pixel >> 16) & 0xFF) < 0x50 && ((pixel >> 8) & 0xFF) < 0x50 && (pixel & 0xFF) < 0x50) ++dark;
    }
  XDestroyImage(image);
  return dark;
}

// Sets curve, MIDI and channel, and on the output page automation, in the "All Parameters" row,
// then expects the same values in the settings of all parameters of that page.
TEST(MIDICCSettingsPane, AllParametersSetsItsColumnInEveryRow) {
  GUITest::CTestResponder responder(6000);
  const struct {
    bool output;
    int32_t curve;
    const char* channel;
    int32_t storedChannel;
  } cases[] = {{false, 9, "5", 5}, {true, 3, "12", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output ? "outputs" : "inputs");
    CPanesRig rig;
    ASSERT_TRUE(rig.dialog.Create());
    // Index -1 is the "All Parameters" row; parameters count from 0. That row has no number field
    // and no learn box, so code that walks the widgets of all rows has to expect null pointers.
    const CMIDICCSettingsPane::CRowWidgets& all = rig.Pane(c.output).GetRowWidgets(-1);
    ASSERT_NE(all.curve, nullptr);
    EXPECT_EQ(all.number, nullptr);
    EXPECT_EQ(all.learn, nullptr);
    // The same title means another curve on each page, as output names are mirrored: "Slow 2" is
    // curve 9 for an input and 12 - 9 = 3 for an output. The expected curves in the cases follow
    // from this.
    PickItem(*all.curve, "Slow 2");
    Tick(*all.midi, true);
    all.channel->GetTextControl().SetText(c.channel);
    if (c.output) Tick(*all.automation, true);
    for (int i = 0; i < rig.Settings(c.output).GetCount(); ++i) {
      const IMIDICCSetting& setting = rig.Settings(c.output).GetItem(i);
      EXPECT_EQ(setting.GetCurve(), c.curve) << "row " << i;
      EXPECT_TRUE(setting.IsMIDIEnabled()) << "row " << i;
      EXPECT_EQ(setting.GetChannel(), c.storedChannel) << "row " << i;
      // An input's automation is not the page's to switch.
      if (c.output) {
        EXPECT_TRUE(setting.IsAutomationEnabled()) << "row " << i;
      }
      // The row's own list has to follow as well, not just the stored setting.
      EXPECT_EQ(rig.Pane(c.output).GetRowWidgets(i).curve->GetSelectedIndex(), c.curve);
    }
  }
}

// Filling the widgets from the settings must not write back into them, or merely opening the
// dialog would alter a table. One row gets distinct values so that a mix-up of rows or columns
// shows.
TEST(MIDICCSettingsPane, OpeningShowsTheRowsAndChangesNone) {
  GUITest::CTestResponder responder(6000);
  CPanesRig rig;
  IMIDICCSetting& row = rig.inputSettings.GetItem(2);
  row.SetMIDIEnabled(true);
  row.SetChannel(3);
  row.SetNumber(74);
  row.SetCurve(2);
  row.SetMin(1.5);
  row.SetMax(8.0);
  rig.outputSettings.GetItem(1).SetAutomationEnabled(true);
  // Taken before the dialog is created, so that it holds the values from before the widgets were
  // filled.
  const Audio::Plugin::CInputMIDICCSettings before = rig.inputSettings;
  ASSERT_TRUE(rig.dialog.Create());
  for (int i = 0; i < 4; ++i) {
    const IMIDICCSetting& now = rig.inputSettings.GetItem(i);
    const IMIDICCSetting& then = before.GetItem(i);
    EXPECT_EQ(now.IsMIDIEnabled(), then.IsMIDIEnabled());
    EXPECT_EQ(now.GetChannel(), then.GetChannel());
    EXPECT_EQ(now.GetNumber(), then.GetNumber());
    EXPECT_EQ(now.GetCurve(), then.GetCurve());
    EXPECT_EQ(now.IsAutomationEnabled(), then.IsAutomationEnabled());
  }
  EXPECT_TRUE(rig.outputSettings.GetItem(1).IsAutomationEnabled());
  EXPECT_FALSE(rig.outputSettings.GetItem(0).IsMIDIEnabled());
  const CMIDICCSettingsPane::CRowWidgets& shown = rig.dialog.GetInputPane().GetRowWidgets(2);
  EXPECT_STREQ(shown.channel->GetTextControl().GetValue(), "3");
  EXPECT_STREQ(shown.number->GetTextControl().GetValue(), "74");
  EXPECT_EQ(shown.curve->GetSelectedIndex(), 2);
  // Curve 2 on the input page is 5 - 2 = "Fast 3".
  EXPECT_EQ(DropDownTesting::Items(*shown.curve)[2], "Fast 3");
  EXPECT_TRUE(shown.midi->IsChecked());
  // Min and max are shown through the parameter's own formatting, here two decimals and a unit,
  // while the setting holds the plain 1.5 and 8.0.
  EXPECT_STREQ(shown.min->GetViewer().GetValue(), "1.50 Hz");
  EXPECT_STREQ(shown.max->GetViewer().GetValue(), "8.00 Hz");
  EXPECT_EQ(DropDownTesting::Items(*rig.dialog.GetOutputPane().GetRowWidgets(0).curve)[0], "Slow 5");
  EXPECT_EQ(DropDownTesting::Items(*shown.curve)[6], "Linear");
  // Tab 1 is the input page and tab 2 the output page.
  rig.dialog.SelectTab(1);
  rig.dialog.Show(true);
  // The row's values on screen: the MIDI box's tick and the channel's digit.
  EXPECT_TRUE(GUITest::PumpUntil([&] { return InkPixels(rig.dialog, *shown.midi) > 0; }));
  EXPECT_GT(InkPixels(rig.dialog, *shown.channel), 0);
  Shot(rig.dialog, "settings-dialog-input-page");
}

TEST(MIDICCSettingsPane, OneRowLearnsAtATimeFromTheMessagesReceived) {
  GUITest::CTestResponder responder(6000);
  CPanesRig rig;
  // Received before the dialog exists, so the row below can get it only from the message object,
  // not from being told of a change.
  rig.Receive(4, 30);
  ASSERT_TRUE(rig.dialog.Create());
  CMIDICCSettingsPane& pane = rig.dialog.GetInputPane();
  Tick(*pane.GetRowWidgets(1).learn, true);
  // Learning starts from the last message received.
  EXPECT_EQ(rig.inputSettings.GetItem(1).GetChannel(), 4);
  EXPECT_EQ(rig.inputSettings.GetItem(1).GetNumber(), 30);
  // Ticking a second row unticks the first, which keeps a later message from being written into
  // two rows.
  Tick(*pane.GetRowWidgets(3).learn, true);
  EXPECT_FALSE(pane.GetRowWidgets(1).learn->IsChecked());
  EXPECT_TRUE(pane.GetRowWidgets(3).learn->IsChecked());
  rig.Receive(2, 7);
  EXPECT_EQ(rig.inputSettings.GetItem(3).GetChannel(), 2);
  EXPECT_EQ(rig.inputSettings.GetItem(3).GetNumber(), 7);
  // Row 1 keeps channel 4 and number 30 from its own turn; the new message went to row 3 alone.
  EXPECT_EQ(rig.inputSettings.GetItem(1).GetChannel(), 4);
  EXPECT_EQ(rig.inputSettings.GetItem(1).GetNumber(), 30);
  EXPECT_STREQ(pane.GetRowWidgets(3).number->GetTextControl().GetValue(), "7");
  Tick(*pane.GetRowWidgets(3).learn, false);
  // With no row learning, a message changes nothing: number 99 arrives and row 3 stays at 7.
  rig.Receive(9, 99);
  EXPECT_EQ(rig.inputSettings.GetItem(3).GetNumber(), 7);
  // The other page learns on its own.
  EXPECT_EQ(rig.outputSettings.GetItem(0).GetNumber(), 0);
}

// Starts with the flag on, expects the table disabled and drawn grey, then clears the flag and
// expects the reverse.
TEST(MIDICCSettingsPane, UseGlobalSettingGreysTheWholeTable) {
  GUITest::CTestResponder responder(6000);
  CPanesRig rig(true);
  ASSERT_TRUE(rig.dialog.Create());
  CMIDICCSettingsPane& pane = rig.dialog.GetOutputPane();
  rig.dialog.SelectTab(2);
  rig.dialog.Show(true);
  auto widgets = [](const CMIDICCSettingsPane::CRowWidgets& row) {
    // Gathers the row's widgets as plain enable switches. The "All Parameters" row lacks some of
    // them, so the null pointers are moved to the end and cut off before anything is called on
    // them.
    std::vector<Core::IEnable*> all{row.automation, row.midi, row.channel, row.number, row.learn, row.curve,
                                    row.min, row.max};
    all.erase(std::remove(all.begin(), all.end(), nullptr), all.end());
    return all;
  };
  auto expectEnabled = [&](bool enabled) {
    // From -1, so that the "All Parameters" row is covered along with the two outputs.
    for (int row = -1; row < 2; ++row)
      for (Core::IEnable* widget : widgets(pane.GetRowWidgets(row)))
        EXPECT_EQ(widget->IsEnabled(), enabled) << "row " << row;
  };
  // The box itself stays enabled while the table is grey; otherwise the user could not switch the
  // global setting off again.
  ASSERT_NE(pane.GetUseGlobalBox(), nullptr);
  EXPECT_TRUE(pane.GetUseGlobalBox()->IsEnabled());
  expectEnabled(false);
  GUI::IWidget& learn = *pane.GetRowWidgets(0).learn;
  // A disabled caption is drawn lighter than the ink limit, so the count falls to 0. It is polled
  // because drawing happens while events are pumped.
  EXPECT_TRUE(GUITest::PumpUntil([&] { return InkPixels(rig.dialog, learn) == 0; }));
  Shot(rig.dialog, "settings-dialog-output-page-global");
  Tick(*pane.GetUseGlobalBox(), false);
  // The box writes straight through to the flag, without waiting for OK.
  EXPECT_FALSE(rig.outputFlag.GetValue());
  expectEnabled(true);
  EXPECT_TRUE(GUITest::PumpUntil([&] { return InkPixels(rig.dialog, learn) > 0; }));
  Shot(rig.dialog, "settings-dialog-output-page");
  // The input page follows its own flag.
  EXPECT_FALSE(rig.dialog.GetInputPane().GetRowWidgets(0).midi->IsEnabled());
}

// A page longer than the pane: the rows below the part first shown get
// their widgets once the page has been drawn, in line with the first row,
// and the links made with the page reach them before and after.
TEST(MIDICCSettingsPane, RowsBelowTheFirstViewGetTheirWidgetsOnceThePageIsDrawn) {
  GUITest::CTestResponder responder(6000);
  constexpr int kRows = 40;
  // The flag starts on, so widgets made later have to come up disabled.
  CPanesRig rig(true, kRows);
  rig.Receive(5, 20);
  ASSERT_TRUE(rig.dialog.Create());
  CMIDICCSettingsPane& pane = rig.dialog.GetInputPane();
  ASSERT_NE(pane.GetRowWidgets(0).midi, nullptr);
  ASSERT_NE(pane.GetRowWidgets(10).midi, nullptr);
  // Until the page has been drawn, a far row has null widgets although its setting exists. Rows 0
  // and 10 have theirs as soon as the dialog is created.
  EXPECT_EQ(pane.GetRowWidgets(kRows - 1).midi, nullptr);
  // "All Parameters" sets the rows without widgets as well.
  Tick(*pane.GetUseGlobalBox(), false);
  // The global setting is off just for this tick and on again after it. Row 39 has no box yet, so
  // its later widget must take the tick from the setting and the grey state from the flag.
  Tick(*pane.GetRowWidgets(-1).midi, true);
  Tick(*pane.GetUseGlobalBox(), true);
  for (int i = 0; i < kRows; ++i) EXPECT_TRUE(rig.inputSettings.GetItem(i).IsMIDIEnabled()) << "row " << i;

  rig.dialog.SelectTab(1);
  rig.dialog.Show(true);
  // Showing the page and pumping events is what brings the remaining widgets; the checks below
  // would meet null pointers without this wait.
  ASSERT_TRUE(GUITest::PumpUntil([&] { return pane.HasAllRowWidgets(); }));
  const std::vector<std::string> labels = pane.GetLabels();
  // Parameter names come last in the labels, after the headings, so the final 40 entries are the
  // rows in order.
  const std::vector<std::string> names(labels.end() - kRows, labels.end());
  EXPECT_EQ(names.front(), "In 1");
  EXPECT_EQ(names.back(), "In 40");
  const CMIDICCSettingsPane::CRowWidgets& first = pane.GetRowWidgets(0);
  int pitch = 0;
  for (int i = 1; i < kRows; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const CMIDICCSettingsPane::CRowWidgets& row = pane.GetRowWidgets(i);
    ASSERT_NE(row.max, nullptr);
    const int dy = row.midi->GetPosition().y - first.midi->GetPosition().y;
    // The step from row 0 to row 1 sets the measure, and row i must lie exactly i steps down. With
    // a step of 20, row 39 would be 780 below the first, so even one pixel of drift between early
    // and late rows fails.
    if (i == 1) pitch = dy;
    EXPECT_GT(pitch, 0);
    EXPECT_EQ(dy, pitch * i);
    // Pointers to members let the same comparison run over two columns.
    for (auto member : {&CMIDICCSettingsPane::CRowWidgets::midi, &CMIDICCSettingsPane::CRowWidgets::learn}) {
      EXPECT_EQ((row.*member)->GetPosition().x, (first.*member)->GetPosition().x);
      EXPECT_EQ((row.*member)->GetSize().height, (first.*member)->GetSize().height);
    }
    EXPECT_EQ(row.channel->GetPosition().y - first.channel->GetPosition().y, dy);
    EXPECT_EQ(row.number->GetPosition().x, first.number->GetPosition().x);
    EXPECT_EQ(row.curve->GetPosition().y - first.curve->GetPosition().y, dy);
    EXPECT_EQ(row.max->GetPosition().x, first.max->GetPosition().x);
    EXPECT_EQ(row.max->GetPosition().y - first.max->GetPosition().y, dy);
    // The late widgets show what was set before they existed: ticked through "All Parameters", and
    // disabled by the global flag.
    EXPECT_TRUE(row.midi->IsChecked());
    EXPECT_TRUE(row.midi->IsShown());
    EXPECT_FALSE(row.midi->IsEnabled());
    EXPECT_FALSE(row.max->IsEnabled());
  }

  // The last row learns and follows "Use global setting" like the first.
  CMIDICCSettingsPane::CRowWidgets last = pane.GetRowWidgets(kRows - 1);
  Tick(*pane.GetUseGlobalBox(), false);
  EXPECT_TRUE(last.learn->IsEnabled());
  EXPECT_TRUE(last.max->IsEnabled());
  // The message was received before this row had a learn box, yet ticking the box still takes
  // channel 5 and number 20 from it.
  Tick(*last.learn, true);
  EXPECT_EQ(rig.inputSettings.GetItem(kRows - 1).GetChannel(), 5);
  EXPECT_EQ(rig.inputSettings.GetItem(kRows - 1).GetNumber(), 20);
  EXPECT_STREQ(last.number->GetTextControl().GetValue(), "20");
  // The one-at-a-time rule also holds between a row built at once and one built later.
  Tick(*first.learn, true);
  EXPECT_FALSE(last.learn->IsChecked());

  // Scrolled to the end, the last row is on screen with its tick.
  pane.ScrollTo(Core::C2DPoint(0, pane.GetTableSize().height));
  EXPECT_TRUE(GUITest::PumpUntil([&] { return InkPixels(rig.dialog, *last.midi) > 0; }));
  EXPECT_TRUE(GUITest::PumpUntil([&] { return InkPixels(rig.dialog, *last.number) > 0; }));
  // The rows fit the width beside the vertical bar: no horizontal bar
  // under the last row.
  EXPECT_TRUE(pane.IsVerticalScrollerVisible());
  EXPECT_FALSE(pane.IsHorizontalScrollerVisible());
  EXPECT_EQ(pane.GetScrollOffset().x, 0);
  Shot(rig.dialog, "settings-dialog-input-page-end");
}

// Inputs accept 0 to 16, outputs 1 to 16. So 20 becomes 16 on both pages, while 0 is kept for an
// input and raised to 1 for an output. Text that is no number ends at 1 on the output page.
TEST(MIDICCSettingsPane, ChannelsAreClampedIntoTheRangeOfTheirPage) {
  GUITest::CTestResponder responder(6000);
  const struct {
    bool output;
    const char* typed;
    int32_t stored;
  } cases[] = {{false, "20", 16}, {false, "0", 0}, {true, "0", 1}, {true, "20", 16}, {true, "x", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.output ? "output " : "input ") + c.typed);
    CPanesRig rig;
    // Starts at the low end of the page's range, so the value is valid before the text is typed.
    rig.Settings(c.output).GetItem(0).SetChannel(c.output ? 1 : 0);
    ASSERT_TRUE(rig.dialog.Create());
    rig.Pane(c.output).GetRowWidgets(0).channel->GetTextControl().SetText(c.typed);
    EXPECT_EQ(rig.Settings(c.output).GetItem(0).GetChannel(), c.stored);
  }
}

TEST(MIDICCSettingsPane, OnlyTheOutputPageHasTheAutomationColumn) {
  GUITest::CTestResponder responder(6000);
  CPanesRig rig;
  ASSERT_TRUE(rig.dialog.Create());
  const std::vector<std::string> input = rig.dialog.GetInputPane().GetLabels();
  const std::vector<std::string> output = rig.dialog.GetOutputPane().GetLabels();
  const std::vector<std::string> inputHeadings{"Parameter Name", "Enable", "MIDI", "Channel", "(0-16)", "CC",
                                               "(0-127)", "Control", "Response", "Control", "Min", "Control",
                                               "Max", "All Parameters "};
  const std::vector<std::string> outputHeadings{"Parameter Name", "Enable", "Autom.", "Enable", "MIDI", "Channel",
                                                "(1-16)", "CC", "(0-127)", "Control", "Response", "Control", "Min",
                                                "Control", "Max", "All Parameters "};
  // A heading of two lines is two labels, "Enable" above "MIDI". The output page has two more than
  // the input page, "Enable" and "Autom.", hence 16 instead of 14 before the parameter names
  // begin.
  EXPECT_EQ(std::vector<std::string>(input.begin(), input.begin() + 14), inputHeadings);
  EXPECT_EQ(std::vector<std::string>(output.begin(), output.begin() + 16), outputHeadings);
  EXPECT_EQ(input.back(), "In 4");
  EXPECT_EQ(rig.dialog.GetInputPane().GetRowWidgets(0).automation, nullptr);
  EXPECT_NE(rig.dialog.GetOutputPane().GetRowWidgets(0).automation, nullptr);
}

// The row count is the smaller of the two: 2 parameters and 5 settings give 2 rows. A null
// parameter list gives a pane without rows. Both panes are built without a dialog around them.
TEST(MIDICCSettingsPane, MoreSettingsThanParametersShowOnlyTheCommonRows) {
  GUITest::CTestResponder responder(6000);
  CTestParams params(2, "In");
  Audio::Plugin::CInputMIDICCSettings settings(5);
  Audio::Plugin::CMIDICCMessage message;
  CMIDICCSettingsPane pane(message, &params, settings, nullptr);
  EXPECT_EQ(pane.GetRowCount(), 2);
  CMIDICCSettingsPane none(message, nullptr, settings, nullptr);
  EXPECT_FALSE(none.HasRows());
}

// The preset's own table is dropped when it follows the global settings.
TEST(MIDICCSettingsPane, PresetUseGlobalSettingTakesTheGlobalSettingsOnOk) {
  CDialogUser user;
  CSettingsRig rig;
  Audio::Plugin::CInputMIDICCSettings global(4);
  global.GetItem(2).SetNumber(11);
  global.GetItem(2).SetCurve(1);
  rig.settings.SetInputCCSettings(global);
  // Unlike the global 11, so the checks at the end can tell whose number was kept.
  rig.Input(2).SetNumber(90);
  rig.Connect();
  ASSERT_TRUE(rig.Open());
  // Cleared so that the script's first step waits for the dialog opened below.
  user.dialog = nullptr;
  // The script has to be in place before the dialog opens, because the call that shows it returns
  // with the dialog already dealt with. The first step waits for the dialog to be on screen; the
  // second works in it and clicks OK.
  GUITest::CScript script({[&] { return user.dialog != nullptr && user.dialog->IsShown(); },
                           [&] {
                             CMIDICCSettingsPane& pane = user.dialog->GetInputPane();
                             EXPECT_EQ(user.dialog->GetSelectedTab(), 1);
                             // Typed before the global setting is ticked, so the table holds an
                             // edit that OK must discard: row 2 goes from 90 to 40 and ends at the
                             // global 11.
                             pane.GetRowWidgets(2).number->GetTextControl().SetText("40");
                             Tick(*pane.GetUseGlobalBox(), true);
                             EXPECT_FALSE(pane.GetRowWidgets(2).number->IsEnabled());
                             user.dialog->GetOkButton().Click();
                             return true;
                           }});
  // The argument selects the page shown first, which the script checks as tab 1.
  rig.gui.ShowPresetSettings(1);
  ASSERT_TRUE(script.Finished());
  EXPECT_TRUE(rig.inputDefaults.GetValue());
  // All four rows are compared, as the whole global table replaces the preset's and not just the
  // row that was edited.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rig.Input(i).GetNumber(), global.GetItem(i).GetNumber()) << "row " << i;
    EXPECT_EQ(rig.Input(i).GetCurve(), global.GetItem(i).GetCurve()) << "row " << i;
  }
  // Following the global settings is a change to the preset, so it is marked as modified.
  EXPECT_TRUE(rig.gui.IsPresetModified());
}

}  // namespace

// The settings dialog on the test X server: its tabs by the parameters it
// is given, the tab it remembers, the preset and global openings of the
// interface (titles, Ok, Cancel, Escape and the close box) and the General
// page's rows. A script on the modal run's timers plays the user.

#include "PluginGUI/SettingsDialogTestSupport.h"

#include <X11/keysym.h>

#include <functional>

#include "Vexlo/Serialization/MemoryDataObject.h"

using namespace SettingsTest;
using SkinGUITest::kBlue;
using SkinGUITest::kGreen;
using SkinGUITest::kRed;

namespace {

using Step = std::function<bool()>;
// Tab face colours as 0xRRGGBB, compared exactly with what TabPixel reads, so a change to the
// colours the tabs are drawn in has to be repeated here.
constexpr uint32_t kSelectedTab = 0xECECEC;
constexpr uint32_t kIdleTab = 0xD4D4D4;

// A dialog of its own over lists of the given sizes.
struct CStandaloneDialog {
  // A null rate leaves the refresh rate box out of the General page.
  CStandaloneDialog(int inputs, int outputs, Core::TIValue<double>* rate = nullptr,
                    Core::TIValue<bool>* useGlobalSkin = nullptr)
      : inputParams(inputs, "In"),
        outputParams(outputs, "Out"),
        inputSettings(inputs),
        outputSettings(outputs),
        dialog(message, skinPath, &inputParams, inputSettings, &outputParams, outputSettings, rate, useGlobalSkin,
               nullptr, nullptr) {}

  // The dialog is built from the members above it, so it has to stay last: members are constructed
  // in this order and destroyed in reverse, which keeps the values alive for as long as the
  // dialog.
  Audio::Plugin::CMIDICCMessage message;
  DataModel::CCaptureText skinPath;
  CTestParams inputParams;
  CTestParams outputParams;
  Audio::Plugin::CInputMIDICCSettings inputSettings;
  Audio::Plugin::CMIDICCSettings outputSettings;
  CPluginSettingsDialog dialog;
};

// The tab's pixel a little inside its left edge, once drawn.
uint32_t TabPixel(CPluginSettingsDialog& dialog, int index) {
  // Before the first paint the pixel says nothing about the tab, so a caller polls with PumpUntil
  // first.
  const Core::C2DRectangle tab = dialog.GetTabs().GetTabRect(index);
  return PixelOfWidget(dialog, dialog.GetTabs(), tab.origin.x + 3, tab.origin.y + 6);
}

// Answers a copy, which stays valid after the local string that took over the settings' text is
// gone.
std::string GlobalSkinOf(const Audio::Plugin::IAudioPluginDefaultSettings& settings) {
  Core::CCharString path;
  path.Adopt(settings.GetSkinFile());
  return path.GetString();
}

TEST(SettingsDialog, TabsFollowTheParametersAndAnIndexPastThemChangesNothing) {
  GUITest::CTestResponder responder(6000);
  const struct {
    int inputs, outputs;
    std::vector<std::string> tabs;
  } cases[] = {
      {4, 2, {"General", "Control Input", "Control Output"}},
      {4, 0, {"General", "Control Input"}},
      {0, 0, {"General"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.inputs) + " inputs, " + std::to_string(c.outputs) + " outputs");
    CStandaloneDialog rig(c.inputs, c.outputs);
    ASSERT_TRUE(rig.dialog.Create());
    EXPECT_EQ(rig.dialog.GetTabLabels(), c.tabs);
    EXPECT_EQ(rig.dialog.GetTabs().GetTabCount(), static_cast<int>(c.tabs.size()));
    // With 4 inputs and 2 outputs there are three tabs, so last is 2; the calls with 3 and -1
    // below must both leave tab 2 selected.
    const int last = static_cast<int>(c.tabs.size()) - 1;
    rig.dialog.SelectTab(last);
    rig.dialog.SelectTab(last + 1);
    rig.dialog.SelectTab(-1);
    EXPECT_EQ(rig.dialog.GetSelectedTab(), last);
    rig.dialog.Show(true);
    EXPECT_TRUE(GUITest::PumpUntil([&] { return TabPixel(rig.dialog, last) == kSelectedTab; }));
    // With General alone, tab 0 is the selected one and there is no idle tab to look at.
    if (last > 0) {
      EXPECT_EQ(TabPixel(rig.dialog, 0), kIdleTab);
    }
    if (last == 1) Shot(rig.dialog, "settings-dialog-two-tabs");
    rig.dialog.Destroy();
    // The selection belongs to the dialog object and outlives its window, which the round trip
    // test below relies on.
    EXPECT_EQ(rig.dialog.GetSelectedTab(), last);
  }
}

TEST(SettingsDialog, TheTabShownRoundTripsThroughTheDialogState) {
  GUITest::CTestResponder responder(6000);
  Serialization::CMemDataObject state;
  {
    CStandaloneDialog rig(4, 2);
    ASSERT_TRUE(rig.dialog.Create());
    // A first opening finds nothing to read and keeps the first tab.
    EXPECT_FALSE(rig.dialog.DeSerialize(state));
    EXPECT_EQ(rig.dialog.GetSelectedTab(), 0);
    rig.dialog.SelectTab(2);
    // The state is written after the window is gone, so the tab cannot be asked of the tab
    // control's window at that point.
    rig.dialog.Destroy();
    EXPECT_TRUE(rig.dialog.Serialize(state));
  }
  // Both start at -1, a value the dialog is not expected to write, so a read that leaves them
  // alone is caught below.
  int32_t version = -1;
  int32_t tab = -1;
  // The names "v" and "tab" and version 0 are the stored form; changing them in the dialog means
  // that states saved earlier need thought.
  EXPECT_TRUE(state.ReadInt("v", version));
  EXPECT_TRUE(state.ReadInt("tab", tab));
  EXPECT_EQ(version, 0);
  EXPECT_EQ(tab, 2);
  // The same parameter counts as before, so that tab 2 exists when the state is read.
  CStandaloneDialog again(4, 2);
  ASSERT_TRUE(again.dialog.Create());
  EXPECT_TRUE(again.dialog.DeSerialize(state));
  EXPECT_EQ(again.dialog.GetSelectedTab(), 2);
}

// Opens a dialog of the interface and plays the steps in its modal run
// once it shows; answers whether every step ran.
bool RunOpening(CDialogUser& user, const std::function<void()>& open, std::vector<Step> steps) {
  // Forgets the dialog of an earlier opening; otherwise the waiting step could take the old
  // pointer for the new dialog.
  user.dialog = nullptr;
  std::vector<Step> all{[&user] { return user.dialog != nullptr && user.dialog->IsShown(); }};
  all.insert(all.end(), steps.begin(), steps.end());
  // The script has to exist before open is called, because open returns only when the modal run
  // ends. The steps therefore have to close the dialog themselves, as the last one here does in
  // each test.
  GUITest::CScript script(all);
  open();
  return script.Finished();
}

// Makes a step that is done after one run. A step that may need another try returns its own bool
// instead, as the Escape case below does.
Step Do(std::function<void()> action) {
  return [action] {
    action();
    return true;
  };
}

TEST(SettingsDialog, TitlesNameTheProductAndTheKindOfSettings) {
  CDialogUser user;
  CSettingsRig rig;
  rig.Connect();
  ASSERT_TRUE(rig.Open());
  std::string title;
  // The title is copied out before the cancel, since the dialog is not to be used once its run has
  // ended.
  auto readTitle = Do([&] {
    title = user.dialog->GetTitle();
    user.dialog->OnCancel();
  });
  ASSERT_TRUE(RunOpening(user, [&] { rig.gui.ShowPresetSettings(-1); }, {readTitle}));
  EXPECT_EQ(title, "Plate Current Preset Settings");
  ASSERT_TRUE(RunOpening(user, [&] { rig.gui.ShowGlobalSettings(); }, {readTitle}));
  EXPECT_EQ(title, "Plate Global Settings");
  // The changed connections take effect through a second Connect; without product info the title
  // loses its first word, from "Plate Global Settings" to "Global Settings".
  rig.connections.productInfo = nullptr;
  rig.Connect();
  ASSERT_TRUE(RunOpening(user, [&] { rig.gui.ShowGlobalSettings(); }, {readTitle}));
  EXPECT_EQ(title, "Global Settings");
}

TEST(SettingsDialog, EscapeCancelAndTheCloseBoxChangeNothingButTheTabIsKept) {
  CDialogUser user;
  CSettingsRig rig;
  rig.Connect();
  ASSERT_TRUE(rig.Open());
  ASSERT_TRUE(rig.Shows(kBlue));
  rig.Input(1).SetNumber(20);
  const struct {
    const char* way;
    // Answers whether it is done.
    std::function<bool(CPluginSettingsDialog&)> close;
  } ways[] = {
      {"Cancel",
       [](CPluginSettingsDialog& d) {
         d.GetCancelButton().Click();
         return true;
       }},
      {"Escape",
       [&rig](CPluginSettingsDialog& d) {
         // Nobody hands the keyboard to a new window on this server.
         if (!d.HasFocus()) {
           // The first run only moves the focus and answers false; a later run finds the dialog
           // focused and types the key. Typing at once would send Escape while another window may
           // hold the keyboard.
           XSetInputFocus(rig.host.GetDisplay(), XWindowOf(d), RevertToParent, CurrentTime);
           XSync(rig.host.GetDisplay(), False);
           return false;
         }
         rig.host.Type(XK_Escape);
         return true;
       }},
      {"the close box",
       [](CPluginSettingsDialog& d) {
         SendDeleteWindow(d);
         return true;
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    ASSERT_TRUE(RunOpening(user, [&] { rig.gui.ShowPresetSettings(-1); },
                           {Do([&] {
                              // Edits the box, the path and the tab, so that there is something to
                              // discard; of the three only the tab may survive the closing.
                              CPluginSettingsDialog& d = *user.dialog;
                              Tick(*d.GetGeneralPane().GetUseGlobalSkinBox(), false);
                              d.GetGeneralPane().GetSkinPathBox().GetTextValue().SetValue(rig.ownSkin.c_str());
                              d.GetTabs().SelectTab(2);
                            }),
                            [&] { return way.close(*user.dialog); }}));
    EXPECT_TRUE(rig.gui.UsesDefaultSkin());
    EXPECT_EQ(std::string(rig.gui.GetSkinFilePath()), rig.globalSkin);
    EXPECT_FALSE(rig.gui.IsPresetModified());
    EXPECT_EQ(rig.Input(1).GetNumber(), 20);
    EXPECT_EQ(GlobalSkinOf(rig.settings), rig.globalSkin);
    int shownTab = -1;
    // Opening with -1 asks for no particular tab and so shows the remembered one, here 2, while 0
    // asks for the first tab.
    ASSERT_TRUE(RunOpening(user, [&] { rig.gui.ShowPresetSettings(-1); }, {Do([&] {
                             shownTab = user.dialog->GetSelectedTab();
                             user.dialog->OnCancel();
                           })}));
    EXPECT_EQ(shownTab, 2);
    // Back to the first tab for the next way.
    ASSERT_TRUE(RunOpening(user, [&] { rig.gui.ShowPresetSettings(0); }, {Do([&] { user.dialog->OnCancel(); })}));
  }
  // Checked after the loop, so it covers the three ways of closing and the extra openings between
  // them.
  EXPECT_EQ(rig.settings.saves, 0);
}

TEST(SettingsDialog, PresetUseGlobalSkinShowsTheGlobalSkinAndReloadsOnlyWhenItDiffers) {
  CDialogUser user;
  CSettingsRig rig;
  rig.Connect();
  ASSERT_TRUE(rig.Open());
  // Starts from a preset with its own red skin. The flag is cleared afterwards, so that the
  // modified state seen after Ok comes from Ok itself.
  rig.gui.LoadSkinFile(rig.ownSkin.c_str());
  ASSERT_TRUE(rig.Shows(kRed));
  rig.gui.ClearModified();
  ASSERT_TRUE(RunOpening(user, [&] { rig.gui.ShowPresetSettings(-1); },
                         {Do([&] {
                            auto& pane = user.dialog->GetGeneralPane();
                            EXPECT_TRUE(pane.GetSkinPathBox().IsEnabled());
                            // Ticking greys the path at once, before Ok is clicked.
                            Tick(*pane.GetUseGlobalSkinBox(), true);
                            EXPECT_FALSE(pane.GetSkinPathBox().IsEnabled());
                            user.dialog->GetOkButton().Click();
                          })}));
  EXPECT_TRUE(rig.Shows(kBlue));
  EXPECT_TRUE(rig.gui.UsesDefaultSkin());
  EXPECT_TRUE(rig.gui.IsPresetModified());

  // The skin shown already is the global one: its file changed on disk
  // meanwhile, and the colour that stays shows it was not read again.
  rig.gui.ClearModified();
  rig.WriteSkin("data/Skins/default.xml", kGreen, 120, 80);
  ASSERT_TRUE(RunOpening(user, [&] { rig.gui.ShowPresetSettings(-1); },
                         {Do([&] { user.dialog->GetOkButton().Click(); })}));
  // An unchanged colour cannot be waited for, so a reload that should not happen gets time to show
  // up before the pixel is read.
  GUITest::Settle();
  EXPECT_EQ(rig.Pixel(5, 5), SkinGUITest::ColorValue(kBlue));
  // Ok marks the preset modified even when nothing was edited in the dialog.
  EXPECT_TRUE(rig.gui.IsPresetModified());
}

TEST(SettingsDialog, GlobalOkSavesTheGlobalsOnlyWhileThePresetHasItsOwnSkin) {
  CDialogUser user;
  CSettingsRig rig;
  rig.Connect();
  ASSERT_TRUE(rig.Open());
  rig.gui.LoadSkinFile(rig.ownSkin.c_str());
  ASSERT_TRUE(rig.Shows(kRed));
  rig.gui.ClearModified();
  // A third colour: green in the window would mean that the new global skin had wrongly replaced
  // the preset's red one.
  const std::string other = rig.WriteSkin("user/Skins/other.xml", kGreen, 120, 80);
  ASSERT_TRUE(RunOpening(user, [&] { rig.gui.ShowGlobalSettings(); },
                         {Do([&] {
                            auto& pane = user.dialog->GetGeneralPane();
                            EXPECT_EQ(pane.GetUseGlobalSkinBox(), nullptr);
                            // A failed ASSERT leaves only this lambda. Do still answers true, so
                            // the next step clicks Ok and the modal run ends.
                            ASSERT_NE(pane.GetRefreshRateBox(), nullptr);
                            EXPECT_STREQ(pane.GetRefreshRateBox()->GetTextControl().GetValue(), "50");
                            EXPECT_TRUE(pane.GetSkinPathBox().IsEnabled());
                            pane.GetRefreshRateBox()->GetTextControl().SetText("1000");
                            pane.GetSkinPathBox().GetTextValue().SetValue(other.c_str());
                          }),
                          [&] {
                            Shot(*user.dialog, "settings-dialog-global-general");
                            user.dialog->GetOkButton().Click();
                            return true;
                          }}));
  // The typed 1000 was clamped to the upper limit of 500.
  EXPECT_EQ(rig.settings.GetOutputRefreshRate(), 500.0);
  EXPECT_EQ(GlobalSkinOf(rig.settings), other);
  // One Ok makes one save, although both the rate and the skin changed.
  EXPECT_EQ(rig.settings.saves, 1);
  GUITest::Settle();
  EXPECT_EQ(rig.Pixel(5, 5), SkinGUITest::ColorValue(kRed));
  EXPECT_FALSE(rig.gui.IsPresetModified());
}

TEST(GeneralSettingsPane, RefreshRateIsClampedIntoOneTo500Hz) {
  GUITest::CTestResponder responder(6000);
  // What is stored and what is shown can differ: 120.4 is kept in full but shown as 120. Text that
  // is no number, such as "fast", keeps the rate that was there, here 50.
  const struct {
    const char* typed;
    double stored;
    const char* shown;
  } cases[] = {{"1000", 500.0, "500"}, {"0", 1.0, "1"}, {"120.4", 120.4, "120"}, {"fast", 50.0, "50"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new rate for each case, so that "fast" falls back to 50 and not to what the case before it
    // stored.
    Core::TValue<double> rate(50.0);
    CStandaloneDialog rig(0, 0, &rate);
    ASSERT_TRUE(rig.dialog.Create());
    auto* box = rig.dialog.GetGeneralPane().GetRefreshRateBox();
    ASSERT_NE(box, nullptr);
    box->GetTextControl().SetText(c.typed);
    EXPECT_DOUBLE_EQ(rate.GetValue(), c.stored);
    EXPECT_STREQ(box->GetTextControl().GetValue(), c.shown);
  }
}

TEST(GeneralSettingsPane, UseGlobalSkinGreysThePathAndBrowseFromTheStart) {
  GUITest::CTestResponder responder(6000);
  // True before the dialog is created, so the greyed state has to come from the value itself and
  // not from a click.
  Core::TValue<bool> useGlobal(true);
  CStandaloneDialog rig(0, 0, nullptr, &useGlobal);
  ASSERT_TRUE(rig.dialog.Create());
  auto& pane = rig.dialog.GetGeneralPane();
  EXPECT_EQ(pane.GetRefreshRateBox(), nullptr);
  EXPECT_FALSE(pane.GetSkinPathBox().IsEnabled());
  EXPECT_FALSE(pane.GetBrowseButton().IsEnabled());
  rig.dialog.Show(true);
  Shot(rig.dialog, "settings-dialog-preset-general-global-skin");
  Tick(*pane.GetUseGlobalSkinBox(), false);
  // The tick is written to the value directly, without waiting for Ok.
  EXPECT_FALSE(useGlobal.GetValue());
  EXPECT_TRUE(pane.GetSkinPathBox().IsEnabled());
  EXPECT_TRUE(pane.GetBrowseButton().IsEnabled());
}

TEST(GeneralSettingsPane, BrowseOpensOnTheFileShownAndTakesTheChoice) {
  CDialogUser user;
  CStandaloneDialog rig(0, 0);
  // Used here only for its folder and for writing skin files; its interface is not opened.
  SkinGUITest::CGUIRig files;
  const std::string shown = files.WriteSkin("user/Skins/own.xml", kRed, 10, 10);
  const std::string chosen = files.WriteSkin("user/Skins/chosen.xml", kRed, 10, 10);
  ASSERT_TRUE(rig.dialog.Create());
  rig.skinPath.SetValue(shown.c_str());
  rig.dialog.GetGeneralPane().Browse();  // cancelled
  EXPECT_EQ(std::string(rig.skinPath.GetValue()), shown);
  // Answers the next file dialog only; the Browse before it and the one after it get no choice.
  user.WillChoose(chosen);
  rig.dialog.GetGeneralPane().Browse();
  EXPECT_EQ(std::string(rig.skinPath.GetValue()), chosen);
  // A path to a file that does not exist: the request is expected to carry neither folder nor
  // name, although the folder itself is there.
  rig.skinPath.SetValue((files.root.Path() + "/nowhere.xml").c_str());
  rig.dialog.GetGeneralPane().Browse();
  ASSERT_EQ(user.fileRequests.size(), 3u);
  const std::string folder = files.root.Path() + "/user/Skins/";
  // The path shown is split in two, the folder with its closing slash and the bare file name.
  EXPECT_EQ(user.fileRequests[0], std::make_pair(folder, std::string("own.xml")));
  EXPECT_EQ(user.fileRequests[2], std::make_pair(std::string(), std::string()));
}

}  // namespace

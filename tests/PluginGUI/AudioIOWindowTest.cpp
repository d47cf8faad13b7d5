// The hosted plug-in's I/O window on the test X server, over the hosting
// tests' plug-in set to as many channels as a case needs: a timer of the
// window's modal run plays the user and reads the controls; the map the
// window edited is read after the run.

// Before the X11 headers, whose macros clash with its names.
#include "TestPluginControl.h"

#include "TestSupport/GUITestSupport.h"

#include <X11/keysym.h>

#include <functional>
#include <string>
#include <vector>

#include "DropDownListTestSupport.h"
#include "Vexlo/Audio/Plugin/IAudioPlugin.h"
#include "Vexlo/Audio/PluginHost/GUI/AudioPluginIOWindow.h"
#include "Vexlo/Audio/VSTHost/VSTPluginPropertyValue.h"
#include "Vexlo/DataModel/GUIWidgets/SysParamWidgets.h"
#include "Vexlo/GUI/X11/X11Window.h"
#include "Vexlo/System/CodeModuleBundle.h"

namespace {

using namespace Vexlo;
namespace DSP = Vexlo::Audio::DSP;
using Audio::PluginHost::CAudioPluginIOWindow;
using GUITest::CScript;
using Step = std::function<bool()>;

// The test plug-in with that many inputs and outputs, set up at 48 kHz.
class CTestPlugin {
 public:
  // The plug-in is configured through a function its own module exports, so the counts must be
  // handed over before LoadPlugin creates it. The function pointer belongs to the loaded module,
  // which is why the bundle is released only after the last call. The null call comes while the
  // local config is still alive, as no pointer to it may outlast the constructor.
  CTestPlugin(int inputs, int outputs) {
    System::CBundle* bundle = System::LoadBundle(VEXLO_SLOT_TEST_VST_PATH);
    auto configure = reinterpret_cast<void (*)(const TestPlugin::TestPluginConfig*)>(
        System::GetBundleFunction(bundle, "VexloTestPluginConfigure"));
    TestPlugin::TestPluginConfig config;
    config.inputs = inputs;
    config.outputs = outputs;
    configure(&config);
    // The host's settings get the same channel counts as the plug-in's configuration, so that the
    // two sides agree, and they are given before the load.
    value.Init(DSP::CAudioInitSettings{48000.0, 256, inputs, outputs, 0, 0});
    // An ASSERT cannot stand in a constructor because it returns, so a failed load is recorded and
    // the null configuration and the release still follow.
    EXPECT_TRUE(value.LoadPlugin(VEXLO_SLOT_TEST_VST_PATH, 0));
    configure(nullptr);
    System::ReleaseBundle(bundle);
  }
  // The reference points into the plug-in held by value. Tests therefore declare the CTestPlugin
  // before the window that works on it, so that it is destroyed after the window.
  Audio::Plugin::IAudioProcessor& Processor() { return value.GetPlugin()->GetProcessor(); }

  Audio::VSTHost::CVSTPluginPropertyValue value;
};

using DropDownTesting::Items;
using DropDownTesting::Pick;

// The helpers don't act themselves: each returns a step that the script runs later, inside
// ShowModal. A step gives false while what it waits for has not come, and true once it is done.
class AudioIOWindowTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no case goes on without a display to
  // talk to.
  void SetUp() override { ASSERT_TRUE(host.IsValid()); }

  // Shown and holding the keyboard (nobody hands it to a new window on
  // this server).
  Step Shown(CAudioPluginIOWindow& window) {
    // Works in stages over several calls. It gives false until the native window and the count
    // list exist, then asks for the focus and still gives false. True comes only from a call that
    // finds the focus already held.
    return [this, &window] {
      GUI::CX11Window* native = GUI::CX11Window::FromHandle(window.GetNativeHandle());
      if (native == nullptr || window.GetCountList(true) == nullptr) return false;
      if (window.HasFocus()) return true;
      XWindowAttributes attributes{};
      // The X server answers a focus request for a window that is not viewable with an error, so
      // the map state is asked first.
      if (XGetWindowAttributes(host.GetDisplay(), native->GetXWindow(), &attributes) &&
          attributes.map_state == IsViewable)
        XSetInputFocus(host.GetDisplay(), native->GetXWindow(), RevertToParent, CurrentTime);
      XSync(host.GetDisplay(), False);
      return false;
    };
  }
  Step Do(std::function<void()> action) {
    // The action is copied into the step, since Do has returned long before the step runs. What
    // the tests' own lambdas capture by reference must still exist during ShowModal.
    return [action] {
      action();
      return true;
    };
  }
  Step Type(KeySym keysym) {
    // A key goes to the window with the focus, so scripts that type begin with Shown. Return and
    // Escape end the modal run and therefore stand last.
    return [this, keysym] {
      host.Type(keysym);
      return true;
    };
  }
  Step Shot(CAudioPluginIOWindow& window, const std::string& name) {
    // The name is copied because the step runs later; the window is kept by reference. Without a
    // screenshot folder the step passes and takes no picture.
    return [this, &window, name] {
      const std::string folder = GUITest::ScreenshotFolder();
      if (folder.empty()) return true;
      GUITest::Settle();
      GUITest::SaveWindowScreenshot(host.GetDisplay(),
                                    GUI::CX11Window::FromHandle(window.GetNativeHandle())->GetXWindow(),
                                    folder + "/" + name + ".png");
      return true;
    };
  }

  GUITest::CTestResponder responder{6000};
  GUITest::CHostWindow host{50, 50};
};

TEST_F(AudioIOWindowTest, CountsShowNumberedRowsWithTheirChannelsAndOkKeepsTheEdits) {
  // The plug-in's 4 inputs and 2 outputs limit the count lists, while the 6 channels given to the
  // window fill the channel lists.
  CTestPlugin plugin(4, 2);
  DSP::CProcessorIOMap map;
  CAudioPluginIOWindow window(map, plugin.Processor(), 6, 6);
  window.SetTitle("Plate Audio I/O");
  CScript script({Shown(window), Do([&] {
                    EXPECT_EQ(Items(*window.GetCountList(true)),
                              (std::vector<std::string>{"Automatic (4)", "0 Inputs", "1 Input", "2 Inputs", "3 Inputs",
                                                        "4 Inputs"}));
                    EXPECT_EQ(Items(*window.GetCountList(false)),
                              (std::vector<std::string>{"Automatic (2)", "0 Outputs", "1 Output", "2 Outputs"}));
                    // An untouched map shows as "Automatic", and then neither title nor rows are
                    // displayed.
                    EXPECT_EQ(window.GetCountList(true)->GetSelectedIndex(), 0);
                    EXPECT_FALSE(window.IsTitleDisplayed(true));
                    EXPECT_FALSE(window.IsRowDisplayed(true, 0));
                    // "Automatic" takes index 0, so a count of n sits at n + 1: index 3 is two
                    // inputs. The effect is checked in the next step.
                    Pick(*window.GetCountList(true), 3);  // two inputs
                  }),
                  Do([&] {
                    EXPECT_TRUE(window.IsTitleDisplayed(true));
                    EXPECT_TRUE(window.IsRowDisplayed(true, 1));
                    EXPECT_FALSE(window.IsRowDisplayed(true, 2));
                    // Index 0 of a channel list is "None", so channel c sits at c + 1. Leaving
                    // "Automatic" gives each row its own channel: row 0 is at 1 and row 1 at 2.
                    EXPECT_EQ(window.GetChannelList(true, 0).GetSelectedIndex(), 1);
                    EXPECT_EQ(window.GetChannelList(true, 1).GetSelectedIndex(), 2);
                    // "None" and the six channels make seven entries.
                    EXPECT_EQ(Items(window.GetChannelList(true, 0)).size(), 7u);
                    EXPECT_TRUE(window.GetChannelList(true, 0).IsShown());
                    EXPECT_FALSE(window.GetChannelList(true, 2).IsShown());
                    Pick(*window.GetCountList(true), 4);  // three inputs
                  }),
                  Do([&] {
                    EXPECT_TRUE(window.IsRowDisplayed(true, 2));
                    // A row added to an explicit count starts at "None", unlike the two rows that
                    // came from "Automatic".
                    EXPECT_EQ(window.GetChannelList(true, 2).GetSelectedIndex(), 0);
                    Pick(window.GetChannelList(true, 0), 0);  // "None"
                    Pick(window.GetChannelList(true, 1), 5);  // the fifth channel
                  }),
                  Shot(window, "audio-io-three-inputs"), Type(XK_Return)});
  EXPECT_TRUE(window.ShowModal(nullptr));
  // A run that ended early would have skipped checks inside the steps, so the script must have
  // reached its end.
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(window.IsCreated());
  EXPECT_EQ(map.GetInputsCount(), 3);
  // Index 0 was picked for the first row and is stored as -1; index 5 in the second row is stored
  // as channel 5 - 1 = 4.
  EXPECT_EQ(map.GetInputChannel(0), -1);
  EXPECT_EQ(map.GetInputChannel(1), 4);
  // The output list was never touched, so its count stays at -1, which is "Automatic".
  EXPECT_EQ(map.GetOutputsCount(), -1);
}

TEST_F(AudioIOWindowTest, EscapeCancelsAndAnExplicitCountReadsJustAutomatic) {
  CTestPlugin plugin(2, 2);
  DSP::CProcessorIOMap map;
  map.SetOutputsCount(2);
  CAudioPluginIOWindow window(map, plugin.Processor(), 2, 2);
  CScript script({Shown(window), Do([&] {
                    EXPECT_EQ(window.GetCountList(false)->GetItemTitle(0), std::string("Automatic"));
                    // The explicit count of 2 sits at index 2 + 1 = 3.
                    EXPECT_EQ(window.GetCountList(false)->GetSelectedIndex(), 3);
                    EXPECT_TRUE(window.IsRowDisplayed(false, 1));
                  }),
                  Type(XK_Escape)});
  EXPECT_FALSE(window.ShowModal(nullptr));
  EXPECT_TRUE(script.Finished());
}

TEST_F(AudioIOWindowTest, RowsThatWouldPassTheListHeightWrapIntoAFurtherColumn) {
  CTestPlugin plugin(24, 2);
  DSP::CProcessorIOMap map;
  map.SetInputsCount(24);
  CAudioPluginIOWindow window(map, plugin.Processor(), 24, 24);
  CScript script({Shown(window), Do([&] {
                    const Core::C2DPoint first = window.GetChannelList(true, 0).GetParentPosition();
                    const Core::C2DPoint last = window.GetChannelList(true, 23).GetParentPosition();
                    // A larger x for row 23 than for row 0 means that the rows went on in another
                    // column.
                    EXPECT_GT(last.x, first.x);
                    // With all 24 rows shown the window may be at most 620 high, so the rows must
                    // not simply lengthen it.
                    EXPECT_LE(window.GetSize().height, 420 + 200);
                  }),
                  Shot(window, "audio-io-wrapped"), Do([&] { window.GetCancelButton().Click(); })});
  // The Cancel button ends the run with false, just as Escape does.
  EXPECT_FALSE(window.ShowModal(nullptr));
  EXPECT_TRUE(script.Finished());
}

}  // namespace

// The slot action of a grid slot: its attributes, the slot's status as the
// skin shows it, bypass, and the hosted plug-in's own gestures becoming
// change notifications and undo steps of the skin, also when they come
// from another thread.

#include <gtest/gtest.h>

#include <thread>

#include "PluginGUI/SlotActionTestSupport.h"

namespace {

using namespace SlotTest;
using PluginHost::CLoadAudioPluginAction;

// Each attribute gets a value made from its own name, and the tables pair names with pointers to
// members, so two fields read from each other's attribute would be noticed.
TEST(SlotActionAttributes, EveryAttributeIsReadAndListsKeepTheirGaps) {
  const std::vector<std::pair<const char*, std::string CLoadAudioPluginAction::CAttributes::*>> texts = {
      {"plugin_property_id", &CLoadAudioPluginAction::CAttributes::pluginPropertyId},
      {"sample_rate_param_id", &CLoadAudioPluginAction::CAttributes::sampleRateParamId},
      {"max_block_size_param_id", &CLoadAudioPluginAction::CAttributes::maxBlockSizeParamId},
      {"plugin_name_string_id", &CLoadAudioPluginAction::CAttributes::nameStringId},
      {"plugin_custom_name_string_id", &CLoadAudioPluginAction::CAttributes::customNameStringId},
      {"plugin_error_param_id", &CLoadAudioPluginAction::CAttributes::errorParamId},
      {"plugin_loaded_param_id", &CLoadAudioPluginAction::CAttributes::loadedParamId},
      {"plugin_bypass_param_id", &CLoadAudioPluginAction::CAttributes::bypassParamId},
      {"plugin_show_editor_param_id", &CLoadAudioPluginAction::CAttributes::showEditorParamId},
      {"plugin_editor_h_position_param_id", &CLoadAudioPluginAction::CAttributes::editorHPositionParamId},
      {"plugin_editor_v_position_param_id", &CLoadAudioPluginAction::CAttributes::editorVPositionParamId},
      {"track_plugin_undo_param_id", &CLoadAudioPluginAction::CAttributes::trackUndoParamId},
      {"vst_path_string_id", &CLoadAudioPluginAction::CAttributes::pluginFolderStringId},
      {"message_string_id", &CLoadAudioPluginAction::CAttributes::messageStringId},
      {"param_mapping_property_id", &CLoadAudioPluginAction::CAttributes::mappingPropertyId},
      {"midi_routing_property_id", &CLoadAudioPluginAction::CAttributes::routingPropertyId},
      {"generic_editor_skin_path", &CLoadAudioPluginAction::CAttributes::genericEditorSkinPath},
      {"display_prefix", &CLoadAudioPluginAction::CAttributes::displayPrefix},
  };
  const std::vector<std::pair<const char*, std::vector<std::string> CLoadAudioPluginAction::CAttributes::*>> lists =
      {
          {"mapping_parameters_ids", &CLoadAudioPluginAction::CAttributes::controlIds},
          {"mapping_parameters_names_strings_ids", &CLoadAudioPluginAction::CAttributes::controlNameIds},
          {"mapping_enabled_param_ids", &CLoadAudioPluginAction::CAttributes::controlEnabledIds},
          {"midi_input_ports", &CLoadAudioPluginAction::CAttributes::midiInputPorts},
          {"midi_output_ports", &CLoadAudioPluginAction::CAttributes::midiOutputPorts},
      };
  // 18 texts and 5 lists. A row lost from a table fails here; a new attribute needs both a row and
  // a higher number.
  EXPECT_EQ(texts.size() + lists.size(), 23u);
  Containers::CNamedAttributes attributes;
  for (const auto& [name, member] : texts) attributes.SetValue(name, (std::string("v.") + name).c_str());
  // "a;;name" must split into three items with an empty one in the middle. Dropping it would move
  // later items to another position.
  for (const auto& [name, member] : lists) attributes.SetValue(name, (std::string("a;;") + name).c_str());
  // Creating an action and reading its attributes needs no skin capture, change command or third
  // argument, so all three are null.
  PluginHost::CLoadAudioPluginActionFactory factory(nullptr, nullptr, nullptr);
  std::unique_ptr<Vexlo::AppEngine::ICustomAction> made(factory.CreateAction(attributes));
  auto& read = static_cast<CLoadAudioPluginAction&>(*made).GetAttributes();
  for (const auto& [name, member] : texts) EXPECT_EQ(read.*member, std::string("v.") + name) << name;
  for (const auto& [name, member] : lists) {
    const std::vector<std::string> expected = {"a", "", name};
    EXPECT_EQ(read.*member, expected) << name;
  }

  // Absent or empty: the published audio set-up, and no items.
  Containers::CNamedAttributes bare;
  // The block size is present but empty and the sample rate is absent, so both ways to reach a
  // default are covered.
  bare.SetValue("max_block_size_param_id", "");
  std::unique_ptr<Vexlo::AppEngine::ICustomAction> plain(factory.CreateAction(bare));
  auto& defaults = static_cast<CLoadAudioPluginAction&>(*plain).GetAttributes();
  EXPECT_EQ(defaults.sampleRateParamId, "dsp.sample_rate");
  EXPECT_EQ(defaults.maxBlockSizeParamId, "dsp.max_block_size");
  EXPECT_TRUE(defaults.controlIds.empty());
}

// The answer is -1 when the prefix is missing, when no digits follow it, and when the number does
// not fit: 99999999999 is beyond a 32-bit int.
TEST(SlotActionAttributes, TheSlotIndexIsTheNumberAfterThePropertyPrefix) {
  const struct {
    const char* id;
    int slot;
  } cases[] = {
      {"dsp.input_property7", 7}, {"dsp.input_property63", 63}, {"dsp.input_property", -1},
      {"slot", -1},               {"", -1},                     {"dsp.input_property99999999999", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(CLoadAudioPluginAction::ParseSlotIndex(c.id), c.slot) << c.id;
}

TEST(SlotActionAttach, ResolvesWhatItNamesReportsWhatIsMissingAndKeepsGapsInLists) {
  CSlotRig rig;
  auto* control = new CCaptureParam();
  rig.model.AddObject("c1", control, nullptr, 1);
  rig.model.AddObject("c2", new CCaptureParam(), nullptr, 1);
  auto action = rig.MakeAction({{"mapping_parameters_ids", "c1;;c2"}, {"plugin_error_param_id", "nowhere"}});
  // Set before Attach, because the missing names are reported while attaching.
  action->SetMessageLog(&rig.log);
  // An unknown error parameter is reported but does not make Attach fail, unlike the sample rate
  // further down.
  EXPECT_TRUE(action->Attach(rig.connect));
  EXPECT_EQ(action->GetSlotIndex(), 7);
  bool reported = false;
  for (int i = 0; i < static_cast<int>(rig.log.GetCount()); ++i)
    reported = reported || std::string(rig.log.GetMessageText(i)) == "nowhere: Unknown identifier (object does not exist).";
  EXPECT_TRUE(reported);

  // Without "alive" the action still attaches what it found.
  CSlotRig noAlive;
  // The sample rate names an object the model lacks, so Attach returns false; the slot's name is
  // written all the same.
  auto other = noAlive.MakeAction({{"sample_rate_param_id", "missing.rate"}});
  EXPECT_FALSE(other->Attach(noAlive.connect));
  EXPECT_STREQ(noAlive.strings["name"]->GetValue(), "No Plug-in");
}

// What the skin shows of the slot, for each state it passes through.
TEST(SlotActionStatus, FollowsTheSlotThroughEmptyMissingLoadedAndNamed) {
  CSlotRig rig;
  // Values that no slot state produces. The zeros expected after Attach can then come just from
  // the action writing them, not from fresh parameters.
  rig.params["error"]->SetValue(5.0);
  rig.params["loaded"]->SetValue(5.0);
  rig.params["bypass"]->SetValue(5.0);
  auto action = rig.MakeAction();
  ASSERT_TRUE(action->Attach(rig.connect));

  struct Expected {
    const char* step;
    const char* name;
    double error, loaded, bypass;
  };
  // The step is added to each failure message, since the same four checks run for every state.
  auto check = [&](const Expected& e) {
    EXPECT_STREQ(rig.strings["name"]->GetValue(), e.name) << e.step;
    EXPECT_EQ(rig.params["error"]->GetValue(), e.error) << e.step;
    EXPECT_EQ(rig.params["loaded"]->GetValue(), e.loaded) << e.step;
    EXPECT_EQ(rig.params["bypass"]->GetValue(), e.bypass) << e.step;
  };
  check({"empty", "No Plug-in", 0, 0, 0});
  rig.SetMissing();
  check({"bundle missing", "Plug-In Missing!", 1, 0, 0});
  CFakeHostedPlugin& synth = rig.Load("Fake Synth");
  check({"loaded", "Fake Synth", 0, 1, 0});
  // A custom name takes the place of the plug-in's own name, and clearing it brings "Fake Synth"
  // back without loading anything again.
  rig.strings["custom"]->SetValue("Lead");
  check({"custom name", "Lead", 0, 1, 0});
  rig.strings["custom"]->SetValue("");
  check({"custom name cleared", "Fake Synth", 0, 1, 0});
  // Showing the bypass state must not send it back to the plug-in. This is checked before Empty,
  // which lets the plug-in go and leaves synth dangling.
  EXPECT_TRUE(synth.bypassCalls.empty());
  rig.Empty();
  check({"emptied", "No Plug-in", 0, 0, 0});
}

TEST(SlotActionStatus, TheSameHolderAgainWritesNothing) {
  CSlotRig rig;
  auto action = rig.MakeAction();
  ASSERT_TRUE(action->Attach(rig.connect));
  auto* holder = new PluginHost::TPluginHolder(new CFakeHostedPlugin("Fake Synth"));
  // The value takes its own reference, so the one from creating the holder is released next, and
  // the value keeps the holder alive.
  CSlotValue value(holder);
  holder->Release();
  rig.property->SetValue(value);
  int writes = 0;
  TestSupport::CFunctionCommand counter([&] { ++writes; });
  rig.strings["name"]->GetValueChangedEvent().AddListener(&counter);
  rig.params["loaded"]->GetValueSetEvent().AddListener(&counter);
  // CSlotValue equals nothing but itself, so equality cannot tell that a stored clone is the same
  // plug-in; the shared holder can. Neither the name nor the loaded parameter may be written
  // again.
  rig.property->SetValue(value);
  EXPECT_EQ(writes, 0);
  // The counter is destroyed before the rig, so it must be taken off first or a late event would
  // reach a dead listener.
  rig.strings["name"]->GetValueChangedEvent().RemoveListenerAll(&counter);
  rig.params["loaded"]->GetValueSetEvent().RemoveListenerAll(&counter);
}

TEST(SlotActionStatus, BypassGoesBothWaysAndThePluginIsReleasedWhenReplacedOrDetached) {
  CSlotRig rig;
  auto action = rig.MakeAction();
  ASSERT_TRUE(action->Attach(rig.connect));
  CFakeHostedPlugin& first = rig.Load("First");
  rig.params["bypass"]->SetValue(1.0);
  rig.params["bypass"]->SetValue(0.0);
  // The exact list shows one call per change, in order, with no extra call from the status being
  // written back.
  EXPECT_EQ(first.bypassCalls, (std::vector<bool>{true, false}));

  // A plug-in already bypassed shows so; the first one goes with its last
  // reference.
  bool firstGone = false, secondGone = false;
  auto* plugin = new CFakeHostedPlugin("Second", 2, &secondGone);
  // Set directly rather than through SetBypass, so bypassCalls stays empty and the check below can
  // tell reading the state from setting it.
  plugin->bypassed = true;
  auto* holder = new PluginHost::TPluginHolder(plugin);
  {
    // The block ends the life of both local values before the flags are checked. Otherwise
    // trackedValue would still hold "Tracked", the plug-in that firstGone follows, after the slot
    // dropped it.
    CSlotValue value(holder);
    holder->Release();
    auto* tracked = new CFakeHostedPlugin("Tracked", 1, &firstGone);
    auto* trackedHolder = new PluginHost::TPluginHolder(tracked);
    CSlotValue trackedValue(trackedHolder);
    trackedHolder->Release();
    rig.property->SetValue(trackedValue);
    rig.property->SetValue(value);
  }
  EXPECT_TRUE(firstGone);
  EXPECT_EQ(rig.params["bypass"]->GetValue(), 1.0);
  EXPECT_TRUE(plugin->bypassCalls.empty());
  // The slot's value was the last to hold "Second", so plugin must not be used after this line.
  rig.Empty();
  EXPECT_TRUE(secondGone);
}

// Hosted gestures. A second thread stands for the plug-in's own threads.
class SlotActionGestures : public ::testing::Test {
 protected:
  // The rig starts with "undo" at 1, so tests begin with tracking on unless they change it.
  void SetUp() override {
    action = rig.MakeAction();
    ASSERT_TRUE(action->Attach(rig.connect));
    plugin = &rig.Load("Fake Synth");
  }
  template <class F>
  void OnPluginThread(F work) {
    // The work runs under another thread id than the invoker's, and the join ends it before the
    // test reads any counter, so the results do not depend on timing.
    std::thread thread(work);
    thread.join();
  }

  CSlotRig rig;
  // Declared after the rig and so destroyed before it: the action refers to the rig's model,
  // invoker and recorder.
  std::unique_ptr<CLoadAudioPluginAction> action;
  // Owned by the slot, and valid until the slot gets another value.
  CFakeHostedPlugin* plugin = nullptr;
};

TEST_F(SlotActionGestures, ThreeChangesInOneGestureNotifyOnceAndMakeOneSkinGesture) {
  OnPluginThread([&] {
    CCaptureParam& param = plugin->Param(1);
    param.BeginCapture();
    for (double v : {0.2, 0.4, 0.6}) param.SetValue(v);
    param.EndCapture();
  });
  // Nothing reaches the skin from the plug-in's thread; the work waits in the queue until
  // RunPosted.
  EXPECT_EQ(rig.skin.changes, 0);
  rig.invoker.RunPosted();
  // Three values give two runs of the change command, one inside the skin's gesture and one
  // outside it, and a single gesture.
  EXPECT_EQ(rig.skin.changes, 2);
  EXPECT_EQ(rig.skin.changesInGesture, 1);
  EXPECT_EQ(rig.skin.gestures, 1);

  // A gesture that changed nothing makes no step.
  OnPluginThread([&] {
    plugin->Param(1).BeginCapture();
    plugin->Param(1).EndCapture();
  });
  rig.invoker.RunPosted();
  EXPECT_EQ(rig.skin.gestures, 1);
}

TEST_F(SlotActionGestures, WithoutTrackingOrWithoutGesturesEveryPumpWithChangesNotifiesOnce) {
  const struct {
    const char* name;
    bool track;
    bool gestures;
  } cases[] = {{"track undo off", false, true}, {"no gestures", true, false}};
  for (const auto& c : cases) {
    rig.params["undo"]->SetValue(c.track ? 1.0 : 0.0);
    // Both cases share one fixture, so the counts of the first must not carry over into the
    // second.
    rig.skin.changes = rig.skin.gestures = 0;
    for (int round = 0; round < 3; ++round) {
      OnPluginThread([&] {
        CCaptureParam& param = plugin->Param(0);
        if (c.gestures) param.BeginCapture();
        // Round 0 sets 0.1 and 0.2, round 1 sets 0.2 and 0.3. The second set is a real change each
        // time, and the two together must add just one notification per pump.
        param.SetValue(0.1 * (round + 1));
        param.SetValue(0.1 * (round + 2));
        if (c.gestures) param.EndCapture();
      });
      rig.invoker.RunPosted();
      EXPECT_EQ(rig.skin.changes, round + 1) << c.name << " round " << round;
    }
    EXPECT_EQ(rig.skin.gestures, 0) << c.name;
  }
}

TEST_F(SlotActionGestures, ChangesOnTheGUIThreadNotifyAtOnce) {
  // The test's own thread built the invoker and so counts as the GUI thread: the skin is told
  // within SetValue and nothing is queued.
  plugin->Param(2).SetValue(0.5);
  EXPECT_EQ(rig.skin.changes, 1);
  EXPECT_EQ(rig.invoker.Pending(), 0);
}

// Posts still queued when the plug-in is replaced, or the action goes,
// reach nobody.
TEST_F(SlotActionGestures, PostsQueuedBeforeAReloadOrTheActionsEndReachNobody) {
  OnPluginThread([&] {
    plugin->Param(0).BeginCapture();
    plugin->Param(0).SetValue(0.3);
    plugin->Param(0).EndCapture();
  });
  // Replaces the plug-in while its posts are still queued. The fixture's plugin pointer is stale
  // from here on, so the second half uses other.
  rig.Load("Other");
  rig.invoker.RunPosted();
  EXPECT_EQ(rig.skin.changes, 0);
  EXPECT_EQ(rig.skin.gestures, 0);

  CFakeHostedPlugin& other = rig.Load("Third");
  OnPluginThread([&] { other.Param(0).SetValue(0.7); });
  // The slot still holds "Third", but the action is gone, so a queued command must not reach into
  // it when it runs.
  action.reset();
  rig.invoker.RunPosted();
  EXPECT_EQ(rig.skin.changes, 0);
}

}  // namespace

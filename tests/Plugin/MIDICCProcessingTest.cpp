/*
 * Feeds raw MIDI bytes to the plugin internals and checks what they do to presets, parameters and
 * outgoing controllers. Deliver passes a batch to ProcessMIDIInputCC and publishes the resulting
 * controller message, which is also what a learner hears. A program change is merely noted at that
 * point; a main-thread command or a timer selects the preset later. The output tests go the other
 * way: they set a filter output and ask GetMIDIOutputCC whether an event is due.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <thread>

#include "Plugin/PresetsFixture.h"
#include "TestSupport/AllocationCounter.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"
#include "Vexlo/Audio/Plugin/MIDIController.h"
#include "Vexlo/Serialization/XMLDataObject.h"

namespace {

using namespace PluginTesting;
using Vexlo::Audio::MIDI::CMIDIEvent;

// The length is the number of bytes given, so a single byte makes a cut-off message on purpose.
// The bytes must fit the event's buffer; the tests use three at most.
CMIDIEvent Event(std::initializer_list<uint8_t> bytes) {
  CMIDIEvent event;
  int length = 0;
  for (uint8_t byte : bytes) event.GetData()[length++] = byte;
  event.SetLength(length);
  return event;
}

// What the wrapper does with one batch of host events.
bool Deliver(Plugin::CAudioPluginInternalsBase& internals, std::initializer_list<CMIDIEvent> events) {
  // One message serves the whole batch and is published once at the end, and not at all if no
  // event counted as a controller.
  Plugin::CMIDICCMessage message;
  bool any = false;
  // The call stands to the left of the || so that it runs for every event. The other way round,
  // the first true would skip the rest of the batch.
  for (const CMIDIEvent& event : events) any = internals.ProcessMIDIInputCC(event, message) || any;
  if (any) internals.GetMIDIController().GetLastMessage().Assign(message, true);
  return any;
}

template <class Condition>
bool WaitFor(Condition condition) {
  // Polls every 2 ms for up to 5 seconds. The steady clock keeps the limit right if the system
  // time is changed meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Five factory presets, program changes applied by the main-thread command
// unless the timer is asked for.
struct ProgramChangeFixture : PresetsFixture {
  explicit ProgramChangeFixture(const char* name, int channel, bool onTimer = false)
      : PresetsFixture(name, Options(onTimer)) {
    // Files f0 to f4 become presets 0 to 4, so in bank 0 the program number equals the index of
    // the selected preset.
    WritePresets(factory, {"f0.preset", "f1.preset", "f2.preset", "f3.preset", "f4.preset"});
    DefaultSettings().SetProgramChangeChannel(channel);
  }
  // Static because its result is an argument to the base class constructor, which runs before this
  // object is ready for use.
  static Plugin::CPluginOptions Options(bool onTimer) {
    Plugin::CPluginOptions options;
    options.programChangesOnGUIThread = !onTimer;
    return options;
  }
  // Must not be called on a fixture built with onTimer, where the idle command is null.
  void RunMainThreadCommand() { Presets().GetGUIConnections().GetGUIIdleCommand()->Execute(); }
};

TEST(MIDICCProcessingTest, ProgramChangesOnTheProgramChangeChannel) {
  struct Case {
    // -1 turns program changes off, 0 accepts any channel, and a positive value accepts that
    // channel alone. With 5, status 0xC4 is channel 4 + 1 = 5 and selects, while 0xC5 is channel 6
    // and does not.
    int programChannel;
    uint8_t status;  // program change on channel (status & 0x0F) + 1
    int selected;
  };
  const Case cases[] = {{-1, 0xC0, -1}, {0, 0xC0, 2}, {0, 0xCB, 2}, {5, 0xC4, 2}, {5, 0xC5, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.programChannel);
    // A new fixture for each case, so that a preset selected by an earlier case can't hide a
    // missing selection.
    ProgramChangeFixture fixture("pc", c.programChannel);
    auto& internals = fixture.Presets();
    // A program change is no control change: the wrapper keeps its message.
    EXPECT_FALSE(Deliver(internals, {Event({c.status, 2})}));
    // Delivery alone selects nothing; the noted program is applied when this command runs.
    fixture.RunMainThreadCommand();
    EXPECT_EQ(internals.CurrentPresetIndex(), c.selected);
  }
}

TEST(MIDICCProcessingTest, BankSelectThenProgramChange) {
  ProgramChangeFixture fixture("bank", 1);
  auto& internals = fixture.Presets();
  // Controller 0 carries the high part of the bank and controller 32 the low part: 1 * 128 + 5 =
  // 133. The result is true because of these two controllers, not because of the program change.
  EXPECT_TRUE(Deliver(internals, {Event({0xB0, 0, 1}), Event({0xB0, 32, 5}), Event({0xC0, 3})}));
  EXPECT_EQ(internals.GetProgramChangeBank(), 133);
  EXPECT_EQ(internals.GetProgramChangeProgram(), 3);
  // Bank 133 holds nothing; the bank stays for the next program change.
  fixture.RunMainThreadCommand();
  EXPECT_EQ(internals.CurrentPresetIndex(), -1);
  Deliver(internals, {Event({0xC0, 4})});
  EXPECT_EQ(internals.GetProgramChangeBank(), 133);

  // Only the LSB: bank 0 of the factory presets; selecting records the bank.
  Deliver(internals, {Event({0xB0, 32, 0}), Event({0xC0, 3})});
  // The high part of 1 sent earlier no longer counts here; with it the bank would be 128 instead
  // of 0.
  fixture.RunMainThreadCommand();
  EXPECT_EQ(internals.CurrentPresetIndex(), 3);
  // Applied once only.
  internals.SelectPreset(-1);
  // Running the command again must not bring preset 3 back, as the first run used up the noted
  // change.
  fixture.RunMainThreadCommand();
  EXPECT_EQ(internals.CurrentPresetIndex(), -1);

  // A controller on the channel drops the pending change; a short program
  // change selects nothing.
  Deliver(internals, {Event({0xC0, 1}), Event({0xB0, 7, 100})});
  fixture.RunMainThreadCommand();
  EXPECT_EQ(internals.CurrentPresetIndex(), -1);
  Deliver(internals, {Event({0xC0})});
  fixture.RunMainThreadCommand();
  EXPECT_EQ(internals.CurrentPresetIndex(), -1);
}

TEST(MIDICCProcessingTest, TheProgramChangeTimerAppliesWithoutTheMainThread) {
  ProgramChangeFixture fixture("timer", 0, true);
  auto& internals = fixture.Presets();
  // Without an idle command, the timer is left as the way to apply the change below.
  EXPECT_EQ(internals.GetGUIConnections().GetGUIIdleCommand(), nullptr);
  Deliver(internals, {Event({0xC3, 4})});
  // The timer fires at a moment the test doesn't control, so the result is awaited and not checked
  // at once.
  EXPECT_TRUE(WaitFor([&] { return internals.CurrentPresetIndex() == 4; }));
}

struct CCFixture : PresetsFixture {
  CCFixture() : PresetsFixture("cc") {}
  Plugin::IMIDICCSetting& Input(int i) {
    return Presets().GetMIDIController().GetInputSettings().GetItem(i);
  }
  Plugin::IMIDICCSetting& Output(int i) {
    return Presets().GetMIDIController().GetOutputSettings().GetItem(i);
  }
  void Follow(int i, int channel, int number, double min, double max) {
    Input(i).SetMIDIEnabled(true);
    Input(i).SetType(0);
    Input(i).SetChannel(channel);
    Input(i).SetNumber(number);
    Input(i).SetCurve(Plugin::CMIDICCSetting::kLinearCurve);
    Input(i).SetMin(min);
    Input(i).SetMax(max);
  }
};

TEST(MIDICCProcessingTest, ControllersDriveTheirParametersInsideACapture) {
  CCFixture fixture;
  auto& internals = fixture.Presets();
  // Both parameters listen to controller 7. Parameter 1 takes it from any channel and maps it to
  // 2..8; parameter 2 takes it from channel 5 alone and maps it to 0..10.
  fixture.Follow(1, 0, 7, 2.0, 8.0);
  fixture.Follow(2, 5, 7, 0.0, 10.0);
  auto& param = fixture.Harness().InputParams().GetItem(1);
  CCountingCommand begins, ends;
  param.GetCaptureBeginEvent().AddListener(begins);
  param.GetCaptureEndEvent().AddListener(ends);

  struct Case {
    uint8_t status, value;
    double p1, p2;
  };
  // P1 (default 2) follows only channel 5.
  const Case cases[] = {{0xB0, 127, 8.0, 2.0}, {0xB3, 0, 2.0, 2.0}, {0xB4, 127, 8.0, 10.0}};
  // 0xB0 is channel 1, so 127 moves just parameter 1, to its maximum of 8. 0xB3 is channel 4 and 0
  // brings it back to 2. 0xB4 is channel 5 and reaches both, giving 8 and 10.
  for (const Case& c : cases) {
    EXPECT_TRUE(Deliver(internals, {Event({c.status, 7, c.value})}));
    EXPECT_DOUBLE_EQ(fixture.Param(1), c.p1);
    EXPECT_DOUBLE_EQ(fixture.Param(2), c.p2);
  }
  // Each of the three messages moved parameter 1 within its own begin and end. A host needs such
  // pairs to record a change as one gesture.
  EXPECT_EQ(begins.count.load(), 3);
  EXPECT_EQ(ends.count.load(), 3);
  auto& last = internals.GetMIDIController().GetLastMessage();
  EXPECT_EQ(last.GetChannel(), 5);
  EXPECT_EQ(last.GetNumber(), 7);
  EXPECT_EQ(last.GetValue(), 127);

  // A drag in progress keeps its capture; another controller changes nothing.
  param.BeginCapture();
  // Parameter 1 stood at 8, so the 2.0 below shows that a message still sets the value during a
  // drag, while the capture stays with whoever began it.
  Deliver(internals, {Event({0xB0, 7, 0})});
  EXPECT_TRUE(param.IsCaptured());
  EXPECT_DOUBLE_EQ(fixture.Param(1), 2.0);
  param.EndCapture();
  Deliver(internals, {Event({0xB0, 8, 127})});
  EXPECT_DOUBLE_EQ(fixture.Param(1), 2.0);
  // The parameter belongs to the fixture, which outlives these local counters, so they are taken
  // off its events before they go.
  param.GetCaptureBeginEvent().RemoveListenerAll(&begins);
  param.GetCaptureEndEvent().RemoveListenerAll(&ends);

  // The block path allocates nothing.
  CMIDIEvent event = Event({0xB0, 7, 64});
  Plugin::CMIDICCMessage message;
  AllocationCounter counter;
  counter.Begin();
  // Calls the internals directly and not through Deliver, so that only the block path is measured.
  for (int i = 0; i < 100; ++i) internals.ProcessMIDIInputCC(event, message);
  counter.End();
  EXPECT_EQ(counter.Allocations(), 0);
}

TEST(MIDICCProcessingTest, LearnTakesTheNextController) {
  CCFixture fixture;
  auto& internals = fixture.Presets();
  Plugin::CMIDILearner learner(internals.GetMIDIController().GetLastMessage(), fixture.Input(2),
                               true);
  // No parameter follows controller 21, yet the message is published, and that is where the
  // learner picks it up. Status 0xB8 is channel 8 + 1 = 9.
  Deliver(internals, {Event({0xB8, 21, 10})});
  EXPECT_EQ(fixture.Input(2).GetNumber(), 21);
  EXPECT_EQ(fixture.Input(2).GetChannel(), 9);
}

TEST(MIDICCProcessingTest, UnconnectedInstancesOnlyRecordProgramChanges) {
  CCFixture fixture;
  // With this off, a controller message is reported as unhandled, so Deliver leaves the last
  // message alone.
  fixture.Options().connect = false;
  EXPECT_FALSE(Deliver(fixture.Presets(), {Event({0xB0, 7, 1})}));
}

TEST(MIDICCProcessingTest, OutputsSendTheirControllerOnceItChanged) {
  CCFixture fixture;
  auto& internals = fixture.Presets();
  auto& filter = fixture.Harness().Filter();
  // The instance's own records, which a state load keeps.
  internals.GetMIDIOutputUsesDefaults().SetValue(false);
  fixture.Output(0).SetMIDIEnabled(true);
  fixture.Output(0).SetChannel(3);
  fixture.Output(0).SetNumber(64);
  fixture.Output(0).SetMin(0.0);
  fixture.Output(0).SetMax(1.0);
  fixture.Output(0).SetCurve(Plugin::CMIDICCSetting::kLinearCurve);

  struct Case {
    double value;
    bool sent;
    int controllerValue;
  };
  // What counts is the 7-bit value and not the parameter itself. 0.5 * 127 = 63.5 is sent as 64;
  // 0.501 * 127 = 63.6 is 64 again, so nothing is sent. The 0 in the unsent cases is never
  // compared.
  const Case cases[] = {{0.5, true, 64}, {0.5, false, 0}, {0.501, false, 0}, {1.0, true, 127},
                        {0.0, true, 0}};
  for (const Case& c : cases) {
    filter.SetOutputParam(0, c.value);
    // Starts as a note event, which shows that the status byte is replaced: a controller on
    // channel 3 is 0xB0 + 2 = 0xB2.
    CMIDIEvent event = Event({0x90, 0, 0});
    EXPECT_EQ(internals.GetMIDIOutputCC(0, event), c.sent) << c.value;
    if (!c.sent) continue;
    EXPECT_EQ(event.GetData()[0], 0xB2);
    EXPECT_EQ(event.GetData()[1], 64);
    EXPECT_EQ(event.GetData()[2], c.controllerValue);
    EXPECT_EQ(event.GetTime(), 0.0);
  }
  // MIDI off, or past the outputs: nothing.
  CMIDIEvent event;
  EXPECT_FALSE(internals.GetMIDIOutputCC(1, event));
  EXPECT_FALSE(internals.GetMIDIOutputCC(2, event));

  // A channel below 1 keeps the event's; a state load sends again.
  fixture.Output(0).SetChannel(0);
  Vexlo::Serialization::CXmlDataObject document("Preset");
  ASSERT_TRUE(internals.Serialize(document));
  ASSERT_TRUE(internals.DeSerialize(document));
  event = Event({0xB6, 0, 0});
  AllocationCounter counter;
  counter.Begin();
  // The result is kept and checked after the count ends, so that the test's own checks don't add
  // to the allocations or locks.
  const bool sent = internals.GetMIDIOutputCC(0, event);
  counter.End();
  EXPECT_TRUE(sent);
  EXPECT_EQ(event.GetData()[0], 0xB6);
  EXPECT_EQ(counter.Allocations(), 0);
  EXPECT_EQ(counter.Locks(), 0);
}

}  // namespace

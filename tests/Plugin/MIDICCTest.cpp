/*
 * Checks the controller records, the mapping between controller positions and parameter values,
 * and the controller object that holds the records and the last message. Records are written to a
 * recording stream, which shows names and their order, or to a memory object, which can be read
 * back. Counters on the events show how often listeners are called. The timer proxy runs on a
 * timer operated by hand, so its test needs neither waiting nor a second thread.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Plugin/RecordingStream.h"
#include "Vexlo/Audio/Plugin/MIDICCMapping.h"
#include "Vexlo/Audio/Plugin/MIDIController.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/Serialization/MemoryDataObject.h"
#include "Vexlo/System/TimerProvider.h"

namespace {

namespace Plugin = Vexlo::Audio::Plugin;
using Plugin::CInputMIDICCSetting;
using Plugin::CMIDICCSetting;
using PluginTesting::CRecordingStream;
using Vexlo::DataModel::Objects::CParamInfo;
using Vexlo::Serialization::CMemDataObject;

struct Counter : Vexlo::Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

TEST(MIDICCSettingTest, RecordNamesOrderAndTables) {
  CMIDICCSetting setting;
  setting.SetChannel(3);
  setting.SetNumber(74);
  setting.SetMIDIEnabled(true);
  setting.SetCurve(12);
  setting.SetType(2);
  setting.SetMin(-1.0);
  setting.SetMax(4.0);
  CRecordingStream stream;
  EXPECT_TRUE(setting.Serialize(stream));
  // The order is checked as well as the names, so adding or moving a field in Serialize must be
  // matched here.
  EXPECT_EQ(stream.Names(), (std::vector<std::string>{"channel", "version", "number", "midiEnabled",
                                                      "automationEnabled", "curve", "min", "max",
                                                      "type"}));
  EXPECT_EQ(stream.Value("version"), "3");
  EXPECT_EQ(stream.Value("curve"), "Exp3");
  EXPECT_EQ(stream.Value("type"), "Note");

  // A curve's place in this list is its number in memory, while the record stores its name. A name
  // that maps back to another number would silently change the curve on loading.
  const char* curves[] = {"Log3", "Log2", "Log1", "Log0", "Square Root", "Log", "Linear",
                          "Exp",  "Square", "Exp0", "Exp1", "Exp2", "Exp3"};
  for (int curve = 0; curve < 13; ++curve) {
    CMIDICCSetting written;
    written.SetCurve(curve);
    CMemDataObject data;
    ASSERT_TRUE(written.Serialize(data));
    char* name = nullptr;
    ASSERT_TRUE(data.ReadString("curve", name));
    EXPECT_STREQ(name, curves[curve]);
    // ReadString hands over a buffer made with new[]. The check above is an EXPECT, which does not
    // leave the test, so the buffer is freed even when the names differ.
    delete[] name;
    CMIDICCSetting read;
    EXPECT_TRUE(read.DeSerialize(data));
    EXPECT_EQ(read.GetCurve(), curve);
  }

  // A value outside its table is not written.
  CMIDICCSetting broken;
  // The table has 13 names, numbered 0 to 12, so 13 is the first number without one.
  broken.SetCurve(13);
  CRecordingStream missing;
  EXPECT_FALSE(broken.Serialize(missing));
  EXPECT_TRUE(missing.Value("curve").empty());
}

TEST(MIDICCSettingTest, ReadingOldAndBrokenRecords) {
  // Version 2 stored one switch; automation then takes the record's default.
  CMemDataObject old;
  old.WriteInt("version", 2);
  old.WriteInt("channel", 4);
  old.WriteInt("number", 9);
  old.WriteBool("enabled", true);
  old.WriteBool("automationEnabled", false);
  old.WriteString("curve", "Square");
  old.WriteDouble("min", 0.0);
  old.WriteDouble("max", 1.0);
  old.WriteString("type", "NoteOnOff");
  CInputMIDICCSetting input;
  // Switched off first, and the old record says false too, so the true below can only be the
  // default of an input record.
  input.SetAutomationEnabled(false);
  Counter changed;
  input.GetChangedEvent().AddListener(changed);
  EXPECT_TRUE(input.DeSerialize(old));
  EXPECT_TRUE(input.IsMIDIEnabled());
  EXPECT_TRUE(input.IsAutomationEnabled());
  EXPECT_EQ(input.GetChannel(), 4);
  // "Square" is number 8 in the curve table.
  EXPECT_EQ(input.GetCurve(), 8);
  EXPECT_EQ(input.GetType(), 1);
  // Reading sets several fields but tells listeners once, at the level of the whole record.
  EXPECT_EQ(changed.count, 1);
  CMIDICCSetting outputDefaults;  // built with automation off
  outputDefaults.DeSerialize(old);
  EXPECT_FALSE(outputDefaults.IsAutomationEnabled());

  // Version 1 stores no type; an unknown curve name falls back to linear.
  CMemDataObject first;
  first.WriteInt("version", 1);
  first.WriteInt("channel", 1);
  first.WriteInt("number", 1);
  first.WriteBool("enabled", false);
  first.WriteString("curve", "Cubic");
  first.WriteDouble("min", 0.0);
  first.WriteDouble("max", 1.0);
  first.WriteString("type", "Note");
  CMIDICCSetting setting;
  // Starts from another curve, so that the 6 below, the number of "Linear", must come from
  // reading.
  setting.SetCurve(2);
  // False reports the trouble, yet the record stays usable: the curve has a valid number, and the
  // type is 0 although the data holds "Note".
  EXPECT_FALSE(setting.DeSerialize(first));
  EXPECT_EQ(setting.GetCurve(), 6);
  EXPECT_EQ(setting.GetType(), 0);
}

TEST(MIDICCSettingTest, CopyGoesThroughTheSettersOverTheShorterList) {
  // The lists differ in length on purpose. Items 0 to 7 are copied and neither list is resized;
  // item 7 receives 7 + 10 = 17.
  Plugin::CMIDICCSettings source(40);
  Plugin::CMIDICCSettings destination(8);
  for (int i = 0; i < 40; ++i) source.GetItem(i).SetNumber(i + 10);
  Counter changed;
  destination.GetItem(7).GetChangedEvent().AddListener(changed);
  Plugin::CopyMIDICCSettings(source, destination);
  EXPECT_EQ(source.GetCount(), 40);
  EXPECT_EQ(destination.GetCount(), 8);
  EXPECT_EQ(destination.GetItem(7).GetNumber(), 17);
  EXPECT_EQ(changed.count, 1);
}

TEST(MIDICCMappingTest, PositionsAndValues) {
  const CParamInfo real(2, "Level", "", "", nullptr, 0.0, 10.0, 0.0);
  struct Case {
    double min, max;
    int curve;
    double position, value;
  };
  // The record's limits, not the parameter's, span the positions: for 2..4, position 0.5 gives 2 +
  // 0.5 * 2 = 3. Limits may run backwards, so with 10..0 position 0 gives 10. Curve 3 and the
  // unknown 99 give the same as linear here: 0.25 * 10 = 2.5.
  const Case cases[] = {
      {0.0, 10.0, 6, 0.5, 5.0},  {0.0, 10.0, 6, 0.0, 0.0},  {0.0, 10.0, 6, 1.0, 10.0},
      {10.0, 0.0, 6, 0.0, 10.0}, {10.0, 0.0, 6, 1.0, 0.0},  {2.0, 4.0, 6, 0.5, 3.0},
      {0.0, 10.0, 3, 0.25, 2.5}, {0.0, 10.0, 99, 0.25, 2.5},
  };
  for (const Case& c : cases) {
    CMIDICCSetting setting;
    setting.SetMin(c.min);
    setting.SetMax(c.max);
    setting.SetCurve(c.curve);
    EXPECT_DOUBLE_EQ(Plugin::GetParamValueFromNormalized(real, setting, c.position), c.value);
    // Each case is also run backwards, from the value to the position, so both functions must
    // change together.
    EXPECT_DOUBLE_EQ(Plugin::GetNormalizedParamValue(real, setting, c.value), c.position);
  }

  CMIDICCSetting narrow;
  narrow.SetMin(2.0);
  narrow.SetMax(4.0);
  // Outside the range: clamped before the inverse curve.
  EXPECT_EQ(Plugin::GetNormalizedParamValue(real, narrow, 9.0), 1.0);
  EXPECT_EQ(Plugin::GetNormalizedParamValue(real, narrow, -3.0), 0.0);
  // An empty range measures from its minimum.
  narrow.SetMax(2.0);
  // Dividing by the empty range would be a division by zero. The result equals the distance from
  // the minimum over the parameter's own range: (2.5 - 2) / 10 = 0.05. The clamping seen above
  // does not apply, though 2.5 lies past the maximum.
  EXPECT_DOUBLE_EQ(Plugin::GetNormalizedParamValue(real, narrow, 2.5), 0.05);
  // A curve bends the position; its inverse brings it back.
  CMIDICCSetting curved;
  curved.SetMax(10.0);
  curved.SetCurve(8);
  const double value = Plugin::GetParamValueFromNormalized(real, curved, 0.5);
  EXPECT_LT(value, 5.0);
  // Compared with a tolerance, as going through a curve and its inverse may leave a rounding
  // error.
  EXPECT_NEAR(Plugin::GetNormalizedParamValue(real, curved, value), 0.5, 1e-9);
  // Integer parameters come out rounded.
  const CParamInfo steps(1, "Steps", "", "", nullptr, 0.0, 4.0, 0.0);
  CMIDICCSetting whole;
  whole.SetMax(4.0);
  // 0.4 * 4 = 1.6, which is rounded to 2.
  EXPECT_EQ(Plugin::GetParamValueFromNormalized(steps, whole, 0.4), 2.0);
}

TEST(MIDIControllerTest, LearnMessagesAndTheTimerProxy) {
  Plugin::CMIDIController controller(3, 2);
  EXPECT_EQ(controller.GetInputSettings().GetCount(), 3);
  EXPECT_EQ(controller.GetOutputSettings().GetCount(), 2);
  EXPECT_TRUE(controller.GetInputSettings().GetItem(0).IsAutomationEnabled());
  EXPECT_FALSE(controller.GetOutputSettings().GetItem(0).IsAutomationEnabled());

  Plugin::IMIDICCMessage& last = controller.GetLastMessage();
  Plugin::IMIDICCSetting& target = controller.GetInputSettings().GetItem(2);
  {
    // The learner listens to the last message while it lives. The block ends it before that
    // message is used again below.
    Plugin::CMIDILearner learner(last, target, true);
    Plugin::CMIDICCMessage incoming;
    incoming.SetChannel(3);
    incoming.SetNumber(7);
    incoming.SetValue(64);
    last.Assign(incoming, false);
    EXPECT_EQ(target.GetNumber(), 7);
    EXPECT_EQ(target.GetChannel(), 3);
    // The learner stays in place but stops taking messages, so number 8 passes by and the target
    // keeps 7.
    learner.Enable(false);
    incoming.SetNumber(8);
    last.Assign(incoming, false);
    EXPECT_EQ(target.GetNumber(), 7);
  }

  Counter changed, received;
  last.GetChangedEvent().AddListener(changed);
  last.GetReceivedEvent().AddListener(received);
  // Setting the same value counts as received but not as changed, so a repeated controller message
  // can still be noticed.
  last.SetValue(last.GetValue());
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(received.count, 1);
  // Nothing differs when a message is assigned to itself; the true makes the changed event fire
  // all the same.
  last.Assign(last, true);
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(received.count, 2);

  // The proxy notifies on its timer's thread, received first.
  struct ManualTimer : Vexlo::System::ITimerProvider {
    void AddTimer(int period, Vexlo::Core::ICommand* command) override {
      // The parameters hide the members of the same name, so this-> is needed to reach the
      // members.
      this->period = period;
      this->command = command;
    }
    void RemoveTimer(Vexlo::Core::ICommand* removed, bool) override {
      if (removed == command) command = nullptr;
    }
    int period = 0;
    Vexlo::Core::ICommand* command = nullptr;
  } timer;
  std::vector<std::string> order;
  // Both listeners append to one list, which makes the order between two different events visible.
  // They hold a reference to it, so the list must be declared first.
  struct Note : Vexlo::Core::ICommand {
    Note(std::vector<std::string>& order, const char* what) : order(order), what(what) {}
    void Execute() override { order.push_back(what); }
    std::vector<std::string>& order;
    const char* what;
  } onChanged(order, "changed"), onReceived(order, "received");
  {
    Plugin::CConstMIDICCMessageTimerProxy proxy(last, timer);
    EXPECT_EQ(timer.period, 50);
    proxy.GetChangedEvent().AddListener(onChanged);
    proxy.GetReceivedEvent().AddListener(onReceived);
    // The new number can be read through the proxy at once; only the notification waits for the
    // tick.
    last.SetNumber(99);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(proxy.GetNumber(), 99);
    timer.command->Execute();
    EXPECT_EQ(order, (std::vector<std::string>{"received", "changed"}));
    // Nothing arrived since the last tick, so this one must add no entries.
    timer.command->Execute();
    EXPECT_EQ(order.size(), 2u);
    proxy.SetRefreshTime(120);
    EXPECT_EQ(timer.period, 120);
  }
  // The proxy must take its command off the timer when it is destroyed, or the timer would go on
  // calling a dead object.
  EXPECT_EQ(timer.command, nullptr);
}

}  // namespace

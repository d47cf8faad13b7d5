/*
 * Publishes the objects of a plug-in harness into a skin model, then looks them up by string id
 * and checks which exist, which can be written, and what names, ranges and pause switches they
 * carry. PublishedFixture owns the harness, a hand-driven timer, the model and the counting
 * commands. Writes to inputs and MIDI settings reach their source at once, while values coming
 * from the plug-in show up in the model after timers.Tick(), so tests write, tick and then read.
 * Later tests narrow the publication with an exposure or with null sources, and check the string
 * constants derived from the same connections.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>

#include "Plugin/PluginHarness.h"
#include "TestSupport/LinkTestSupport.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/AppEngine/SkinModelExposure.h"
#include "Vexlo/AppEngine/TypedObjectLookup.h"
#include "Vexlo/Audio/Plugin/AudioPluginDataPath.h"
#include "Vexlo/Audio/Plugin/PluginModelObjects.h"
#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/Runtime/InterfaceIds.h"

namespace {

using namespace PluginTesting;
namespace AppEngine = Vexlo::AppEngine;
using Param = Vexlo::DataModel::TICaptureObject<double, Objects::IConstParamInfo>;
using ConstParam = Vexlo::DataModel::TIConstCaptureObject<double, Objects::IConstParamInfo>;
using ConstCurve =
    Vexlo::DataModel::TIConstCaptureObject<const Vexlo::Math::IFunction&, Objects::IConstCurveInfo>;
using Curve = Vexlo::DataModel::TICaptureObject<const Vexlo::Math::IFunction&, Objects::IConstCurveInfo>;
using String = Vexlo::DataModel::TICaptureObject<const char*, Objects::IConstStringInfo>;

// ToText hands back a new[] buffer that the caller must free. The returned string is built before
// owned goes out of scope, so the copy is complete when the buffer is deleted; a null result reads
// as an empty string.
std::string ValueText(const Objects::IConstParamInfo& info, double value) {
  char* text = nullptr;
  info.GetValueToText().ToText(&text, value);
  const std::unique_ptr<char[]> owned(text);
  return text ? text : "";
}

// A plug-in instance's objects published into a model whose proxies tick
// when the test says so.
class PublishedFixture {
 public:
  // Both arguments may be null: without connections the harness's own are published, and without
  // an exposure nothing is filtered out. The model takes the address of timers, which works
  // because timers is declared, and so constructed, before it.
  explicit PublishedFixture(const AppEngine::ISkinModelExposure* exposure = nullptr,
                            const Plugin::IPluginGUIConnections* connections = nullptr)
      : model(&timers, nullptr, nullptr) {
    Plugin::PublishPluginObjects(connections ? *connections : harness.Internals().GetGUIConnections(),
                                 model, exposure, &changed, &stateChanged, &inputCC, &outputCC, false);
  }
  // The counting commands are declared after the model and are therefore destroyed before it.
  // Clearing here drops the published objects while the commands and the harness they were
  // connected to still exist.
  ~PublishedFixture() { model.Clear(); }

  // Null is also the answer for an object that exists but does not offer I. The tests use this to
  // prove that an object is read-only: the ConstParam lookup succeeds and the Param lookup of the
  // same id fails.
  template <class I>
  I* Find(const char* id) {
    return AppEngine::GetTypedObject<I>(model.GetObjectsDictionary(), id, false);
  }
  bool Has(const char* id) { return model.GetObjectsDictionary().GetObject(id) != nullptr; }

  // The order of these members matters: harness and timers must outlive the model, which is built
  // from &timers and filled with objects that reach into the harness.
  CPluginHarness harness;
  TestSupport::CManualTimerProvider timers;
  AppEngine::CSkinModel model;
  CCountingCommand changed, stateChanged, inputCC, outputCC;
};

TEST(PluginModelObjectsTest, EveryObjectOfTheVocabulary) {
  PublishedFixture f;
  struct Value {
    const char* id;
    const char* name;
    const char* unit;
    unsigned type;
    double max;
  };
  const Value values[] = {
      {"dsp.sample_rate", "Sample Rate", "Hz", 2, DBL_MAX},
      {"dsp.max_block_size", "Max Block Size", "samples", 2, DBL_MAX},
      {"dsp.connected_inputs_count", "Connected Audio Inputs", "", 1, 2},
      {"dsp.connected_outputs_count", "Connected Audio Outputs", "", 1, 2},
      {"dsp.input_busses_count", "Audio Input Busses", "", 1, 1},
      {"dsp.output_busses_count", "Audio Output Busses", "", 1, 1},
  };
  for (const Value& v : values) {
    SCOPED_TRACE(v.id);
    ConstParam* param = f.Find<ConstParam>(v.id);
    ASSERT_NE(param, nullptr);
    // Stream properties are published read-only, so the writable interface must be missing
    // although the object was just found.
    EXPECT_EQ(f.Find<Param>(v.id), nullptr);
    EXPECT_STREQ(param->GetInfo().GetName(), v.name);
    EXPECT_STREQ(param->GetInfo().GetUnit(), v.unit);
    EXPECT_EQ(param->GetInfo().GetType(), v.type);
    EXPECT_EQ(param->GetInfo().GetMinValue(), 0.0);
    EXPECT_EQ(param->GetInfo().GetMaxValue(), v.max);
    // These process values get no pause switch, unlike the outputs checked further down.
    EXPECT_FALSE(f.Has((std::string(v.id) + ".paused").c_str()));
  }
  EXPECT_EQ(f.Find<ConstParam>("dsp.sample_rate")->GetValue(), 44100.0);
  // Counts keep the real-valued text.
  EXPECT_EQ(ValueText(f.Find<ConstParam>("dsp.connected_inputs_count")->GetInfo(), 2.0), "2.00");

  // The harness filter has three input parameters, so index 2 is the last one and dsp.input3 must
  // not exist.
  for (const char* id : {"dsp.input0", "dsp.input1", "dsp.input2"}) EXPECT_NE(f.Find<Param>(id), nullptr) << id;
  EXPECT_STREQ(f.Find<Param>("dsp.input0")->GetInfo().GetName(), "Bypass");
  EXPECT_FALSE(f.Has("dsp.input3"));
  // Outputs, private ones included, can be read through the model but not set.
  for (const char* id : {"dsp.output0", "dsp.output1", "dsp.private_output0"}) {
    EXPECT_NE(f.Find<ConstParam>(id), nullptr) << id;
    EXPECT_EQ(f.Find<Param>(id), nullptr) << id;
  }
  // The same split holds for curves: an input curve can be set, an output curve offers the const
  // interface alone.
  EXPECT_NE(f.Find<Curve>("dsp.input_curve0"), nullptr);
  EXPECT_NE(f.Find<ConstCurve>("dsp.output_curve0"), nullptr);
  EXPECT_EQ(f.Find<Curve>("dsp.output_curve0"), nullptr);
  EXPECT_NE(f.Find<String>("dsp.input_string0"), nullptr);
  for (const char* id : {"dsp.output_string0", "dsp.input_surface0", "dsp.input_property0"})
    EXPECT_TRUE(f.Has(id)) << id;
  // The test filter has no output surfaces or properties.
  EXPECT_FALSE(f.Has("dsp.output_surface0"));
  EXPECT_FALSE(f.Has("dsp.output_property0"));

  struct Switch {
    const char* id;
    const char* name;
  };
  // The display name does not follow one pattern. Switches of output parameters carry the name of
  // the object they pause, without the suffix, while the other ones listed carry their full id.
  const Switch switches[] = {{"dsp.input0.paused", "dsp.input0.paused"},
                             {"dsp.output0.paused", "dsp.output0"},
                             {"dsp.private_output0.paused", "dsp.private_output0"},
                             {"dsp.output_curve0.paused", "dsp.output_curve0.paused"},
                             {"dsp.input_property0.paused", "dsp.input_property0.paused"}};
  for (const Switch& s : switches) {
    Param* param = f.Find<Param>(s.id);
    ASSERT_NE(param, nullptr) << s.id;
    EXPECT_STREQ(param->GetInfo().GetName(), s.name);
    // A switch is itself a writable parameter that runs from 0 to 1 and starts at 0, so nothing is
    // paused right after publishing.
    EXPECT_EQ(param->GetInfo().GetType(), 0u);
    EXPECT_EQ(param->GetInfo().GetMaxValue(), 1.0);
    EXPECT_EQ(param->GetValue(), 0.0);
  }
}

// Covers the last received message, the input and output settings with their names and ranges, and
// then both directions of data flow: writes into the settings, and a message coming out at a tick.
TEST(PluginModelObjectsTest, MIDIObjects) {
  PublishedFixture f;
  auto* last = f.model.GetObjectsDictionary().GetObject("midi.last_message");
  ASSERT_NE(last, nullptr);
  // The message object itself offers the refresh time; its channel and number are separate
  // read-only objects under longer ids.
  EXPECT_NE(last->GetMember(Vexlo::Runtime::InterfaceIds::kIRefreshTime), nullptr);
  ConstParam* channel = f.Find<ConstParam>("midi.last_message.channel");
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->GetInfo().GetMinValue(), 1.0);
  EXPECT_EQ(channel->GetInfo().GetMaxValue(), 16.0);
  EXPECT_STREQ(f.Find<ConstParam>("midi.last_message.cc")->GetInfo().GetName(), "CC");

  Param* inputChannel = f.Find<Param>("midi.input0.channel");
  ASSERT_NE(inputChannel, nullptr);
  EXPECT_STREQ(inputChannel->GetInfo().GetName(), "Bypass Channel");
  // The setting's channel starts at 0, one below the 1 to 16 of a received message's channel.
  EXPECT_EQ(inputChannel->GetInfo().GetMinValue(), 0.0);
  EXPECT_EQ(ValueText(inputChannel->GetInfo(), 3.0), "3");
  Param* cc = f.Find<Param>("midi.input0.cc");
  ASSERT_NE(cc, nullptr);
  EXPECT_EQ(cc->GetInfo().GetDefaultValue(), 65.0);
  EXPECT_EQ(cc->GetInfo().GetMaxValue(), 127.0);
  Param* min = f.Find<Param>("midi.input1.min");
  ASSERT_NE(min, nullptr);
  // The name is prefixed with the name of the parameter that the setting controls. Parameter 0 is
  // "Bypass", so the parameter with index 1 is the one called "P0", and index 2 is "P1".
  EXPECT_STREQ(min->GetInfo().GetName(), "P0 min");
  EXPECT_EQ(min->GetInfo().GetMaxValue(), 10.0);
  EXPECT_EQ(min->GetInfo().GetDefaultValue(), 1.0);
  Param* enabled = f.Find<Param>("midi.input2.enabled");
  ASSERT_NE(enabled, nullptr);
  EXPECT_STREQ(enabled->GetInfo().GetName(), "P1 Enabled");
  EXPECT_EQ(ValueText(enabled->GetInfo(), 1.0), "On");
  EXPECT_STREQ(f.Find<Param>("midi.output1.max")->GetInfo().GetName(), "Out1 max");
  // There is one setting for each input parameter, 0 to 2, and the setting objects get no pause
  // switches.
  EXPECT_FALSE(f.Has("midi.input3.cc"));
  EXPECT_FALSE(f.Has("midi.input0.cc.paused"));

  // Writes reach the settings at once and run the setting's commands.
  auto& settings = f.harness.Internals().GetMIDIController();
  // The model holds a double while the setting keeps a whole number: 21.0 arrives as 21, with no
  // tick in between.
  cc->SetValue(21.0);
  EXPECT_EQ(settings.GetInputSettings().GetItem(0).GetNumber(), 21);
  f.Find<Param>("midi.output0.enabled")->SetValue(1.0);
  EXPECT_TRUE(settings.GetOutputSettings().GetItem(0).IsMIDIEnabled());
  // One input and one output setting were written. Each write runs the CC command of its own side
  // once and both common commands once, which gives 1, 1, 2 and 2.
  EXPECT_EQ(f.inputCC.count.load(), 1);
  EXPECT_EQ(f.outputCC.count.load(), 1);
  EXPECT_EQ(f.changed.count.load(), 2);
  EXPECT_EQ(f.stateChanged.count.load(), 2);

  // The last message reaches its objects at the next tick.
  Plugin::CMIDICCMessage message;
  message.SetChannel(9);
  message.SetNumber(12);
  settings.GetLastMessage().Assign(message, true);
  // The message was assigned outside the model, so its proxies need this tick before they show
  // channel 9 and number 12. The channel arrives without an offset.
  f.timers.Tick();
  EXPECT_EQ(channel->GetValue(), 9.0);
  EXPECT_EQ(f.Find<ConstParam>("midi.last_message.cc")->GetValue(), 12.0);
}

// Accepts its names and nothing else, prefixes included.
class CExactExposure : public AppEngine::ISkinModelExposure {
 public:
  CExactExposure(std::initializer_list<const char*> names) : names_(names.begin(), names.end()) {}
  void Add(const char* path) override { names_.insert(path); }
  // A null name counts as not exposed, and the check before count() also keeps a null pointer from
  // being turned into a std::string.
  bool IsExposed(const char* name) const override { return name && names_.count(name) > 0; }
  void Export(AppEngine::ISkinModelExposure&, const char*, const char*) const override {}

 private:
  std::set<std::string> names_;
};

// Lists three exact ids and checks their neighbours. dsp.input1 exists without its switch, because
// the switch is not listed. dsp.input2.paused is listed but its parent is not, so neither of the
// two is published.
TEST(PluginModelObjectsTest, TheExposureChoosesWhatExists) {
  const CExactExposure exposure{"dsp.input1", "dsp.input2.paused", "midi.input1.cc"};
  PublishedFixture f(&exposure);
  EXPECT_TRUE(f.Has("dsp.input1"));
  EXPECT_FALSE(f.Has("dsp.input1.paused"));
  EXPECT_FALSE(f.Has("dsp.input2"));
  EXPECT_FALSE(f.Has("dsp.input2.paused"));
  EXPECT_FALSE(f.Has("dsp.sample_rate"));
  // The last message object exists although the exposure does not list it, but its channel needs
  // an entry of its own. midi.input1.cc needs only its own id, not that of a parent.
  EXPECT_TRUE(f.Has("midi.last_message"));
  EXPECT_FALSE(f.Has("midi.last_message.channel"));
  EXPECT_TRUE(f.Has("midi.input1.cc"));
  EXPECT_FALSE(f.Has("midi.input1.min"));
}

// Follows one value through a pause: 7 arrives, the switch goes on, 8 is written and the proxy
// still shows 7, the switch goes off and the next tick brings 8. The pause holds back the proxy
// and not the source, so the newest value is picked up afterwards.
TEST(PluginModelObjectsTest, PauseSwitchesFreezeTheirProxy) {
  PublishedFixture f;
  ConstParam* output = f.Find<ConstParam>("dsp.private_output0");
  Param* pause = f.Find<Param>("dsp.private_output0.paused");
  ASSERT_NE(output, nullptr);
  ASSERT_NE(pause, nullptr);
  // The connections hand out private outputs as const. The casts give the test the writing side
  // that a running filter would have; the dynamic_cast throws if the object is of another class.
  auto& source = const_cast<Plugin::Connections::ConstCaptureParam&>(
      f.harness.Internals().GetPrivateOutputParams().GetItem(0));
  auto& writable = dynamic_cast<Objects::CMTCaptureParam&>(source);
  writable.SetValue(7.0);
  f.timers.Tick();
  EXPECT_EQ(output->GetValue(), 7.0);
  pause->SetValue(1.0);
  // The switch itself needs no tick to take its new value.
  EXPECT_EQ(pause->GetValue(), 1.0);
  writable.SetValue(8.0);
  f.timers.Tick();
  EXPECT_EQ(output->GetValue(), 7.0);
  pause->SetValue(0.0);
  f.timers.Tick();
  EXPECT_EQ(output->GetValue(), 8.0);
}

TEST(PluginModelObjectsTest, InputChangesRunTheCommandsTriggersNoStateChange) {
  PublishedFixture f;
  f.Find<Param>("dsp.input1")->SetValue(4.0);
  // Read before the tick on purpose: the write goes straight through to the harness parameter.
  EXPECT_EQ(f.harness.InputParams().GetItem(1).GetValue(), 4.0);
  f.timers.Tick();
  const int changes = f.changed.count.load();
  const int states = f.stateChanged.count.load();
  // How often the command runs for one write is left open. What must hold is that each change of
  // an ordinary input is also a state change, so both counters agree.
  EXPECT_GE(changes, 1);
  EXPECT_EQ(states, changes);

  // A trigger parameter, published into a model of its own.
  auto& host = dynamic_cast<Objects::CMTCaptureParam&>(f.harness.InputParams().GetItem(2));
  // The type has to be set before the second publication, because the fixture's model was already
  // filled while the parameter was still an ordinary one.
  host.GetInfo().SetType(3);
  TestSupport::CManualTimerProvider timers;
  AppEngine::CSkinModel model(&timers, nullptr, nullptr);
  CCountingCommand changed, stateChanged;
  // Both CC commands are null here, which the function accepts. The trigger must still run the
  // change command but leave the state command at 0.
  Plugin::PublishPluginObjects(f.harness.Internals().GetGUIConnections(), model, nullptr, &changed,
                               &stateChanged, nullptr, nullptr, true);
  auto* trigger = AppEngine::GetTypedObject<Param>(model.GetObjectsDictionary(), "dsp.input2", false);
  ASSERT_NE(trigger, nullptr);
  trigger->SetValue(1.0);
  timers.Tick();
  EXPECT_GE(changed.count.load(), 1);
  EXPECT_EQ(stateChanged.count.load(), 0);
  // No fixture does this for the local model, and its commands are destroyed before it, so it has
  // to be emptied by hand.
  model.Clear();
}

// Starts from working connections and takes away single sources. Objects that depend on a missing
// source disappear, but the stream counts remain with a wider range.
TEST(PluginModelObjectsTest, AbsentSourcesPublishNothingAndCountZero) {
  CPluginHarness harness;
  Plugin::CGUIConnections bare;
  // The copy keeps pointing into this local harness, which is declared before the fixture and so
  // outlives it.
  bare.CopyFrom(&harness.Internals().GetGUIConnections());
  bare.midiController = nullptr;
  bare.inputParams = nullptr;
  bare.processInfo = nullptr;
  bare.productInfo = nullptr;
  bare.dataPath = nullptr;
  PublishedFixture f(nullptr, &bare);
  EXPECT_FALSE(f.Has("midi.last_message"));
  EXPECT_FALSE(f.Has("midi.input0.cc"));
  EXPECT_FALSE(f.Has("dsp.input0"));
  // Without a source for the real number, the maximum is INT_MAX instead of the 2 and 1 seen with
  // full connections.
  EXPECT_EQ(f.Find<ConstParam>("dsp.connected_inputs_count")->GetInfo().GetMaxValue(), INT_MAX);
  EXPECT_EQ(f.Find<ConstParam>("dsp.output_busses_count")->GetInfo().GetMaxValue(), INT_MAX);

  Vexlo::Containers::CNamedAttributes defines;
  // Seeded so that the test can tell an entry left alone from one overwritten with an empty name.
  defines.SetValue("PLUGIN_NAME", "stale");
  Plugin::DefinePluginConstants(bare, defines);
  // The parameter count is still defined, as "0", while the channel count and the documents path
  // stay undefined. The data path is set even though dataPath is null.
  EXPECT_STREQ(defines.GetValue("PLUGIN_INPUT_PARAMS_COUNT"), "0");
  EXPECT_EQ(defines.GetValue("PLUGIN_AUDIO_INPUTS_COUNT"), nullptr);
  EXPECT_EQ(defines.GetValue("PLUGIN_USER_DOCUMENTS_PATH"), nullptr);
  EXPECT_STREQ(defines.GetValue("PLUGIN_NAME"), "stale");
  EXPECT_NE(defines.GetValue("PLUGIN_DATA_PATH"), nullptr);
}

TEST(PluginModelObjectsTest, ConstantsOfAnInstance) {
  CPluginHarness harness;
  const auto& connections = harness.Internals().GetGUIConnections();
  Vexlo::Containers::CNamedAttributes defines;
  Plugin::DefinePluginConstants(connections, defines);
  // The caller owns the returned path. It has to stay alive until the table below has copied it
  // into a std::string.
  const std::unique_ptr<char[]> data(Plugin::GetPluginDataFolderPath());
  const std::pair<const char*, std::string> expected[] = {
      {"PLUGIN_AUDIO_INPUTS_COUNT", "2"},
      {"PLUGIN_AUDIO_OUTPUTS_COUNT", "2"},
      {"PLUGIN_NAME", "Test Filter"},
      {"PLUGIN_DATA_PATH", data.get()},
      {"PLUGIN_USER_DOCUMENTS_PATH", connections.GetDataPath()->GetUserDataFolderPath()},
      {"PLUGIN_INPUT_PARAMS_COUNT", "3"},
      {"PLUGIN_INPUT_CURVES_COUNT", "1"},
      {"PLUGIN_INPUT_SURFACES_COUNT", "1"},
      {"PLUGIN_INPUT_CUSTOM_PROPERTIES_COUNT", "1"},
      {"PLUGIN_OUTPUT_PARAMS_COUNT", "2"},
      {"PLUGIN_PRIVATE_OUTPUT_PARAMS_COUNT", "1"},
      {"PLUGIN_OUTPUT_CURVES_COUNT", "1"},
      {"PLUGIN_OUTPUT_SURFACES_COUNT", "0"},
      {"PLUGIN_OUTPUT_CUSTOM_PROPERTIES_COUNT", "0"},
  };
  for (const auto& [name, value] : expected) {
    // Stops before the comparison, since comparing a null pointer with a std::string would be
    // undefined.
    ASSERT_NE(defines.GetValue(name), nullptr) << name;
    EXPECT_EQ(defines.GetValue(name), value) << name;
  }
  // Only the presence of these two is checked, not their text.
  EXPECT_NE(defines.GetValue("PLUGIN_VERSION"), nullptr);
  EXPECT_NE(defines.GetValue("PLUGIN_MANUFACTURER"), nullptr);
}

}  // namespace

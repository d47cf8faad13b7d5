/*
 * Saves the state of a plug-in harness and loads it into the same or another one, checking the
 * document's layout and what happens to old, foreign, partial or unreadable content. Save and Load
 * go through XML text, so tests can edit a saved state with Replace before it is read back. The
 * small accessors below return the current inputs in a form that is easy to compare. The last test
 * leaves the documents aside and drives the undo history, where a value still referenced elsewhere
 * must not be changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Plugin/PluginHarness.h"
#include "Plugin/RecordingStream.h"
#include "Plugin/TestPluginGUI.h"
#include "Plugin/TestPropertyValues.h"
#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/DataModel/Objects/EmptyDynamicPropertyValue.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Serialization/IncrementalHistoryManager.h"
#include "Vexlo/Serialization/TypeSerializer.h"
#include "Vexlo/Serialization/XMLDataObject.h"

namespace {

using namespace PluginTesting;
using Vexlo::DataModel::Objects::IDynamicPropertyValue;
using Vexlo::Serialization::CXmlDataObject;
using Names = std::vector<std::string>;

std::string Save(CPluginHarness& harness) {
  CXmlDataObject document("Preset");
  EXPECT_TRUE(harness.Internals().SerializeState(document));
  char* text = nullptr;
  // The printed text is a new[] buffer owned by the caller. The returned std::string is built
  // before owned frees it.
  EXPECT_TRUE(document.Print(text));
  const std::unique_ptr<char[]> owned(text);
  return text;
}

// False means either that the text is not well-formed or that the harness refused the state.
bool Load(CPluginHarness& harness, const std::string& text) {
  CXmlDataObject document("Preset");
  if (!document.Parse(text.data(), text.size())) return false;
  return harness.Internals().DeSerializeState(document);
}

// Replaces the first occurrence of from in text.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // A missing pattern is reported as a test failure, so an edit that does not apply cannot go
  // unnoticed. The text is then returned unchanged.
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

double Param(CPluginHarness& harness, int index) {
  return harness.InputParams().GetItem(index).GetValue();
}

std::string StringInput(CPluginHarness& harness, int index) {
  // CreateValue gives the caller a copy of its own, which is freed here. No value reads as an
  // empty string.
  std::unique_ptr<char[]> text(harness.Internals().GetInputStrings().GetFactory(index).CreateValue());
  return text ? text.get() : "";
}

// One sample at 0 is enough for the constant curves used here. Without a curve the result is NAN,
// which compares equal to nothing, so an EXPECT_EQ on it fails.
double CurveInput(CPluginHarness& harness, int index) {
  std::unique_ptr<Vexlo::Math::IFunction> curve(
      harness.Internals().GetInputCurves().GetFactory(index).CreateValue());
  return curve ? curve->GetValue(0.0) : NAN;
}

// The custom-property value the factory holds now (not a copy).
const IDynamicPropertyValue& PropertyInput(CPluginHarness& harness, int index) {
  // The reference is borrowed from the current item, so it should not be kept across a load or a
  // SetValue.
  return harness.Internals().GetInputCustomProperties().GetFactory(index).GetCurrentItem()->Get();
}

// Returns null for a value of another class. The tests use that to see whether the default value
// has replaced theirs.
const CTestPropertyValue* TestValue(const IDynamicPropertyValue& value) {
  return static_cast<const CTestPropertyValue*>(value.GetMember(CTestPropertyValue::kClassId));
}

// Fixes the names of the stored entries and their order, as the comparison of two vectors depends
// on both. Other parts cover the extra entry of an undo snapshot and the entries that vanish when
// there is nothing to store.
TEST(PluginStateTest, DocumentNamesAndOrder) {
  int destroyed = 0;
  CHarnessOptions options;
  // The harness takes over the GUI, which is why destroyed is 1 once the scope has closed.
  options.gui = new CTestPluginGUI(&destroyed);
  {
    CPluginHarness harness(options);
    // The input settings are stored only when the defaults are not in use. The output side keeps
    // its defaults, so the list below has MIDIOutputDefault but no output settings.
    harness.Internals().GetMIDIInputUsesDefaults().SetValue(false);
    CRecordingStream chunk;
    EXPECT_TRUE(harness.Internals().Serialize(chunk));
    EXPECT_EQ(chunk.Names(),
              (Names{"version", "progName", "MIDIInputDefault", "MIDIInputSettings",
                     "MIDIOutputDefault", "inputParams", "inputStrings", "inputCurves",
                     "inputSurfaces", "inputCustomProperties", "model", "GUI"}));
    EXPECT_EQ(chunk.Value("version"), "4");
    EXPECT_EQ(chunk.Value("progName"), "Default Settings");
    EXPECT_EQ(chunk.Child("inputParams")->Names(), (Names{"count", "p0", "p1", "p2"}));
    EXPECT_EQ(chunk.Child("MIDIInputSettings")->Names(),
              (Names{"settingCount", "setting0", "setting1", "setting2"}));
    EXPECT_EQ(chunk.Child("inputStrings")->Names(), (Names{"count", "s0"}));
    const CRecordingStream* object = chunk.Child("inputCustomProperties")->Child("obj0");
    ASSERT_NE(object, nullptr);
    // Asserted first, because the lines below index the list directly.
    ASSERT_EQ(object->Names().size(), 3u);
    EXPECT_EQ(object->Names()[0], "isNull");
    EXPECT_EQ(object->Names()[1], "type");
    EXPECT_EQ(object->Names()[2], "Y29udGVudHsxNjE5NDlGRS0xQTEwLTQ0ZTUtODBGNi0wQjk0NkNBNjVGNUJ9");
    EXPECT_EQ(chunk.Child("GUI")->Names(), Names{"skin"});

    // The attribute marks the stream as an undo snapshot. The preset's file path then follows
    // progName at index 2, where the plain save above has MIDIInputDefault.
    Vexlo::Containers::CNamedAttributes undo;
    undo.SetValue("ApplicativeContext", "Undo");
    CRecordingStream snapshot(&undo);
    harness.Internals().Serialize(snapshot);
    EXPECT_EQ(snapshot.Names()[2], "currentPresetFilePath");
  }
  EXPECT_EQ(destroyed, 1);

  // The stored class of a hosted VST 2 value.
  std::unique_ptr<char[]> name(
      Vexlo::Serialization::CreateTypeContentName("{37B3E375-2258-4189-8507-350088B68F4C}"));
  EXPECT_STREQ(name.get(), "Y29udGVudHszN0IzRTM3NS0yMjU4LTQxODktODUwNy0zNTAwODhCNjhGNEN9");

  // Empty input collections are not written; without a GUI there is none.
  CHarnessOptions bare;
  bare.layout.strings = bare.layout.curves = bare.layout.surfaces = 0;
  bare.layout.customProperties = 0;
  bare.connect = false;
  CPluginHarness harness(bare);
  CRecordingStream chunk;
  EXPECT_TRUE(harness.Internals().Serialize(chunk));
  EXPECT_EQ(chunk.Names(),
            (Names{"version", "progName", "MIDIInputDefault", "MIDIOutputDefault", "model"}));
}

// Gives each kind of stored content a value other than its default, saves, and loads into a second
// harness with the same options.
TEST(PluginStateTest, SaveRebuildRestoreGivesEqualValues) {
  CHarnessOptions options;
  options.layout.internalState = true;
  options.gui = new CTestPluginGUI();
  // A second pointer to the GUI, since options.gui is reused below. It stays valid as long as the
  // harness that owns the GUI.
  auto* gui = static_cast<CTestPluginGUI*>(options.gui);
  CPluginHarness source(options);
  auto& internals = source.Internals();
  source.InputParams().GetItem(0).SetValue(1.0);
  source.InputParams().GetItem(1).SetValue(4.25);
  // Characters with a meaning in XML, so the test also covers escaping on the way out and back.
  internals.GetInputStrings().GetFactory(0).SetValue("hello <&> world");
  internals.GetInputCurves().GetFactory(0).SetValue(Vexlo::Math::CConstantFunction(3.5));
  internals.GetInputCustomProperties().GetFactory(0).SetValue(CTestPropertyValue(9));
  internals.GetMIDIInputUsesDefaults().SetValue(false);
  internals.GetMIDIController().GetInputSettings().GetItem(1).SetNumber(77);
  internals.SetCurrentPreset("Warm Pad", "");
  source.Filter().InternalState().gain = 0.5;
  gui->skin = "dark";
  const std::string chunk = Save(source);

  // The first GUI belongs to the source harness, so the target needs one of its own.
  options.gui = new CTestPluginGUI();
  auto* restoredGUI = static_cast<CTestPluginGUI*>(options.gui);
  CPluginHarness target(options);
  EXPECT_TRUE(Load(target, chunk));
  EXPECT_EQ(Param(target, 0), 1.0);
  EXPECT_EQ(Param(target, 1), 4.25);
  // Parameter 2 was never set, and 2 is its default.
  EXPECT_EQ(Param(target, 2), 2.0);
  EXPECT_EQ(StringInput(target, 0), "hello <&> world");
  EXPECT_EQ(CurveInput(target, 0), 3.5);
  const CTestPropertyValue* value = TestValue(PropertyInput(target, 0));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->content, 9);
  // Connected to the plug-in's services before it was used.
  EXPECT_EQ(value->initCalls, 1);
  EXPECT_EQ(value->lastInit.sampleRate, 44100.0);
  EXPECT_FALSE(target.Internals().GetMIDIInputUsesDefaults().GetValue());
  EXPECT_EQ(target.Internals().GetMIDIController().GetInputSettings().GetItem(1).GetNumber(), 77);
  EXPECT_EQ(target.Internals().CurrentPresetName(), "Warm Pad");
  EXPECT_EQ(target.Filter().InternalState().gain, 0.5);
  EXPECT_EQ(restoredGUI->skin, "dark");
  // The load suspends the GUI once and resumes it once.
  EXPECT_EQ(restoredGUI->suspends, 1);
  EXPECT_EQ(restoredGUI->resumes, 1);
  // The strictest check: saving the restored harness gives exactly the same text, so nothing was
  // lost or reordered.
  EXPECT_EQ(Save(target), chunk);
}

// Three outcomes of a failed read, all inside a Load that still returns true: the value is kept
// with its content, or its class cannot be created and the empty default takes its place, or the
// value kept nothing and is dropped for that default too.
TEST(PluginStateTest, AValueWhoseReadFailsIsKeptOnlyWhenItKeepsWhatItRead) {
  CPluginHarness source;
  CTestPropertyValue newer(12);
  newer.format = 3;
  newer.extra = "bank of 130 parameters";
  source.Internals().GetInputCustomProperties().GetFactory(0).SetValue(newer);
  const std::string chunk = Save(source);

  CPluginHarness target;
  EXPECT_TRUE(Load(target, chunk));
  const CTestPropertyValue* value = TestValue(PropertyInput(target, 0));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->content, 12);
  EXPECT_EQ(value->initCalls, 1);
  // The format and the extra text must survive as well, or the second save would differ from the
  // first.
  EXPECT_EQ(Save(target), chunk);

  // Only a class nobody can create falls back to the default.
  CPluginHarness unknown;
  EXPECT_TRUE(Load(unknown, Replace(chunk, CTestPropertyValue::kClassId,
                                    "{00000000-0000-0000-0000-000000000000}")));
  EXPECT_EQ(TestValue(PropertyInput(unknown, 0)), nullptr);
  EXPECT_NE(PropertyInput(unknown, 0).GetMember(
                Vexlo::DataModel::Objects::CEmptyDynamicPropertyValue::kClassId),
            nullptr);

  // A value that keeps nothing of a content it could not read is dropped,
  // and the input takes its default: not a half-read value.
  CPluginHarness rateSource;
  rateSource.Internals().GetInputCustomProperties().GetFactory(0).SetValue(CTestRateValue(48000.0));
  CPluginHarness rateTarget;
  // Renaming the attribute leaves the document well-formed but hides the one entry the value
  // needs, so its read fails.
  EXPECT_TRUE(Load(rateTarget, Replace(Save(rateSource), "rate=", "pace=")));
  EXPECT_EQ(PropertyInput(rateTarget, 0).GetMember(CTestRateValue::kClassId), nullptr);
  EXPECT_NE(PropertyInput(rateTarget, 0).GetMember(
                Vexlo::DataModel::Objects::CEmptyDynamicPropertyValue::kClassId),
            nullptr);
}

// Neither document has a version. The next but one test loads a bare Preset element that differs
// from the second document only by its version attribute, so it is the version that makes a state
// acceptable and not the root's name.
TEST(PluginStateTest, ForeignDocumentsChangeNothing) {
  CPluginHarness harness;
  harness.InputParams().GetItem(1).SetValue(6.0);
  harness.Internals().SetCurrentPreset("Mine", "");
  const std::string mine = Save(harness);
  for (const std::string& foreign :
       {std::string("<Other colour=\"red\"><inputStrings count=\"1\" s0=\"x\"/></Other>"),
        std::string("<Preset/>")}) {
    CXmlDataObject document("Preset");
    ASSERT_TRUE(document.Parse(foreign.data(), foreign.size()));
    EXPECT_FALSE(harness.Internals().DeSerialize(document)) << foreign;
    // Comparing complete saves shows that the refused load touched nothing, including the string
    // input that the first document tries to set.
    EXPECT_EQ(Save(harness), mine) << foreign;
  }

  // A valid state under another root is read.
  CPluginHarness other;
  // The opening and the closing tag are both renamed, otherwise the text would no longer parse.
  std::string renamed = Replace(Replace(mine, "<Preset", "<Chunk"), "</Preset>", "</Chunk>");
  EXPECT_TRUE(Load(other, renamed));
  EXPECT_EQ(Param(other, 1), 6.0);
  EXPECT_EQ(other.Internals().CurrentPresetName(), "Mine");
}

// Loads one saved state under three version numbers. Version 2 restores neither the string nor the
// internal state, version 3 restores the string, and version 4 restores both.
TEST(PluginStateTest, VersionRules) {
  CHarnessOptions options;
  options.layout.internalState = true;
  CPluginHarness source(options);
  source.Internals().GetInputStrings().GetFactory(0).SetValue("stored");
  source.Filter().InternalState().gain = 0.25;
  const std::string chunk = Save(source);

  // The change command hears every input object set by the load, and once
  // more after an internal state was read.
  struct Case {
    const char* version;
    const char* text;
    double gain;
  };
  const Case cases[] = {{"2", "s0", 1.0}, {"3", "stored", 1.0}, {"4", "stored", 0.25}};
  int heard[3] = {};
  for (int i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    CPluginHarness target(options);
    // Differs from the default "s0" and from "stored", so the result tells whether the input was
    // kept, reset or read. With version 2 it is reset.
    target.Internals().GetInputStrings().GetFactory(0).SetValue("before");
    const std::string text = Replace(chunk, "version=\"4\"", std::string("version=\"") + c.version + "\"");
    // Taken after the SetValue above, so that a run of the command caused by it is not counted as
    // part of the load.
    const int before = target.changed.count.load();
    EXPECT_TRUE(Load(target, text));
    heard[i] = target.changed.count.load() - before;
    EXPECT_EQ(StringInput(target, 0), c.text) << c.version;
    EXPECT_EQ(target.Filter().InternalState().gain, c.gain) << c.version;
    EXPECT_EQ(target.Filter().InternalState().reads, i == 2 ? 1 : 0) << c.version;
  }
  // Versions 3 and 4 set the same input objects. The one extra run comes from reading the internal
  // state.
  EXPECT_EQ(heard[2], heard[1] + 1);
}

// A plain document is taken as the complete state, so inputs it does not mention go back to their
// defaults instead of keeping their values.
TEST(PluginStateTest, AFullDocumentResetsWhatItLacks) {
  CPluginHarness harness;
  harness.InputParams().GetItem(0).SetValue(1.0);
  harness.InputParams().GetItem(1).SetValue(9.0);
  harness.Internals().GetInputStrings().GetFactory(0).SetValue("changed");
  harness.Internals().GetInputCustomProperties().GetFactory(0).SetValue(CTestPropertyValue(3));
  harness.Internals().SetCurrentPreset("Named", "");

  EXPECT_TRUE(Load(harness, "<Preset version=\"4\"/>"));
  // The name for a state without progName is "Default", which is not the "Default Settings" that a
  // new harness stores.
  EXPECT_EQ(harness.Internals().CurrentPresetName(), "Default");
  EXPECT_EQ(Param(harness, 0), 0.0);
  EXPECT_EQ(Param(harness, 1), 1.0);
  EXPECT_EQ(StringInput(harness, 0), "s0");
  EXPECT_EQ(TestValue(PropertyInput(harness, 0)), nullptr);

  // Stored values that are not finite numbers, and a list without "count",
  // count as absent.
  harness.InputParams().GetItem(1).SetValue(9.0);
  // Both parameters are moved to 9 first, so the 1 and 2 expected below prove a reset to the
  // defaults and not an untouched value.
  harness.InputParams().GetItem(2).SetValue(9.0);
  EXPECT_TRUE(Load(harness, "<Preset version=\"4\"><inputParams count=\"3\" p0=\"1\" "
                            "p1=\"nan\" p2=\"inf\"/></Preset>"));
  EXPECT_EQ(Param(harness, 0), 1.0);
  EXPECT_EQ(Param(harness, 1), 1.0);
  EXPECT_EQ(Param(harness, 2), 2.0);
  // Without "count" the whole list is ignored: p0 falls from 1 to its default 0, and p1 gets 1
  // instead of the stored 5.
  EXPECT_TRUE(Load(harness, "<Preset version=\"4\"><inputParams p0=\"1\" p1=\"5\"/></Preset>"));
  EXPECT_EQ(Param(harness, 0), 0.0);
  EXPECT_EQ(Param(harness, 1), 1.0);
}

// Edits one saved state in two places and checks three rules with a single load.
TEST(PluginStateTest, StoredNullAndDefaultFlagsAndThePresetPath) {
  CPluginHarness harness;
  harness.Internals().GetInputCustomProperties().GetFactory(0).SetValue(CTestPropertyValue(4));
  harness.Internals().SetCurrentPreset("Lead", "/presets/Lead.preset");
  harness.Internals().GetMIDIController().GetInputSettings().GetItem(0).SetNumber(99);
  const std::string chunk = Save(harness);
  // An ordinary save leaves the path out, so loading it cannot bring the path back.
  EXPECT_EQ(chunk.find("currentPresetFilePath"), std::string::npos);

  // "isNull" keeps the input's object; "MIDIInputDefault" true ignores stored
  // settings and copies the defaults; a chunk clears the preset path.
  std::string text = Replace(chunk, "isNull=\"0\"", "isNull=\"1\"");
  // Puts settings in front of inputParams although the defaults flag in the same state is true.
  // Number 5 must be ignored, and the 99 set earlier is replaced by the default 0.
  text = Replace(text, "<inputParams", "<MIDIInputSettings settingCount=\"3\"><setting0 channel=\"5\" "
                                       "number=\"5\"/></MIDIInputSettings><inputParams");
  EXPECT_TRUE(Load(harness, text));
  EXPECT_EQ(TestValue(PropertyInput(harness, 0))->content, 4);
  EXPECT_EQ(harness.Internals().GetMIDIController().GetInputSettings().GetItem(0).GetNumber(), 0);
  EXPECT_EQ(harness.Internals().CurrentPresetFilePath(), "");
}

// Records two states, One with content 1 and Two with content 2, then steps back and forth between
// them while holding a reference to the value in force.
TEST(PluginStateTest, UndoRestoresIntoACloneNeverTheLiveValue) {
  CPluginHarness harness;
  auto& internals = harness.Internals();
  auto& property = internals.GetInputCustomProperties().GetFactory(0);
  auto& history = internals.GetHistoryManager();
  internals.SetCurrentPreset("One", "/presets/One.preset");
  property.SetValue(CTestPropertyValue(1));
  ASSERT_TRUE(history.SaveState());
  internals.SetCurrentPreset("Two", "/presets/Two.preset");
  property.SetValue(CTestPropertyValue(2));
  ASSERT_TRUE(history.SaveState());

  // The audio thread's reference to the value in force.
  auto* live = property.GetCurrentItem();
  // The extra reference keeps the item alive after the undo has replaced it. Its content must
  // still be 2, and since its memory cannot be reused yet, the comparison of addresses below is
  // meaningful.
  live->AddRef();
  history.Undo();
  EXPECT_EQ(TestValue(live->Get())->content, 2);
  EXPECT_NE(property.GetCurrentItem(), live);
  EXPECT_EQ(TestValue(PropertyInput(harness, 0))->content, 1);
  EXPECT_EQ(internals.CurrentPresetName(), "One");
  // Unlike a chunk, the undo history also carries the preset's file path.
  EXPECT_EQ(internals.CurrentPresetFilePath(), "/presets/One.preset");
  // Balances the AddRef above; live must not be used after this line.
  live->Release();
  history.Redo();
  EXPECT_EQ(TestValue(PropertyInput(harness, 0))->content, 2);
  EXPECT_EQ(internals.CurrentPresetFilePath(), "/presets/Two.preset");
}

}  // namespace

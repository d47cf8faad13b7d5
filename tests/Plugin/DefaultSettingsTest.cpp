/*
 * Checks how the plugin settings number the default controller records of the parameters, and how
 * global values survive a trip through the "global.pref" file. Make builds a settings object over
 * the fixture's temporary folder and hands it the parameter lists, which fix the number of
 * records. Save and Load work on one file in that folder, so a second object made in the same test
 * loads what the first one saved. Preferences returns the raw text, which lets a test check the
 * stored form apart from the loaded values.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "TestSupport/TempFolder.h"
#include "Vexlo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Vexlo/Audio/Plugin/AudioPluginDataPath.h"
#include "Vexlo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Serialization/XMLDataObject.h"

namespace {

namespace Plugin = Vexlo::Audio::Plugin;
using Vexlo::DataModel::Objects::CParamInfo;
using Infos = Vexlo::Audio::DSP::CBaseCoreDSPFilter::ParamInfoCollection;

struct Counter : Vexlo::Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

// Locations with the data folder and "global.pref" in a temporary folder.
class CTestPaths : public Plugin::CAudioPluginFilePathsBase {
 public:
  explicit CTestPaths(const TempFolder& folder) {
    defaultSkinFile = (folder / "data/Skins/default.xml").c_str();
    globalPreferencesFile = (folder / "global.pref").c_str();
  }
};

Infos MakeInfos(int count) {
  Infos infos;
  infos.GetVector().SetSize(count);
  // Each parameter gets a range of its own, -i to i + 1, so a record that took its limits from the
  // wrong parameter is noticed: parameter 2 runs from -2 to 3.
  for (int i = 0; i < count; ++i)
    infos.GetVector()[i].SetFrom(CParamInfo(2, "P", "", "", nullptr, -i, i + 1.0, 0.0));
  return infos;
}

class DefaultSettingsTest : public ::testing::Test {
 protected:
  std::string Data() const { return folder_ / "data"; }
  std::unique_ptr<Plugin::CAudioPluginDefaultSettings> Make(int inputs, int outputs) {
    auto settings = std::make_unique<Plugin::CAudioPluginDefaultSettings>(paths_, Data().c_str());
    settings->SetParameterInfos(MakeInfos(inputs), MakeInfos(outputs));
    return settings;
  }
  std::string Preferences() const {
    std::ifstream file(folder_ / "global.pref");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // Must stay declared before paths_, which is built from it; members are initialised in the order
  // of their declaration.
  TempFolder folder_;
  CTestPaths paths_{folder_};
};

TEST_F(DefaultSettingsTest, DefaultAssignments) {
  struct Expect {
    int index, channel, number;
  };
  struct Case {
    bool inputs;
    int count;
    std::initializer_list<Expect> records;
  };
  // Up to 128 inputs share channel 0 and use their index as number. With 130 the channels count
  // from 1: index 129 gives channel 129 / 128 + 1 = 2 and number 129 % 128 = 1. The outputs here
  // sit one place further on, so index 127 counts as 128 and already lands on channel 2, number 0.
  const Case cases[] = {
      {true, 3, {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}},
      {true, 128, {{0, 0, 0}, {127, 0, 127}}},
      {true, 130, {{0, 1, 0}, {127, 1, 127}, {128, 2, 0}, {129, 2, 1}}},
      {false, 2, {{0, 1, 1}, {1, 1, 2}}},
      {false, 130, {{126, 1, 127}, {127, 2, 0}, {129, 2, 2}}},
  };
  for (const Case& c : cases) {
    // The output cases are built with one input, and their expected numbers hold for that setup.
    const auto settings = c.inputs ? Make(c.count, 0) : Make(1, c.count);
    const Plugin::CMIDICCSettings& records =
        c.inputs ? settings->GetInputRecords() : settings->GetOutputRecords();
    ASSERT_EQ(records.GetCount(), c.count);
    for (const Expect& e : c.records) {
      const Plugin::IMIDICCSetting& record = records.GetItem(e.index);
      EXPECT_EQ(record.GetChannel(), e.channel) << c.count << " " << e.index;
      EXPECT_EQ(record.GetNumber(), e.number) << c.count << " " << e.index;
      EXPECT_EQ(record.IsAutomationEnabled(), c.inputs);
      EXPECT_FALSE(record.IsMIDIEnabled());
      // The limits come from the ranges that MakeInfos gave the parameters.
      EXPECT_EQ(record.GetMin(), -e.index);
      EXPECT_EQ(record.GetMax(), e.index + 1.0);
    }
  }
}

TEST_F(DefaultSettingsTest, GlobalPreferencesRoundTrip) {
  auto settings = Make(3, 2);
  // A separate list is filled from the settings, edited and handed back whole, so the two edits to
  // item 1 reach a listener as a single event.
  Plugin::CMIDICCSettings inputs(3);
  settings->GetInputCCSettings(inputs);
  inputs.GetItem(1).SetMIDIEnabled(true);
  inputs.GetItem(1).SetNumber(21);
  Counter inputChanged;
  settings->GetInputCCSettingsChangedEvent().AddListener(inputChanged);
  settings->SetInputCCSettings(inputs);
  EXPECT_EQ(inputChanged.count, 1);
  settings->SetSkinFile((Data() + "/Skins/dark.xml").c_str());
  settings->SetOutputRefreshRate(25.0);
  settings->SetProgramChangeChannel(3);
  ASSERT_TRUE(settings->Save());

  const std::string text = Preferences();
  // The skin lies inside the data folder, so the file holds the path relative to it. Load puts the
  // folder in front again, which is why the restored path below is the full one.
  EXPECT_NE(text.find("<GlobalSettings version=\"4\" skinFile=\"Skins/dark.xml\""), std::string::npos)
      << text;
  EXPECT_NE(text.find("<inputCCSettings itemCount=\"3\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<item1 channel=\"0\" version=\"3\" number=\"21\" midiEnabled=\"1\""),
            std::string::npos)
      << text;

  // The second object starts from computed defaults, where input 1 has number 1 and MIDI off, so
  // the values checked below can only come from the file.
  auto restored = Make(3, 2);
  restored->Load();
  // The caller owns the returned buffer and must free it with delete[], which this pointer does.
  std::unique_ptr<char[]> skin(restored->GetSkinFile());
  EXPECT_EQ(std::string(skin.get()), Data() + "/Skins/dark.xml");
  EXPECT_EQ(restored->GetInputRecords().GetItem(1).GetNumber(), 21);
  EXPECT_TRUE(restored->GetInputRecords().GetItem(1).IsMIDIEnabled());
  EXPECT_EQ(restored->GetOutputRefreshRate(), 25.0);
  EXPECT_EQ(restored->GetProgramChangeChannel(), 3);

  // A skin outside the data folder is stored as it is.
  settings->SetSkinFile("/elsewhere/skin.xml");
  ASSERT_TRUE(settings->Save());
  EXPECT_NE(Preferences().find("skinFile=\"/elsewhere/skin.xml\""), std::string::npos);
}

TEST_F(DefaultSettingsTest, OlderShorterAndBrokenFiles) {
  // Version 2 knew neither the refresh rate nor the program change channel.
  folder_.Write("global.pref",
                "<GlobalSettings version=\"2\" skinFile=\"/s.xml\" outputRefreshRate=\"10\" "
                "programChangeChannel=\"5\"><inputCCSettings itemCount=\"1\"><item0 channel=\"7\" "
                "version=\"3\" number=\"9\" midiEnabled=\"1\" automationEnabled=\"0\" "
                "curve=\"Exp\" min=\"0\" max=\"1\" type=\"CC\"/></inputCCSettings>"
                "</GlobalSettings>");
  auto settings = Make(3, 2);
  // The file says 10, but a version 2 file is not believed on this point, so the default of 40
  // wins.
  settings->SetDefaultOutputRefreshRate(40.0);
  // Set to 2 first, so that the -1 below proves that Load resets the channel and neither keeps the
  // old value nor takes the 5 from the file.
  settings->SetProgramChangeChannel(2);
  settings->Load();
  EXPECT_EQ(settings->GetOutputRefreshRate(), 40.0);
  EXPECT_EQ(settings->GetProgramChangeChannel(), -1);
  // Fewer items than parameters: the rest keep their computed defaults.
  EXPECT_EQ(settings->GetInputRecords().GetItem(0).GetChannel(), 7);
  // The file stores the curve by name; "Exp" is number 7 in the curve table.
  EXPECT_EQ(settings->GetInputRecords().GetItem(0).GetCurve(), 7);
  EXPECT_EQ(settings->GetInputRecords().GetItem(2).GetNumber(), 2);

  // The tag is never closed, so the text cannot be parsed. Load then drops the values of the
  // earlier file: the skin goes back to the default and channel 7 becomes 0.
  folder_.Write("global.pref", "<GlobalSettings version=\"4\"");
  settings->Load();
  std::unique_ptr<char[]> skin(settings->GetSkinFile());
  EXPECT_EQ(std::string(skin.get()), paths_.GetDefaultSkinFilePath());
  EXPECT_EQ(settings->GetInputRecords().GetItem(0).GetChannel(), 0);

  Counter rateChanged;
  settings->GetOutputRefreshRateChangedEvent().AddListener(rateChanged);
  // Writing back the current rate raises no event, whatever rate the last Load left.
  settings->SetOutputRefreshRate(settings->GetOutputRefreshRate());
  EXPECT_EQ(rateChanged.count, 0);
  settings->SetOutputRefreshRate(12.5);
  EXPECT_EQ(rateChanged.count, 1);
}

}  // namespace

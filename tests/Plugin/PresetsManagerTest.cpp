/*
 * Checks how a plug-in instance lists, steps through, loads, saves and resets presets found as
 * files in a factory and a user folder. A test lays out its files and path changes first, because
 * the first call to Presets or Param builds the instance over them. Both lists share one index:
 * factory presets come first, user presets follow, and -1 means that none is selected. The
 * parameter values, the current name and path and the count of change events then show what an
 * action did or left alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Plugin/PresetsFixture.h"
#include "Vexlo/Audio/DSP/LegacyPreset.h"

namespace {

using namespace PluginTesting;
namespace fs = std::filesystem;

TEST(PresetsManagerTest, StepsWrapAroundFactoryAndUserPresets) {
  PresetsFixture fixture("step");
  WritePresets(fixture.factory, {"f0.preset", "f1.preset", "f2.preset"});
  WritePresets(fixture.user, {"u0.preset", "u1.preset"});
  auto& presets = fixture.Presets();
  ASSERT_EQ(presets.GetFactoryPresets().GetCount(), 3);
  ASSERT_EQ(presets.GetUserPresets().GetCount(), 2);

  // With three factory and two user presets the shared index runs from 0 to 4, so 4 is the last
  // user preset and the step after it lands on 0.
  presets.SelectPreset(4);
  presets.NextPreset();
  EXPECT_EQ(presets.CurrentPresetIndex(), 0);
  // The expected path is built from the listed name, so the test does not depend on the order in
  // which the folder was read.
  EXPECT_EQ(Text(presets.GetCurrentPresetFilePath()),
            fixture.factory + presets.GetFactoryPresets().GetItem(0).GetName() + ".preset");

  // Stepping back from no selection goes to the end: index 4, which is user item 4 - 3 = 1.
  presets.SelectPreset(-1);
  presets.PreviousPreset();
  EXPECT_EQ(presets.CurrentPresetIndex(), 4);
  EXPECT_EQ(Text(presets.GetCurrentPresetFilePath()),
            fixture.user + presets.GetUserPresets().GetItem(1).GetName() + ".preset");
  // The loaded document names the preset.
  EXPECT_EQ(Text(presets.GetCurrentPresetName()), "Stored");
}

TEST(PresetsManagerTest, WithoutPresetsSteppingLoadsNothing) {
  PresetsFixture fixture("none");
  auto& presets = fixture.Presets();
  EXPECT_EQ(presets.GetFactoryPresets().GetCount(), 0);
  EXPECT_EQ(presets.GetUserPresets().GetCount(), 0);
  for (bool next : {true, false}) {
    if (next) presets.NextPreset();
    else presets.PreviousPreset();
    // Index 0 is reported here although both lists are empty, so a caller must check the counts
    // before using it to fetch an item.
    EXPECT_EQ(presets.CurrentPresetIndex(), 0);
    EXPECT_EQ(Text(presets.GetCurrentPresetName()), "Default Settings");
    EXPECT_EQ(Text(presets.GetCurrentPresetFilePath()), "");
  }
  EXPECT_EQ(fixture.changes.count.load(), 0);
}

TEST(PresetsManagerTest, UserBanksFollowTheSectionsOfTheUserFolder) {
  PresetsFixture fixture("banks");
  WritePresets(fixture.factory, {"f0.preset", "f1.preset", "f2.preset", "f3.preset", "f4.preset"});
  WritePresets(fixture.user + "A/", {"a0.preset", "a1.preset"});
  fs::create_directories(fixture.user + "B");
  WritePresets(fixture.user, {"loose.preset", "x.PRESET", "x.preset.bak", "a.b.preset.tmp"});
  auto& presets = fixture.Presets();
  // Only a0, a1 and loose count. The presets of sub-folders precede those lying directly in the
  // user folder, which puts loose at user index 2.
  ASSERT_EQ(presets.GetUserPresets().GetCount(), 3);
  EXPECT_EQ(presets.GetUserPresets().GetItem(2).GetName(), std::string("loose"));

  // Sub-folders come in the folder listing's order.
  auto& tree = presets.GetUserPresetsFolder();
  ASSERT_EQ(tree.GetSubFolders().GetCount(), 2);
  const bool aFirst = std::string(tree.GetSubFolders().GetItem(0).GetName()) == "A";
  const int bankA = aFirst ? 1 : 2;
  const int bankB = aFirst ? 2 : 1;
  // One start per sub-folder, then one for the user folder itself, in shared indices after the
  // five factory presets. With A first, A starts at 5 and holds two, so the empty B starts at 7,
  // as does the folder itself. With B first, B and A both start at 5.
  EXPECT_EQ(presets.GetUserSectionStarts(),
            (aFirst ? std::vector<int32_t>{5, 7, 7} : std::vector<int32_t>{5, 5, 7}));
  EXPECT_EQ(tree.GetItems().GetCount(), 1);
  // Folder items hold positions within the user list, so loose is 2 here and not its shared index
  // 7.
  EXPECT_EQ(tree.GetItems().GetItem(0), 2);

  struct Case {
    int bank, program, index;
  };
  // Bank 0 is the factory list, banks 1 and 2 are the sub-folders and bank 3 is the user folder
  // itself. Program 1 of A gives 5 + 1 = 6. A program past the end of its bank selects nothing
  // instead of running on into the next: bank 0 program 5 gives -1, not the first user preset.
  const Case cases[] = {{bankA, 1, 6}, {bankB, 0, -1}, {3, 0, 7}, {0, 4, 4},
                        {0, 5, -1},    {4, 0, -1},     {-1, 0, -1}, {bankA, -1, -1}};
  for (const Case& c : cases) {
    // Clears the selection left by the previous case, so that a refused program shows as -1.
    presets.SelectPreset(-1);
    presets.SelectProgram(c.bank, c.program);
    EXPECT_EQ(presets.CurrentPresetIndex(), c.index) << c.bank << "/" << c.program;
    if (c.index >= 5) {
      EXPECT_EQ(presets.GetProgramChangeBank(), c.bank);
    }
    if (c.index >= 0 && c.index < 5) {
      EXPECT_EQ(presets.GetProgramChangeBank(), 0);
    }
  }
}

TEST(PresetsManagerTest, OnlyExactPresetExtensionsAreListed) {
  PresetsFixture fixture("names");
  WritePresets(fixture.factory, {"x.PRESET", "x.preset.bak", "a.b.preset", "plain", ".preset"});
  // The match is case-sensitive and removes only the final extension: a.b.preset becomes a.b, and
  // a file named just .preset is listed with an empty name. Sorting makes the comparison
  // independent of the folder order.
  auto names = Names(fixture.Presets().GetFactoryPresets());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"", "a.b"}));
}

TEST(PresetsManagerTest, UserDefaultTakesOverResetsAndClearingReturnsToTheFactoryDefault) {
  for (bool factoryDefault : {true, false}) {
    SCOPED_TRACE(factoryDefault);
    PresetsFixture fixture(factoryDefault ? "default-f" : "default-b");
    if (factoryDefault)
      WriteTextFile(fixture.factory + "Default.preset",
                    "<Preset version=\"4\" progName=\"Default\"><inputParams count=\"3\" p1=\"7\"/></Preset>");
    auto& presets = fixture.Presets();
    if (factoryDefault) {
      ASSERT_NE(presets.GetDefaultPreset(), nullptr);
      EXPECT_EQ(fixture.Param(1), 7.0);
    } else {
      EXPECT_EQ(presets.GetDefaultPreset(), nullptr);
    }

    fixture.SetParam(1, 3.0);
    ASSERT_TRUE(presets.SaveAsUserDefault());
    EXPECT_TRUE(fs::exists(fixture.user + "Default.preset"));
    EXPECT_EQ(Text(presets.GetCurrentPresetName()), "Default");
    // The pointer comparison shows that the user's Default is preferred even when a factory
    // Default exists.
    EXPECT_EQ(presets.GetDefaultPreset(), &presets.GetUserPresets().GetItem(0));

    // A value that differs from the saved 3 and from both fallbacks, 7 and 1, so the reset has to
    // bring back the saved one.
    fixture.SetParam(1, 9.0);
    EXPECT_TRUE(presets.ResetToDefaults());
    EXPECT_EQ(fixture.Param(1), 3.0);

    presets.ClearUserDefault();
    EXPECT_FALSE(fs::exists(fixture.user + "Default.preset"));
    EXPECT_EQ(presets.GetUserPresets().GetCount(), 0);
    EXPECT_TRUE(presets.ResetToDefaults());
    // The factory "Default" or the descriptions' defaults (P0 defaults to 1).
    EXPECT_EQ(fixture.Param(1), factoryDefault ? 7.0 : 1.0);
    // Clearing twice is no error.
    presets.ClearUserDefault();
  }
}

TEST(PresetsManagerTest, SavedPresetComesBackAndAFailedSaveStillShowsTheFile) {
  PresetsFixture fixture("save");
  auto& presets = fixture.Presets();
  fixture.SetParam(2, 4.5);
  const std::string path = fixture.user + "Lead.preset";
  ASSERT_TRUE(presets.SavePresetFile(path.c_str()));
  // The save raises a single change event, and the user list already holds the new file without a
  // separate refresh.
  EXPECT_EQ(fixture.changes.count.load(), 1);
  ASSERT_EQ(Names(presets.GetUserPresets()), std::vector<std::string>{"Lead"});

  fixture.SetParam(2, 0.0);
  presets.GetUserPresets().GetItem(0).Load();
  EXPECT_EQ(fixture.Param(2), 4.5);
  // There are no factory presets here, so the first user preset has shared index 0.
  EXPECT_EQ(presets.CurrentPresetIndex(), 0);
  EXPECT_EQ(Text(presets.GetCurrentPresetFilePath()), path);
  EXPECT_EQ(Text(presets.GetCurrentPresetName()), "Lead");

  // A file standing where a folder should be.
  WriteTextFile(fixture.user + "blocked", "");
  const std::string unwritable = fixture.user + "blocked/Pad.preset";
  const int before = fixture.changes.count.load();
  // The save returns false, yet the name and path move to the requested file and one change event
  // is raised. Callers must rely on the result, not on the shown name.
  EXPECT_FALSE(presets.SavePresetFile(unwritable.c_str()));
  EXPECT_EQ(Text(presets.GetCurrentPresetName()), "Pad");
  EXPECT_EQ(Text(presets.GetCurrentPresetFilePath()), unwritable);
  EXPECT_EQ(fixture.changes.count.load(), before + 1);
}

TEST(PresetsManagerTest, ABrokenOrForeignPresetFileChangesNothing) {
  PresetsFixture fixture("broken");
  // One file is cut off inside its tag; the other is well formed but has a different root element.
  WriteTextFile(fixture.user + "broken.preset", "<Preset version=\"4\"");
  WriteTextFile(fixture.user + "foreign.preset", "<Other name=\"x\"><child/></Other>");
  auto& presets = fixture.Presets();
  ASSERT_EQ(presets.GetUserPresets().GetCount(), 2);
  fixture.SetParam(1, 6.0);
  // Sets a recognisable name and path without loading a file. Dropping the selection afterwards
  // leaves both in place, as the checks at the end confirm.
  presets.SetCurrentPreset("Mine", "/somewhere/Mine.preset");
  presets.SelectPreset(-1);
  // Counted after the setup calls, so only events raised by the failed loads would show.
  const int before = fixture.changes.count.load();

  // Tries both ways in, by path and through the list item, because neither may alter the state.
  for (int i = 0; i < 2; ++i) {
    const std::string path = fixture.user + presets.GetUserPresets().GetItem(i).GetName() + ".preset";
    EXPECT_FALSE(presets.LoadPresetFile(path.c_str())) << path;
    presets.GetUserPresets().GetItem(i).Load();
  }
  EXPECT_FALSE(presets.LoadPresetFile((fixture.user + "missing.preset").c_str()));
  EXPECT_EQ(fixture.Param(1), 6.0);
  EXPECT_EQ(Text(presets.GetCurrentPresetName()), "Mine");
  EXPECT_EQ(Text(presets.GetCurrentPresetFilePath()), "/somewhere/Mine.preset");
  EXPECT_EQ(presets.CurrentPresetIndex(), -1);
  EXPECT_EQ(fixture.changes.count.load(), before);
}

TEST(PresetsManagerTest, WithoutUserFoldersNothingIsWrittenBesideTheProcess) {
  PresetsFixture fixture("nouser");
  // Has to precede the first Presets call, which builds the instance.
  fixture.Paths().ClearUserFolders();
  auto& presets = fixture.Presets();
  EXPECT_FALSE(presets.SaveAsUserDefault());
  // The relative path looks in the working directory, where a file name joined to no folder would
  // end up.
  EXPECT_FALSE(fs::exists("Default.preset"));
  presets.ClearUserDefault();
}

TEST(PresetsManagerTest, LegacyPresetsAreTheFactoryPresets) {
  const double plain[] = {2.0, 8.0};
  const double random[] = {0.0, 1.0};
  const double shortValues[] = {5.0};
  // The records and the set are declared before the fixture, which keeps a pointer to the set, so
  // they outlive the instance using it.
  const DSP::CLegacyPresetRecord records[] = {
      {0, "Plain", nullptr, 2, plain}, {1, "Dice", nullptr, 2, random}, {0, "Short", nullptr, 1, shortValues}};
  const DSP::CLegacyPresets legacy(3, records);
  PresetsFixture fixture("legacy", {}, &legacy);
  // A factory folder beside legacy presets is not read.
  WritePresets(fixture.factory, {"file.preset"});
  auto& presets = fixture.Presets();
  EXPECT_EQ(Names(presets.GetFactoryPresets()), (std::vector<std::string>{"Plain", "Dice", "Short"}));
  auto& tree = presets.GetFactoryPresetsFolder();
  EXPECT_STREQ(tree.GetName(), "Factory Presets");
  ASSERT_EQ(tree.GetItems().GetCount(), 3);
  EXPECT_EQ(tree.GetItems().GetItem(2), 2);
  EXPECT_EQ(tree.GetSubFolders().GetCount(), 0);

  fixture.SetParam(0, 1.0);
  presets.GetFactoryPresets().GetItem(0).Load();
  // Parameter 0 goes from 1 to 0 and the stored values start at parameter 1: 2 goes to parameter 1
  // and 8 to parameter 2.
  EXPECT_EQ(fixture.Param(0), 0.0);
  EXPECT_EQ(fixture.Param(1), 2.0);
  EXPECT_EQ(fixture.Param(2), 8.0);
  EXPECT_EQ(Text(presets.GetCurrentPresetName()), "Plain");

  // Type 1: a parameter stored as 0 keeps its value, the others are drawn
  // within their range.
  fixture.SetParam(1, 4.25);
  // Lies outside the 0 to 10 checked below, so the checks would fail if -1 were kept.
  fixture.SetParam(2, -1.0);
  presets.GetFactoryPresets().GetItem(1).Load();
  EXPECT_EQ(fixture.Param(1), 4.25);
  EXPECT_GE(fixture.Param(2), 0.0);
  EXPECT_LE(fixture.Param(2), 10.0);

  // Type 0 past the stored values sets 0.
  presets.GetFactoryPresets().GetItem(2).Load();
  EXPECT_EQ(fixture.Param(1), 5.0);
  EXPECT_EQ(fixture.Param(2), 0.0);
  EXPECT_EQ(presets.CurrentPresetIndex(), 2);
}

TEST(PresetsManagerTest, ConnectionsOfferTheManager) {
  PresetsFixture fixture("conn");
  auto& presets = fixture.Presets();
  // The cast selects the manager base of the instance, whose address can differ from that of the
  // whole object.
  EXPECT_EQ(presets.GetGUIConnections().GetPresetsManager(),
            static_cast<Plugin::IPresetsManager*>(&presets));
  EXPECT_STREQ(presets.GetUserPresetsFolder().GetName(), "User Presets");
}

}  // namespace

// A skin that does not load: the boxes and dialogs the user goes through,
// in order, and the skin the editor ends up showing.

#include "PluginGUI/SkinGUITestSupport.h"

using namespace SkinGUITest;

namespace {

// Drives the editor through skins that fail to load and checks both what the user was told and
// what ends up on screen. Each test puts skin files under a scratch root, points the settings or
// the preset state at them, connects, and opens the editor. Opening runs the boxes and dialogs,
// which the scripted user answers and records in its transcript. The scripted user is created
// before the rig because its constructor registers it as responder.
const std::string kCannotLoad = "box: Could not load skin. Please choose a valid skin file or cancel. | Error";

enum class EFile { kValid, kBroken, kMissing };

// The files to place, the user's choice and the expected outcome. The transcript is compared
// whole, so an extra, absent or reordered box fails the case.
struct CFallbackCase {
  const char* name;
  bool ownSkin;  // the preset names its own skin ("own.xml"), else the global one
  EFile own, global, factory;
  bool picks;  // the user picks "picked.xml" in the first dialog
  std::vector<std::string> transcript;
  const char* shown;  // null: an empty view
  bool usesDefaultAfter;
  int saves;
};

// For kMissing nothing is written, so the path stays absent. The colour matters only for a valid
// file.
void Place(CGUIRig& rig, const std::string& relative, EFile kind, const char* color) {
  if (kind == EFile::kValid) rig.WriteSkin(relative, color, 200, 120);
  if (kind == EFile::kBroken) rig.Write(relative, "<SKIN width=\"200\"><UNCLOSED>");
}

TEST(SkinFallbacks, EachFailureLeadsToTheNextSkinWithItsMessages) {
  // In the second case own.xml is valid but the preset does not name it: the broken global skin
  // brings the error and the dialog, the cancel leads to the blue factory skin, and one save is
  // counted.
  const std::vector<CFallbackCase> cases = {
      {"own skin broken, global skin shown", true, EFile::kBroken, EFile::kValid, EFile::kValid, false,
       {kCannotLoad, "dialog: Choose skin for current preset", "box: Loading global skin. | Information"},
       kGreen, true, 0},
      {"global skin broken, straight to the factory default", false, EFile::kValid, EFile::kBroken, EFile::kValid,
       false, {kCannotLoad, "dialog: Choose global skin"}, kBlue, true, 1},
      {"every skin broken", true, EFile::kBroken, EFile::kBroken, EFile::kMissing, false,
       {kCannotLoad, "dialog: Choose skin for current preset", "box: Loading global skin. | Information",
        "box: Could not load global skin. Loading factory default skin instead. | Error",
        "box: Could not load factory default skin. Please reinstall the software. | Error"},
       nullptr, true, 0},
      {"a valid pick while the global skin is used becomes the global skin", false, EFile::kValid, EFile::kBroken,
       EFile::kValid, true, {kCannotLoad, "dialog: Choose global skin"}, kYellow, true, 1},
      {"a valid pick for the preset stays the preset's", true, EFile::kBroken, EFile::kValid, EFile::kValid, true,
       {kCannotLoad, "dialog: Choose skin for current preset"}, kYellow, false, 0},
  };
  for (const CFallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    CScriptedUser user;
    CGUIRig rig;
    // Each file gets its own colour, so one pixel tells which skin was loaded.
    Place(rig, "own.xml", c.own, kRed);
    Place(rig, "global.xml", c.global, kGreen);
    Place(rig, "data/Skins/default.xml", c.factory, kBlue);
    const std::string picked = rig.WriteSkin("picked.xml", kYellow, 200, 120);
    rig.settings.SetSkinFile((rig.root / "global.xml").c_str());
    rig.Connect();
    // Without a scripted choice the file dialog returns false, which counts as a cancel.
    if (c.picks) user.WillChoose(picked);
    // The preset's skin choice arrives as stored state, after connecting and before opening, so
    // that the first load already uses it.
    if (c.ownSkin) {
      Serialization::CMemDataObject state;
      state.WriteInt("version", 1);
      state.WriteBool("useDefault", false);
      state.WriteString("skinFile", (rig.root / "own.xml").c_str());
      rig.gui.DeSerialize(state);
    }
    // Opening succeeds even when every skin is broken; only the view is empty.
    ASSERT_TRUE(rig.Open());
    EXPECT_EQ(user.transcript, c.transcript);
    EXPECT_EQ(rig.gui.UsesDefaultSkin(), c.usesDefaultAfter);
    EXPECT_EQ(rig.settings.saves, c.saves);
    if (c.shown != nullptr) {
      EXPECT_TRUE(rig.gui.GetSkinWidget().IsLoaded());
      EXPECT_TRUE(rig.Shows(c.shown, 100, 60));
      EXPECT_EQ(rig.gui.GetSize().width, 200);
    } else {
      EXPECT_FALSE(rig.gui.GetSkinWidget().IsLoaded());
      EXPECT_EQ(rig.gui.GetSkinFilePath(), std::string(rig.paths.GetDefaultSkinFilePath()));
    }
    // A save must have stored the path of the skin now in use. The returned array is owned here
    // and freed by the unique_ptr.
    if (c.saves > 0) {
      const std::unique_ptr<char[]> global(rig.settings.GetSkinFile());
      EXPECT_EQ(std::string(global.get()), rig.gui.GetSkinFilePath());
    }
  }
}

// Without default settings there is no global skin: the same file is tried
// again, and the editor stays empty without a crash.
TEST(SkinFallbacks, WithoutDefaultSettingsTheEditorStaysEmpty) {
  CScriptedUser user;
  CGUIRig rig;
  // Must precede Connect, as the rig's constructor has already set this pointer. No default.xml is
  // written either, so the factory skin fails too.
  rig.connections.defaultSettings = nullptr;
  rig.Connect();
  ASSERT_TRUE(rig.Open());
  EXPECT_FALSE(rig.gui.GetSkinWidget().IsLoaded());
  ASSERT_FALSE(user.transcript.empty());
  EXPECT_EQ(user.transcript.front(), kCannotLoad);
  EXPECT_EQ(user.transcript.back(), "box: Could not load factory default skin. Please reinstall the software. | Error");
}

// A skin that fails in the dialog brings the dialog back until one loads.
TEST(SkinFallbacks, TheDialogComesBackUntilAChosenSkinLoads) {
  CScriptedUser user;
  CGUIRig rig;
  rig.settings.SetSkinFile((rig.root / "missing.xml").c_str());
  const std::string good = rig.WriteSkin("good.xml", kGreen, 150, 100);
  rig.Write("bad.xml", "not a skin");
  user.WillChoose(rig.root / "bad.xml");
  user.WillChoose(rig.root.Path());  // a folder is no skin either
  user.WillChoose(good);
  rig.Connect();
  ASSERT_TRUE(rig.Open());
  // Three errors for missing.xml, bad.xml and the folder, each followed by a dialog; the third
  // pick loads, so no fourth error appears.
  EXPECT_EQ(user.transcript, (std::vector<std::string>{kCannotLoad, "dialog: Choose global skin", kCannotLoad,
                                                       "dialog: Choose global skin", kCannotLoad,
                                                       "dialog: Choose global skin"}));
  EXPECT_TRUE(rig.Shows(kGreen, 75, 50));
  EXPECT_EQ(rig.gui.GetSkinFilePath(), good);
}

}  // namespace

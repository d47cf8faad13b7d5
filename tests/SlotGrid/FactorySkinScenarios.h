#pragma once
// What a user does with the default skin, played through the screen: a
// click on a cell loads a plug-in from its menu and maps its parameters to
// the control knobs, a knob drag reaches the host as one gesture, the input
// meters follow the signal, broken skins fall back to the default one, and
// missing images leave the skin shown.

#include <cmath>

#include "SlotGrid/FactorySkinRig.h"

namespace FactorySkinTesting {

inline constexpr const char* kFreeverbPath = "/usr/lib/vst/MaFreeverb-vst.so";

// The titles of a menu's entries, "-" for a separator.
inline std::vector<std::string> TitlesOf(const GUI::CMenuModel& menu) {
  std::vector<std::string> titles;
  for (const GUI::CMenuItemModel& item : menu.items) titles.push_back(item.separator ? "-" : item.title.GetString());
  return titles;
}

// Runs the entry of that title, in the menu or its sub-menu of that title.
inline bool ChooseEntry(const GUI::CMenuModel& menu, const std::vector<std::string>& path, size_t at = 0) {
  for (size_t i = 0; i < menu.items.size(); ++i) {
    if (menu.items[i].separator || path[at] != menu.items[i].title.GetString()) continue;
    if (at + 1 < path.size())
      return menu.items[i].subMenu != nullptr && ChooseEntry(*menu.items[i].subMenu, path, at + 1);
    menu.choose->Execute(static_cast<int>(i));
    return true;
  }
  return false;
}

inline const GUI::CMenuModel* SubMenuOf(const GUI::CMenuModel& menu, const std::string& title) {
  for (const GUI::CMenuItemModel& item : menu.items)
    if (!item.separator && title == item.title.GetString()) return item.subMenu;
  return nullptr;
}

// A click on the empty cell (c, r) shows the slot menu; "Load VST..." with
// the file the dialog gives loads the plug-in into slot 8c + r, and the
// cell shows its name. Its "Map All Params" then names the control knobs
// after the plug-in's parameters.
inline void CheckACellClickLoadsAPluginAndMapsIt() {
  SkinGUITest::CScriptedUser user;
  std::vector<std::string> firstMenu;
  std::vector<std::string> parameterNames;
  std::vector<std::string> choice = {"Load VST..."};
  user.onMenu = [&](const GUI::CMenuBase& menu) {
    const std::vector<std::string> titles = TitlesOf(menu.GetModel());
    if (firstMenu.empty()) firstMenu = titles;
    if (const GUI::CMenuModel* map = SubMenuOf(menu.GetModel(), "Params Map")) {
      const std::vector<std::string> entries = TitlesOf(*map);
      // The plug-in's parameters follow the map's own entries.
      const auto separator = std::find(entries.begin(), entries.end(), "-");
      if (separator != entries.end()) parameterNames.assign(separator + 1, entries.end());
    }
    EXPECT_TRUE(ChooseEntry(menu.GetModel(), choice)) << choice.back();
    return -1;
  };
  user.WillChoose(kFreeverbPath);
  CFactorySkinRig rig;
  ASSERT_NE(rig.effect, nullptr);
  ASSERT_TRUE(rig.Open());
  CGridOnScreen grid(rig);
  ASSERT_TRUE(grid.Find());
  // Column 1, row 2: slot 10.
  const int c = 1, r = 2, slot = 8 * c + r;
  const std::string name = "slot" + std::to_string(slot) + ".name";
  // Rows 1-3 active.
  rig.SetHostParameter(2, 2.0f / 7.0f);
  rig.window.Click(1, grid.X(c), grid.Y(r));
  EXPECT_TRUE(rig.PumpUntil([&] { return !firstMenu.empty(); }));
  ASSERT_FALSE(firstMenu.empty());
  EXPECT_EQ(firstMenu.front(), "Load VST...");
  EXPECT_NE(std::find(firstMenu.begin(), firstMenu.end(), "Load VST3..."), firstMenu.end());
  EXPECT_EQ(std::find(firstMenu.begin(), firstMenu.end(), "No Plug-in"), firstMenu.end());
  EXPECT_TRUE(rig.PumpUntil([&] { return grid.Fill(c, r) == CGridOnScreen::kLoaded; })) << std::hex << grid.Fill(c, r);
  EXPECT_NE(StringValue(rig, name).find("Freeverb"), std::string::npos) << StringValue(rig, name);
  // Only that slot.
  EXPECT_EQ(StringValue(rig, "slot" + std::to_string(slot + 1) + ".name"), "No Plug-in");
  EXPECT_EQ(StringValue(rig, "slot" + std::to_string(slot + 8) + ".name"), "No Plug-in");
  EXPECT_EQ(grid.Fill(c, r + 1), CGridOnScreen::kDimmed);
  rig.Shot("default-skin-loaded-from-menu");

  choice = {"Params Map", "Map All Params"};
  firstMenu.clear();
  EXPECT_EQ(StringValue(rig, "control01.name"), "Control 01");
  rig.window.Click(1, grid.X(c), grid.Y(r));
  EXPECT_TRUE(rig.PumpUntil([&] { return !firstMenu.empty(); }));
  ASSERT_GE(parameterNames.size(), 2u);
  EXPECT_TRUE(rig.PumpUntil([&] { return StringValue(rig, "control01.name") != "Control 01"; }));
  for (size_t k = 0; k < 2; ++k) {
    char id[32];
    std::snprintf(id, sizeof id, "control%02zu.name", k + 1);
    EXPECT_NE(StringValue(rig, id).find(parameterNames[k]), std::string::npos)
        << id << ": " << StringValue(rig, id) << " / " << parameterNames[k];
  }
  rig.Shot("default-skin-mapped");
}

// A drag on the "In Gain" knob (host parameter 4) reaches the host as one
// gesture: one begin, the changes, one end.
inline void CheckAKnobDragIsOneHostGesture() {
  SkinGUITest::CScriptedUser user;
  CFactorySkinRig rig;
  ASSERT_NE(rig.effect, nullptr);
  ASSERT_TRUE(rig.Open());
  CGridOnScreen grid(rig);
  ASSERT_TRUE(grid.Find());
  AppEngine::ParamKind::R* gain = rig.Param("dsp.input4");
  ASSERT_NE(gain, nullptr);
  const double before = gain->GetValue();
  // The knob's centre, from the first cell's corner.
  const int x = grid.X(0) - 4 + 335, y = grid.Y(0) - 4 + 308;
  rig.host.ClearCalls();
  rig.window.MovePointer(x, y);
  GUITest::Settle();
  rig.window.Press(1);
  for (int step = 1; step <= 8; ++step) {
    rig.window.MovePointer(x, y - 5 * step);
    GUITest::Settle();
  }
  rig.window.Release(1);
  EXPECT_TRUE(rig.PumpUntil([&] { return rig.host.Count(VST2::audioMasterEndEdit) > 0; }));
  std::string gesture;
  for (const VSTPluginTesting::CHostCall& call : rig.host.Calls()) {
    if (call.index != 4) continue;
    if (call.opcode == VST2::audioMasterBeginEdit) gesture += 'B';
    if (call.opcode == VST2::audioMasterAutomate && (gesture.empty() || gesture.back() != 'a')) gesture += 'a';
    if (call.opcode == VST2::audioMasterEndEdit) gesture += 'E';
  }
  EXPECT_EQ(gesture, "BaE");
  EXPECT_NE(gain->GetValue(), before);
}

// The default skin's four level meters, left to right (two inputs, two
// outputs), found by their track colour; whether one shows any level.
class CMetersOnScreen {
 public:
  static constexpr uint32_t kTrack = 0x141C24;

  explicit CMetersOnScreen(CFactorySkinRig& rig) : rig_(rig) {}
  bool Find() {
    return GUITest::PumpUntil([&] {
      const CScreenArea area(rig_, 600, 300, 400, 260);
      meters_.clear();
      for (int y = 300; y < 560 && meters_.empty(); y += 2) {
        int runStart = -1;
        for (int x = 600; x <= 1000; ++x) {
          const bool track = x < 1000 && area.At(x, y) == kTrack;
          if (track && runStart < 0) runStart = x;
          if (!track && runStart >= 0) {
            meters_.push_back({runStart, x - runStart});
            runStart = -1;
          }
        }
        if (meters_.size() != 4) meters_.clear();
        else top_ = y;
      }
      if (meters_.empty()) return false;
      bottom_ = top_;
      while (bottom_ + 1 < 560 && area.At(meters_[0].x, bottom_ + 1) == kTrack) ++bottom_;
      return bottom_ - top_ > 40;
    });
  }
  // The rows of meter m showing something other than the track.
  int LitRows(int m) {
    const int x = meters_[static_cast<size_t>(m)].x + meters_[static_cast<size_t>(m)].width / 2;
    const CScreenArea column(rig_, x, top_, 1, bottom_ - top_ + 1);
    int lit = 0;
    for (int y = top_; y <= bottom_; ++y)
      if (column.At(x, y) != kTrack) ++lit;
    return lit;
  }

 private:
  struct CSpan {
    int x, width;
  };
  CFactorySkinRig& rig_;
  std::vector<CSpan> meters_;
  int top_ = 0, bottom_ = 0;
};

// A 0 dBFS sine on every input lights both input meters; silence clears
// them again.
inline void CheckTheInputMetersFollowTheSignal() {
  SkinGUITest::CScriptedUser user;
  CFactorySkinRig rig;
  ASSERT_NE(rig.effect, nullptr);
  ASSERT_TRUE(rig.Open());
  CMetersOnScreen meters(rig);
  ASSERT_TRUE(meters.Find());
  EXPECT_EQ(meters.LitRows(0), 0);
  constexpr int kBlock = 512;
  VSTPluginTesting::CHostBuffers buffers(rig.effect, kBlock);
  double phase = 0.0;
  const auto process = [&](bool sine) {
    for (int i = 0; i < kBlock; ++i) {
      const float value = sine ? static_cast<float>(std::sin(phase)) : 0.0f;
      phase += 2.0 * M_PI * 1000.0 / 44100.0;
      for (auto& channel : buffers.in) channel[static_cast<size_t>(i)] = value;
    }
    buffers.Process(rig.effect, kBlock);
  };
  EXPECT_TRUE(rig.PumpUntil([&] {
    process(true);
    return meters.LitRows(0) > 0 && meters.LitRows(1) > 0;
  })) << meters.LitRows(0) << " " << meters.LitRows(1);
  rig.Shot("default-skin-meters-lit");
  EXPECT_TRUE(rig.PumpUntil([&] {
    process(false);
    return meters.LitRows(0) == 0 && meters.LitRows(1) == 0;
  })) << meters.LitRows(0) << " " << meters.LitRows(1);
}

// The preset's own skin and the global skin both broken: the user cancels
// the skin dialog, and the factory default skin is shown.
inline void CheckBrokenSkinsEndOnTheDefaultSkin() {
  SkinGUITest::CScriptedUser user;
  CFactorySkinRig rig;
  ASSERT_NE(rig.effect, nullptr);
  const std::string broken = "<SKIN width=\"100\" height=\"100\"><IMAGE_PARAM_KNOB param_id=\"none\"></SKIN>";
  const std::string global = rig.root / "user/Skins/global.xml";
  const std::string own = rig.root / "user/Skins/own.xml";
  std::ofstream(global) << broken;
  std::ofstream(own) << broken;
  rig.settings.SetSkinFile(global.c_str());
  rig.gui.SetSkinFile(own.c_str());
  ASSERT_TRUE(rig.Open());
  ASSERT_TRUE(rig.gui.GetSkinWidget().IsLoaded());
  EXPECT_EQ(std::filesystem::path(rig.gui.GetSkinWidget().GetSkinFilePath()),
            std::filesystem::path(ResourcePath("Skins/default.xml")));
  CGridOnScreen grid(rig);
  EXPECT_TRUE(grid.Find());
  // The user was told, and asked for another skin.
  EXPECT_FALSE(user.transcript.empty());
}

// A copy of the default skin without its images folder is still the skin
// shown: the missing images draw nothing, the rest of the skin is there.
inline void CheckMissingImagesLeaveTheSkinShown() {
  SkinGUITest::CScriptedUser user;
  CFactorySkinRig rig;
  ASSERT_NE(rig.effect, nullptr);
  const std::string copy = rig.root / "user/Skins/bare/bare.xml";
  std::filesystem::create_directories(rig.root / "user/Skins/bare");
  std::filesystem::copy_file(ResourcePath("Skins/default.xml"), copy);
  rig.gui.SetSkinFile(copy.c_str());
  ASSERT_TRUE(rig.Open());
  ASSERT_TRUE(rig.gui.GetSkinWidget().IsLoaded());
  EXPECT_EQ(std::filesystem::path(rig.gui.GetSkinWidget().GetSkinFilePath()), std::filesystem::path(copy));
  // Its background and size, not the host's window.
  EXPECT_TRUE(rig.PumpUntil([&] { return rig.Pixel(5, 5) == 0x1E2A36; })) << std::hex << rig.Pixel(5, 5);
  EXPECT_EQ(rig.gui.GetSkinWidget().GetSize().width, 1040);
  EXPECT_EQ(user.transcript, std::vector<std::string>{});
  rig.Shot("default-skin-without-images");
}

}  // namespace FactorySkinTesting

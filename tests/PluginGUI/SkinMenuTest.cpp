// The skin menu: the skins it lists from the skins folders, the entries
// that depend on the skin in use and on the documents present, and what
// each skin choice does to the preset, the global skin and the view.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <iterator>

#include "PluginGUI/SkinGUITestSupport.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/Plugin/GUI/SkinFolder.h"
#include "Vexlo/System/Shell.h"

using namespace SkinGUITest;
using Audio::Plugin::SkinFolder;

namespace {

// Flattens one level of a menu into text that can be compared whole: a separator becomes "-", and
// an entry with a sub-menu gets ">" after its title, so "Preset Skin" with its list reads "Preset
// Skin>". Sub-menus are not entered.
std::vector<std::string> Titles(const GUI::CMenuModel& menu) {
  std::vector<std::string> titles;
  for (const GUI::CMenuItemModel& item : menu.items)
    titles.push_back(item.separator ? "-" : std::string(item.title.GetString()) + (item.subMenu ? ">" : ""));
  return titles;
}

// Separators are passed over but still counted, so the result is a position in items, the same
// number the menu's choose command takes. The first match wins; -1 means no such entry.
int IndexOf(const GUI::CMenuModel& menu, const std::string& title) {
  for (size_t i = 0; i < menu.items.size(); ++i)
    if (!menu.items[i].separator && title == menu.items[i].title.GetString()) return static_cast<int>(i);
  return -1;
}

// Null both when the title is absent and when the entry has no sub-menu. The model is borrowed
// from the menu, so Show copies it to keep it.
const GUI::CMenuModel* SubMenu(const GUI::CMenuModel& menu, const std::string& title) {
  const int index = IndexOf(menu, title);
  return index < 0 ? nullptr : menu.items[index].subMenu;
}

// The menu as the user saw it, with an entry of "Preset Skin" chosen.
struct CSkinMenuRig : CGUIRig {
  // The global skin is set before Connect: blue, 120 by 80, which is why tests look for kBlue at
  // its middle, (60, 40). The editor is not opened here, so a test can first add skins.
  explicit CSkinMenuRig(CScriptedUser& u) : user(u) {
    settings.SetSkinFile(WriteSkin("data/Skins/default.xml", kBlue, 120, 80).c_str());
    Connect();
  }
  // Pops up the menu and lets the scripted user answer. The handler stays in user after this
  // returns, so choice is captured by value; a reference could point to a temporary that is gone.
  void Show(const std::string& choice = "") {
    user.onMenu = [&, choice](const GUI::CMenuBase& menu) {
      top = Titles(menu.GetModel());
      const GUI::CMenuModel* skins = SubMenu(menu.GetModel(), "Preset Skin");
      // Without the sub-menu, skin keeps what the previous Show stored.
      if (skins == nullptr) return -1;
      // Copied before the choice is run, so skin shows the entries and check marks as they were
      // when the user chose.
      skin = *skins;
      const int index = IndexOf(*skins, choice);
      // Runs the entry through the sub-menu's own command, while the handler answers -1 for the
      // top level. The default empty choice matches no title, so the menu is merely looked at.
      if (index >= 0) skins->choose->Execute(index);
      return -1;
    };
    gui.ShowSkinMenu();
  }
  // A missing title gives index -1, which at() rejects by throwing, so a wrong title fails the
  // test instead of reading outside the list.
  const GUI::CMenuItemModel& Item(const std::string& title) { return skin.items.at(IndexOf(skin, title)); }

  CScriptedUser& user;
  std::vector<std::string> top;
  GUI::CMenuModel skin;
};

// One folder layout and what a scan makes of it. The number found counts skin files, not entries:
// two skins in "Dark" and one beside it are 3 found but 2 entries.
struct CScanCase {
  const char* name;
  std::vector<std::string> files;  // under the scanned folder; a trailing "/" makes a folder
  bool descend;
  std::vector<std::string> entries;  // "name" for a skin, "name>" for a sub-folder
  int found;
};

// Sub-folders and skins come from two collections, so they are merged and sorted; the expected
// lists in the cases must be in that same order.
std::vector<std::string> Entries(SkinFolder& tree) {
  std::vector<std::string> entries;
  for (int i = 0; i < tree.GetSubFoldersCollection().GetCount(); ++i)
    entries.push_back(std::string(tree.GetSubFoldersCollection().GetItem(i).GetName()) + ">");
  for (int i = 0; i < tree.GetItemsCollection().GetCount(); ++i)
    entries.push_back(tree.GetItemsCollection().GetItem(i).name.GetString());
  std::sort(entries.begin(), entries.end());
  return entries;
}

TEST(SkinFolderScan, NamesAndSubFoldersFollowTheFilesFound) {
  const std::vector<CScanCase> cases = {
      {"display names, capital extension and text files", {"my skin.xml", "X.XML", "notes.txt", "a.b.xml"}, false,
       {"A.b", "My skin"}, 2},
      {"a sub-folder of one skin is an entry named after it", {"Dark/one.xml", "Dark/readme.txt"}, true, {"Dark"}, 1},
      {"a sub-folder of two skins is a sub-menu", {"Dark/one.xml", "Dark/two.xml", "top.xml"}, true,
       {"Dark>", "Top"}, 3},
      {"sub-folders are not descended without asking", {"Dark/one.xml", "top.xml"}, false, {"Top"}, 1},
      {"only one level of sub-folders", {"Dark/deep/one.xml", "Empty/"}, true, {}, 0},
  };
  for (const CScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder root;
    for (const std::string& file : c.files) {
      const std::filesystem::path path = root / file;
      // "Empty/" is made as a folder itself, while for "Dark/one.xml" its parent "Dark" is made
      // and the file written below.
      std::filesystem::create_directories(file.back() == '/' ? path : path.parent_path());
      if (file.back() != '/') std::ofstream(path) << "<SKIN/>";
    }
    SkinFolder tree;
    // In the first case "my skin.xml" and "a.b.xml" give "My skin" and "A.b": the first letter is
    // raised and just the last extension dropped. "X.XML" and "notes.txt" are neither counted nor
    // listed.
    EXPECT_EQ(Audio::Plugin::ScanSkinFolder(root.Path().c_str(), tree, c.descend), c.found);
    EXPECT_EQ(Entries(tree), c.entries);
  }
}

// Many files, a link back to the folder itself and a folder that cannot be
// read: the menu is built in good time with what can be listed.
TEST(SkinMenu, LargeLoopingAndUnreadableFoldersStillGiveAMenu) {
  CScriptedUser user;
  CSkinMenuRig rig(user);
  const std::filesystem::path skins = rig.root / "user/Skins";
  for (int i = 0; i < 10000; ++i) std::ofstream(skins / ("skin" + std::to_string(i) + ".xml")) << "<SKIN/>";
  // A scan that followed this link without limit would come back to the same 10000 files again and
  // again.
  std::filesystem::create_directory_symlink(skins, skins / "loop");
  std::filesystem::create_directories(skins / "closed");
  std::ofstream(skins / "closed/a.xml") << "<SKIN/>";
  std::ofstream(skins / "closed/b.xml") << "<SKIN/>";
  chmod((skins / "closed").c_str(), 0);
  // If the folder can be read, its two skins add one sub-menu, for 10008 items in all; otherwise
  // it adds none and 10007 remain. The link adds nothing in either case.
  const bool readable = access((skins / "closed").c_str(), R_OK) == 0;  // root reads anyway
  const auto start = std::chrono::steady_clock::now();
  rig.Show();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  // Rights are given back so that the files inside can be deleted when the test's folder is
  // cleared.
  chmod((skins / "closed").c_str(), 0700);
  // The factory default, the user's skins, the fixed entries.
  EXPECT_EQ(rig.skin.items.size(), 1u + 1u + 10000u + (readable ? 1u : 0u) + 1u + 4u);
}

TEST(SkinMenu, EntriesFollowTheSkinInUseAndTheDocumentsPresent) {
  CScriptedUser user;
  CSkinMenuRig rig(user);
  ASSERT_TRUE(rig.Open());
  rig.Show();
  // Empty skins folders but the factory default: just that skin.
  EXPECT_EQ(Titles(rig.skin),
            (std::vector<std::string>{"Default", "-", "Use Global Skin", "Load...", "-", "Save As Global Skin"}));
  EXPECT_TRUE(rig.Item("Use Global Skin").checked);
  EXPECT_FALSE(rig.Item("Use Global Skin").enabled);
  EXPECT_FALSE(rig.Item("Save As Global Skin").enabled);
  EXPECT_EQ(rig.top, (std::vector<std::string>{"Preset Skin>", "-", "-", "Preset Settings...",
                                                "Global Settings...", "-", "Check for Updates", "Get More Skins", "-",
                                                "About"}));

  // The menu is popped up again with no refresh in between, so the changed entries show that
  // folders and documents are looked at anew each time. With no skin to list, the separator after
  // the list goes too.
  std::filesystem::remove(rig.root / "data/Skins/default.xml");
  rig.Write("data/Manual.pdf", "manual");
  std::filesystem::create_directories(rig.paths.GetLegalFolderPath());
  rig.Show();
  EXPECT_EQ(Titles(rig.skin), (std::vector<std::string>{"Use Global Skin", "Load...", "-", "Save As Global Skin"}));
  const auto has = [&](const char* title) { return std::find(rig.top.begin(), rig.top.end(), title) != rig.top.end(); };
  EXPECT_TRUE(has("User Manual"));
  EXPECT_TRUE(has("Legal Information"));
  EXPECT_FALSE(has("Undo") || has("Redo"));
}

TEST(SkinMenu, ChoosingAListedSkinGivesThePresetItsOwnSkin) {
  CScriptedUser user;
  CSkinMenuRig rig(user);
  rig.WriteSkin("user/Skins/Dark/dark.xml", kRed, 160, 90);
  ASSERT_TRUE(rig.Open());
  // The folder holds a single skin, so the entry bears the folder's name and choosing it loads
  // dark.xml. The probe at (80, 45) is the middle of its 160 by 90 picture.
  rig.Show("Dark");
  EXPECT_TRUE(rig.Shows(kRed, 80, 45));
  EXPECT_FALSE(rig.gui.UsesDefaultSkin());
  EXPECT_TRUE(rig.gui.IsPresetModified());
  EXPECT_EQ(rig.gui.GetSkinFilePath(), rig.root / "user/Skins/Dark/dark.xml");

  // Now the preset's own skin can become the global one, once.
  rig.Show();
  EXPECT_FALSE(rig.Item("Use Global Skin").checked);
  EXPECT_TRUE(rig.Item("Save As Global Skin").enabled);
  // Cleared so that the flag checked below can come just from saving, not from the earlier choice
  // of "Dark".
  rig.gui.ClearModified();
  rig.Show("Save As Global Skin");
  EXPECT_TRUE(rig.gui.UsesDefaultSkin());
  EXPECT_TRUE(rig.gui.IsPresetModified());
  EXPECT_EQ(rig.settings.saves, 1);
  // GetSkinFile hands over a new character array that the caller must free.
  const std::unique_ptr<char[]> global(rig.settings.GetSkinFile());
  EXPECT_EQ(std::string(global.get()), rig.gui.GetSkinFilePath());
  EXPECT_TRUE(rig.Shows(kRed, 80, 45));
}

TEST(SkinMenu, UseGlobalSkinGoesBackToTheGlobalSkin) {
  CScriptedUser user;
  CSkinMenuRig rig(user);
  rig.WriteSkin("data/Skins/other.xml", kGreen, 150, 100);
  ASSERT_TRUE(rig.Open());
  rig.Show("Other");
  ASSERT_TRUE(rig.Shows(kGreen, 75, 50));
  // Choosing "Other" already marked the preset; without this the check below would prove nothing
  // about going back.
  rig.gui.ClearModified();
  rig.Show("Use Global Skin");
  EXPECT_TRUE(rig.gui.UsesDefaultSkin());
  EXPECT_TRUE(rig.gui.IsPresetModified());
  EXPECT_TRUE(rig.Shows(kBlue, 60, 40));
  // Going back changes the preset alone, so the global settings are not saved.
  EXPECT_EQ(rig.settings.saves, 0);
}

TEST(SkinMenu, CancellingLoadRestoresOnlyWhatAFailedTryChanged) {
  CScriptedUser user;
  CSkinMenuRig rig(user);
  rig.WriteSkin("data/Skins/other.xml", kGreen, 150, 100);
  ASSERT_TRUE(rig.Open());
  rig.Show("Other");
  ASSERT_TRUE(rig.Shows(kGreen, 75, 50));
  rig.gui.ClearModified();

  rig.Show("Load...");  // cancelled at once
  EXPECT_FALSE(rig.gui.IsPresetModified());
  EXPECT_EQ(user.transcript.back(), "dialog: Choose skin for current preset");
  EXPECT_EQ(rig.gui.GetSkinFilePath(), rig.root / "data/Skins/other.xml");

  // Two answers are queued: the broken file fails to load and the dialog comes up again, then the
  // empty path cancels it. The earlier skin returns, but the preset stays marked as modified.
  user.WillChoose(rig.Write("broken.xml", "not a skin"));
  user.WillChoose("");
  rig.Show("Load...");
  EXPECT_TRUE(rig.gui.IsPresetModified());
  EXPECT_FALSE(rig.gui.UsesDefaultSkin());
  EXPECT_EQ(rig.gui.GetSkinFilePath(), rig.root / "data/Skins/other.xml");
  EXPECT_TRUE(rig.Shows(kGreen, 75, 50));
}

// The documents and web pages of the skin menu, opened with the system's
// default application: what exists is opened, an empty address nothing.
TEST(SkinMenu, DocumentsAndWebPagesOpenOnlyWhatIsSet) {
  CScriptedUser user;
  CGUIRig rig;
  rig.Connect();
  const std::string record = rig.root / "opened.txt";
  // The script stands in for the system's opener and appends its arguments to the record, one per
  // line, so the record shows what was opened and in which order.
  const std::string script = rig.Write("open.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + record + "'\n");
  chmod(script.c_str(), 0700);
  System::SetOpenUtility(script.c_str());
  const auto opened = [&] {
    // A record that was never written reads as an empty string, which is how the test sees that
    // the script did not run.
    std::ifstream file(record);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  };
  // No pages set: nothing is started.
  rig.gui.OpenWebPage();
  rig.gui.OpenSkinsWebPage();
  EXPECT_EQ(opened(), "");
  rig.gui.SetWebPages("https://example.org/", "https://example.org/skins");
  rig.gui.OpenWebPage();
  rig.gui.OpenSkinsWebPage();
  rig.gui.OpenManual();
  // The opener is set for the whole process, so it is put back before the test ends and its script
  // goes.
  System::SetOpenUtility(nullptr);
  EXPECT_EQ(opened(), "https://example.org/\nhttps://example.org/skins\n" +
                          std::string(rig.paths.GetManualFilePath()) + "\n");
}

// Without the about skin, a text box.
TEST(AboutBox, TheTextBoxNamesTheProductWhenItIsKnown) {
  Audio::DSP::CFilterProductInfo withCopyright("Acme Audio", "Tone Bench", "1.4.2", "(c) 2026 Acme Audio");
  Audio::DSP::CFilterProductInfo withoutCopyright("Acme Audio", "Tone Bench", "1.4.2");
  // The expected text is the message, then " | ", then the box's title. With no product the
  // message is empty, which leaves two spaces after "box:".
  const struct {
    const char* name;
    const Audio::DSP::CFilterProductInfo* product;
    std::string box;
  } cases[] = {
      {"no product information", nullptr, "box:  | About This Plug-in"},
      {"with a copyright line", &withCopyright, "box: Tone Bench 1.4.2\nAcme Audio\n(c) 2026 Acme Audio | About Tone Bench"},
      {"without one", &withoutCopyright, "box: Tone Bench 1.4.2\nAcme Audio | About Tone Bench"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CScriptedUser user;
    CGUIRig rig;
    rig.connections.productInfo = c.product;
    rig.Connect();
    rig.gui.DisplayAbout();
    // The whole transcript is compared, so a second box or any dialog would fail the case as well.
    EXPECT_EQ(user.transcript, (std::vector<std::string>{c.box}));
  }
}

}  // namespace

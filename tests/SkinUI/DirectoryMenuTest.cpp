// Directory menus over real folders: what is listed and where, what a
// choice writes, how a path or a position written from outside selects,
// what a rescan keeps, and that links and deep trees cannot trap the scan.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "SkinUI/MenuTestSupport.h"
#include "TestSupport/TempFolder.h"
#include "Vexlo/AppEngine/DirectoryMenuBuilder.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/GUI/Menu.h"

namespace {

using namespace Vexlo;
using AppEngine::CDirectoryMenuBuilder;
using MenuTest::Describe;

// Counts the notifications of one event.
class CCounter : public Core::ICommand {
 public:
  void Execute() override { ++count; }
  int count = 0;
};

class DirectoryMenu : public ::testing::Test {
 protected:
  DirectoryMenu() {
    rootIndex.GetInfo().SetMinValue(-1);
    rootIndex.GetInfo().SetMaxValue(9);
    rootIndex.SetValue(-1);
    name.GetValueChangedEvent().AddListener(nameWrites);
  }
  ~DirectoryMenu() override { name.GetValueChangedEvent().RemoveListenerAll(&nameWrites); }

  // A file (with its folders) under the test's folder; answers its path.
  std::string File(const std::string& relative) {
    const std::string path = folder / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return folder.Write(relative, "");
  }
  std::string Folder(const std::string& relative) {
    std::filesystem::create_directories(folder / relative);
    return folder / relative;
  }
  // Every bound object, the path string last as the link step may do it.
  void Bind() {
    builder.SetRootPathIndexParam(&rootIndex);
    builder.SetFileNameString(&name);
    builder.SetSelectionParam(&selection);
    builder.SetFilePathString(&path);
  }
  // The names of the top menu's entries, sorted: listings come in the file
  // system's order.
  std::vector<std::string> SortedTitles() {
    std::vector<std::string> titles;
    for (const auto& item : menu.GetModel().items) titles.emplace_back(item.title.GetString());
    std::sort(titles.begin(), titles.end());
    return titles;
  }
  // Chooses the top menu's item as the pop-up does.
  void Choose(int index) { menu.GetModel().choose->Execute(index); }

  TempFolder folder;
  GUI::CMenu menu{"files"};
  DataModel::Objects::CCaptureString path, name;
  DataModel::Objects::CCaptureParam rootIndex;
  AppEngine::CFileSelectionParam selection;
  CCounter nameWrites;
  // Last: it leaves the bound objects before they go.
  CDirectoryMenuBuilder builder{menu, nullptr};
};

TEST_F(DirectoryMenu, FoldersAreListedInOrderAndAChoiceWritesPathNameRootAndPosition) {
  File("A/x.wav");
  File("A/notes.txt");
  File("B/y.wav");
  builder.SetFolders((folder / "A;" + folder / "B").c_str());
  builder.SetFileTypes("*.wav");
  builder.SetRootPaths((folder / "B").c_str());
  Bind();
  builder.Refresh();
  EXPECT_EQ(Describe(menu.GetModel()), "x, y");
  EXPECT_EQ(selection.GetInfo().GetMaxValue(), 1.0);

  Choose(1);
  EXPECT_STREQ(path.GetValue(), "y.wav");  // relative to the root it lies under
  EXPECT_STREQ(name.GetValue(), "y");
  EXPECT_EQ(rootIndex.GetValue(), 0.0);
  EXPECT_EQ(selection.GetValue(), 1.0);
  EXPECT_EQ(Describe(menu.GetModel()), "x, *y");

  // Under no root: the absolute path and -1.
  Choose(0);
  EXPECT_EQ(path.GetValue(), folder / "A/x.wav");
  EXPECT_EQ(rootIndex.GetValue(), -1.0);
  EXPECT_EQ(Describe(menu.GetModel()), "*x, y");
}

TEST_F(DirectoryMenu, SubFoldersBecomeSubmenusScannedBeforeTheFolderOwnFiles) {
  File("A/s.wav");
  File("A/drums/k.wav");
  builder.SetFolders((folder / "A").c_str());
  Bind();
  builder.Refresh();
  EXPECT_EQ(Describe(menu.GetModel()), "drums[k], s");
  ASSERT_EQ(builder.GetEntries().size(), 2u);
  EXPECT_EQ(builder.GetEntries()[0].name, "k");
  EXPECT_EQ(builder.GetEntries()[1].name, "s");

  // The submenu's entry writes like any other.
  menu.GetModel().items[0].subMenu->choose->Execute(0);
  EXPECT_EQ(path.GetValue(), folder / "A/drums/k.wav");
  EXPECT_EQ(selection.GetValue(), 0.0);
  EXPECT_EQ(Describe(menu.GetModel()), "drums[*k], s");
}

TEST_F(DirectoryMenu, FileTypesAcceptTheirExtensionsExactlyAndAStarAcceptsEverything) {
  for (const char* file : {"a.wav", "b.aif", "Take.WAV", "c.txt", ".cache", "README"}) File(std::string("A/") + file);
  const struct {
    const char* types;
    std::vector<std::string> listed;
  } cases[] = {
      {"*.wav", {"a"}},
      {"*.wav;*.aif", {"a", "b"}},
      {"*.wav;*.*;*.aif", {"README", "Take", "a", "b", "c"}},
      {"", {"README", "Take", "a", "b", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.types);
    builder.SetFolders((folder / "A").c_str());
    builder.SetFileTypes(c.types);
    builder.Refresh();
    EXPECT_EQ(SortedTitles(), c.listed);
  }
}

TEST_F(DirectoryMenu, APathWrittenFromOutsideSelectsItsEntryAndAnUnknownOneClearsTheCheck) {
  File("A/x.wav");
  File("B/x.wav");
  builder.SetFolders((folder / "A;" + folder / "B").c_str());
  builder.SetRootPaths((folder / "A;" + folder / "B").c_str());
  Bind();
  builder.Refresh();
  EXPECT_EQ(Describe(menu.GetModel()), "x, x");

  // The same relative path under both roots: the root-index parameter
  // tells which.
  rootIndex.SetValue(1);
  path.SetValue("x.wav");
  EXPECT_EQ(builder.GetSelectedIndex(), 1);
  EXPECT_STREQ(name.GetValue(), "x");
  EXPECT_EQ(selection.GetValue(), 1.0);
  EXPECT_EQ(Describe(menu.GetModel()), "x, *x");

  path.SetValue("gone.wav");
  EXPECT_EQ(builder.GetSelectedIndex(), -1);
  EXPECT_EQ(Describe(menu.GetModel()), "x, x");
  EXPECT_STREQ(name.GetValue(), "x");
  EXPECT_EQ(selection.GetValue(), 1.0);
  EXPECT_EQ(rootIndex.GetValue(), 1.0);
}

TEST_F(DirectoryMenu, ARescanKeepsTheChoiceWithoutRewritingUntilItsPositionMoves) {
  File("A/m.wav");
  File("A/y.wav");
  builder.SetFolders((folder / "A").c_str());
  Bind();
  builder.Refresh();
  path.SetValue((folder / "A/y.wav").c_str());
  const int chosen = builder.GetSelectedIndex();
  ASSERT_GE(chosen, 0);
  const int writes = nameWrites.count;

  builder.Refresh();
  EXPECT_EQ(builder.GetSelectedIndex(), chosen);
  EXPECT_TRUE(menu.GetModel().items[static_cast<size_t>(chosen)].checked);
  EXPECT_EQ(nameWrites.count, writes);

  // Two more files: wherever the file system puts them, y's new position
  // is selected and written.
  File("A/a.wav");
  File("A/b.wav");
  builder.Refresh();
  const int moved = builder.GetSelectedIndex();
  ASSERT_GE(moved, 0);
  EXPECT_EQ(builder.GetEntries()[static_cast<size_t>(moved)].name, "y");
  EXPECT_EQ(selection.GetValue(), moved);
  EXPECT_TRUE(menu.GetModel().items[static_cast<size_t>(moved)].checked);
  EXPECT_EQ(std::count_if(menu.GetModel().items.begin(), menu.GetModel().items.end(),
                          [](const auto& item) { return item.checked; }),
            1);
}

// Rescans that grow and shrink the list: every item, whichever scan made
// it, carries its own file's name and chooses its own entry.
TEST_F(DirectoryMenu, AfterRescansOfAnotherSizeEveryItemChoosesItsOwnEntry) {
  builder.SetFolders((folder / "A").c_str());
  Bind();
  const std::vector<std::vector<std::string>> scans = {
      {"a", "b", "c"}, {"a", "b", "c", "d", "e"}, {"b", "e"}, {"b", "e", "f"}};
  std::vector<std::string> present;
  for (const auto& files : scans) {
    for (const std::string& old : present)
      if (std::find(files.begin(), files.end(), old) == files.end())
        std::filesystem::remove(folder / ("A/" + old + ".wav"));
    for (const std::string& file : files) File("A/" + file + ".wav");
    present = files;
    builder.Refresh();
    const auto& items = menu.GetModel().items;
    ASSERT_EQ(items.size(), files.size());
    for (size_t i = 0; i < items.size(); ++i) {
      Choose(static_cast<int>(i));
      EXPECT_STREQ(name.GetValue(), items[i].title.GetString());
      EXPECT_EQ(selection.GetValue(), static_cast<double>(i));
      EXPECT_EQ(builder.GetEntries()[i].name, items[i].title.GetString());
    }
    EXPECT_EQ(SortedTitles(), files);
  }
}

TEST_F(DirectoryMenu, ThePositionParameterChoosesAndOneOutsideTheEntriesIsIgnored) {
  for (const char* file : {"A/a.wav", "A/b.wav", "A/c.wav"}) File(file);
  builder.SetFolders((folder / "A").c_str());
  Bind();
  builder.Refresh();
  CCounter chosen;
  menu.GetItemSelectedEvent().AddListener(chosen);

  selection.SetValue(2);
  EXPECT_EQ(builder.GetSelectedIndex(), 2);
  EXPECT_EQ(name.GetValue(), builder.GetEntries()[2].name);
  EXPECT_EQ(chosen.count, 1);

  selection.SetValue(5);
  EXPECT_EQ(selection.GetValue(), 2.0);
  EXPECT_EQ(builder.GetSelectedIndex(), 2);
  EXPECT_EQ(chosen.count, 1);
  menu.GetItemSelectedEvent().RemoveListenerAll(&chosen);
}

TEST_F(DirectoryMenu, LinkLoopsRepeatedFoldersAndDeepTreesEndTheScan) {
  File("A/top.wav");
  ASSERT_EQ(symlink((folder / "A").c_str(), (folder / "A/loop").c_str()), 0);
  std::string deep = "A";
  for (int level = 1; level <= 40; ++level) {
    deep += "/d" + std::to_string(level);
    if (level == 16 || level == 17)
      File(deep + "/f" + std::to_string(level) + ".wav");
  }
  File(deep + "/bottom.wav");
  // The same folder twice, once through a link.
  builder.SetFolders((folder / "A;" + folder / "A/loop;" + folder / "A").c_str());
  builder.SetFileTypes("*.wav");
  builder.Refresh();

  std::vector<std::string> names;
  for (const auto& entry : builder.GetEntries()) names.push_back(entry.name);
  // Sixteen levels of submenus below the folder, no deeper.
  EXPECT_EQ(names, (std::vector<std::string>{"f16", "top"}));
  int depth = 0;
  for (const GUI::CMenuModel* level = &menu.GetModel(); !level->items.empty() && level->items[0].subMenu;
       level = level->items[0].subMenu)
    ++depth;
  EXPECT_EQ(depth, CDirectoryMenuBuilder::kMaxDepth);
}

}  // namespace

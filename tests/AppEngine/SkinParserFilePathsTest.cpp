// File attributes as paths: the root folder, suffixes before the extension,
// the searches over existing files, and the cached existence test.

#include <sys/stat.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "SkinParserTestSupport.h"
#include "TestSupport/TempFolder.h"

namespace SkinParserTest {
namespace {

class SkinParserFilePathsTest : public SkinParserFixture {
 protected:
  // A parse of a document in the folder sets the root directory; the
  // handler of LOOK runs the lookup on the element's attributes.
  std::string LookUp(const std::string& attributes,
                     const std::function<char*(const IConstNamedAttributes&)>& lookup) {
    std::string result = "<null>";
    parser.AddStartElementHandler("LOOK", new CFunctionStartHandler([&](const IConstNamedAttributes& set) {
      const std::unique_ptr<char[]> path(lookup(set));
      if (path) result = path.get();
      return true;
    }));
    EXPECT_TRUE(parser.ParseFile(folder.Write("skin.xml", "<LOOK " + attributes + "/>").c_str()));
    return result;
  }
  static CSkinParser::CTextParts Parts(std::initializer_list<const char*> parts) {
    CSkinParser::CTextParts vector(static_cast<int>(parts.size()));
    int i = 0;
    for (const char* part : parts) vector[i++] = part;
    return vector;
  }
  std::string Root() const { return folder.Path() + "/"; }

  TempFolder folder;
};

TEST_F(SkinParserFilePathsTest, GetFilePathAttribute) {
  const auto hover = [&](const IConstNamedAttributes& set) {
    return parser.GetFilePathAttribute(set, "image", "_hover", "_hover");
  };
  EXPECT_EQ(LookUp("image='knob.png' image_hover='other.png'", hover), Root() + "other.png");
  EXPECT_EQ(LookUp("image='knob.png'", hover), Root() + "knob_hover.png");
  EXPECT_EQ(LookUp("image='knob'", hover), Root() + "knob");
  EXPECT_EQ(LookUp("image='/abs//sub.d/knob'", hover), "/abs/sub.d/knob");
  EXPECT_EQ(LookUp("image='sub\\knob.png'", [&](const auto& set) {
              return parser.GetFilePathAttribute(set, "image", nullptr, nullptr);
            }),
            Root() + "sub/knob.png");
  EXPECT_EQ(LookUp("other='x.png'", hover), "<null>");
}

TEST_F(SkinParserFilePathsTest, FindFilePathAttributeTriesExistingFiles) {
  const auto pushed = [&](const IConstNamedAttributes& set) {
    return parser.FindFilePathAttribute(set, Parts({"image", nullptr, "_pushed"}));
  };
  EXPECT_EQ(LookUp("image='knob.png'", pushed), "<null>");
  folder.Write("knob.png", "");
  // A new load sees the files as they are now.
  EXPECT_EQ(LookUp("image='knob.png'", pushed), Root() + "knob.png");
  // Within one load a file is probed once: one that appears meanwhile is
  // seen only after the cache is cleared.
  std::vector<std::string> found;
  const auto lookTwice = [&](const IConstNamedAttributes& set) {
    found.push_back(std::unique_ptr<char[]>(pushed(set)).get());
    folder.Write("knob_pushed.png", "");
    found.push_back(std::unique_ptr<char[]>(pushed(set)).get());
    parser.ClearFileExistenceCache();
    return pushed(set);
  };
  EXPECT_EQ(LookUp("image='knob.png'", lookTwice), Root() + "knob_pushed.png");
  EXPECT_EQ(found, (std::vector<std::string>{Root() + "knob.png", Root() + "knob.png"}));
  // An attribute of the full name is taken as it is.
  EXPECT_EQ(LookUp("image='knob.png' image_pushed='none.png'", pushed), Root() + "none.png");
}

// A skin's sub-skins and items are read by parsers of their own while the
// skin loads: they take the load's answers, which do not outlive it.
TEST_F(SkinParserFilePathsTest, ParsersInsideALoadShareItsAnswers) {
  const std::string knob = folder / "knob.png";
  CSkinParser inner(&log);
  std::vector<bool> seen;
  LookUp("", [&](const IConstNamedAttributes&) {
    seen.push_back(parser.FileExists(knob.c_str()));
    folder.Write("knob.png", "");
    seen.push_back(inner.FileExists(knob.c_str()));
    // The inner parser's own load is part of the outer one.
    inner.ParseString("<_/>");
    seen.push_back(inner.FileExists(knob.c_str()));
    return nullptr;
  });
  EXPECT_EQ(seen, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(inner.FileExists(knob.c_str()));
  EXPECT_TRUE(parser.ParseString("<_/>"));
  EXPECT_TRUE(parser.FileExists(knob.c_str()));
}

TEST_F(SkinParserFilePathsTest, FindFilePathAttributeWithSuffixes) {
  folder.Write("knob_on_mask.png", "");
  folder.Write("base_mask.png", "");
  const auto mask = [&](const IConstNamedAttributes& set) {
    return parser.FindFilePathAttributeWithSuffixes(set, Parts({"image", "_on"}), Parts({"_mask"}));
  };
  EXPECT_EQ(LookUp("image='base.png' image_on_mask='m.png'", mask), Root() + "m.png");
  EXPECT_EQ(LookUp("image='knob.png'", mask), Root() + "knob_on_mask.png");
  EXPECT_EQ(LookUp("image='base.png'", mask), Root() + "base_mask.png");
  EXPECT_EQ(LookUp("image='none.png'", mask), "<null>");
}

TEST_F(SkinParserFilePathsTest, OnlyRegularFilesExist) {
  folder.Write("file", "x");
  ASSERT_EQ(mkdir((folder / "dir").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
  EXPECT_TRUE(parser.FileExists((folder / "file").c_str()));
  EXPECT_FALSE(parser.FileExists((folder / "dir").c_str()));
  EXPECT_FALSE(parser.FileExists((folder / "fifo").c_str()));
  EXPECT_FALSE(parser.FileExists("/dev/null"));
  EXPECT_FALSE(parser.FileExists((folder / "absent").c_str()));
  EXPECT_FALSE(parser.FileExists(""));
  EXPECT_FALSE(parser.FileExists(nullptr));
  // File names are told apart by case, as the file system does.
  EXPECT_FALSE(parser.FileExists((folder / "FILE").c_str()));
  std::remove((folder / "file").c_str());
  EXPECT_TRUE(parser.FileExists((folder / "file").c_str()));
  parser.ClearFileExistenceCache();
  EXPECT_FALSE(parser.FileExists((folder / "file").c_str()));
}

}  // namespace
}  // namespace SkinParserTest

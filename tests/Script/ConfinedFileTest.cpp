// The script type file opens only files inside the skin's folder and the
// user skins folder, whatever the name says.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ScriptTestSupport.h"
#include "TestSupport/TempFolder.h"

using ScriptTest::EngineFixture;
using ScriptTest::HasMessage;
using Vexlo::Core::IMessageLog;

namespace {

// Checks from scripts which names file.open accepts, in a tree with a skin folder, a user folder
// and a folder outside both. SetUp plants links that lead outside and a named pipe, then gives the
// engine its two folders, so it must run before a script opens anything. Open wraps a name and a
// mode in a one-line script and returns the script's answer. The table test compares that answer
// and the log with what is expected, then looks at the disk.
class ConfinedFileFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::filesystem::create_directories(root / "skin/sub");
    std::filesystem::create_directories(root / "user");
    std::filesystem::create_directories(root / "outside");
    root.Write("skin/data.txt", "skin line\n");
    root.Write("user/data.txt", "user line\n");
    root.Write("outside/secret.txt", "secret\n");
    ASSERT_EQ(symlink((root / "outside/secret.txt").c_str(), (root / "skin/link.txt").c_str()), 0);
    // The target does not exist, so a write that followed this link would create a file outside.
    ASSERT_EQ(symlink((root / "outside/new.txt").c_str(), (root / "skin/dangling.txt").c_str()), 0);
    ASSERT_EQ(symlink((root / "outside").c_str(), (root / "skin/out").c_str()), 0);
    ASSERT_EQ(mkfifo((root / "skin/pipe").c_str(), 0600), 0);
    engine.SetFileFolders((root / "skin").c_str(), (root / "user").c_str());
  }

  // What open answers for the name and mode in a script.
  int Open(const std::string& name, const char* mode) {
    // The name goes into a script string unescaped, so it must hold no quotes or backslashes.
    const std::string code = "file f; return f.open(\"" + name + "\", \"" + mode + "\");";
    // 1000 is neither zero nor negative, so a script that fails to run satisfies neither of the
    // table test's checks.
    int result = 1000;
    EXPECT_TRUE(Evaluate(code.c_str(), result, "int")) << code;
    return result;
  }

  TempFolder root;
};

TEST_F(ConfinedFileFixture, OpensFilesInsideTheTwoFoldersOnly) {
  // Relative names start at the skin folder; the user folder is reached here by its full path.
  struct Case {
    std::string name;
    const char* mode;
    bool opens;
  } cases[] = {
      {"data.txt", "r", true},
      {"sub/../data.txt", "r", true},
      {root / "skin/data.txt", "r", true},
      {root / "user/data.txt", "r", true},
      {"new.txt", "w", true},
      {"data.txt", "a", true},
      {"/etc/passwd", "r", false},
      {"../outside/secret.txt", "r", false},
      {"../x", "w", false},
      {"link.txt", "r", false},
      {"out/secret.txt", "r", false},
      {"out/created.txt", "w", false},
      {"dangling.txt", "w", false},
      {"pipe", "r", false},
      {"sub", "r", false},
      {"missing.txt", "r", false},
      {"", "r", false},
      {"data.txt", "r+", false},
  };
  for (const Case& c : cases) {
    log.Clear();
    const int result = Open(c.name, c.mode);
    if (c.opens) {
      EXPECT_EQ(result, 0) << c.name << " " << c.mode;
      EXPECT_EQ(log.GetCount(), 0u) << c.name;
    } else {
      EXPECT_LT(result, 0) << c.name << " " << c.mode;
      EXPECT_TRUE(HasMessage(log, IMessageLog::kError, "Error: file.open refused .*")) << c.name;
    }
  }
  // A negative answer alone would not show that no file was created before the refusal, so the
  // disk is checked too.
  EXPECT_TRUE(std::filesystem::exists(root / "skin/new.txt"));
  EXPECT_FALSE(std::filesystem::exists(root / "x"));
  EXPECT_FALSE(std::filesystem::exists(root / "outside/new.txt"));
  EXPECT_FALSE(std::filesystem::exists(root / "outside/created.txt"));
}

TEST_F(ConfinedFileFixture, ReadsAndWritesWhatItOpened) {
  std::string line;
  ASSERT_TRUE(Evaluate("file f; f.open(\"data.txt\", \"r\"); return f.readLine();", line, "string"));
  // readLine keeps the line end.
  EXPECT_EQ(line, "skin line\n");
  int written = 0;
  ASSERT_TRUE(Evaluate("file f; f.open(\"notes.txt\", \"w\"); return f.writeString(\"kept\");", written, "int"));
  EXPECT_EQ(written, 4);
  // Asking for 10 characters of a 4 character file gives the 4. The writing script never closes
  // its file, so the text has to be there once its local f is gone.
  ASSERT_TRUE(Evaluate("file f; f.open(\"notes.txt\", \"r\"); return f.readString(10);", line, "string"));
  EXPECT_EQ(line, "kept");
}

TEST_F(EngineFixture, WithoutFoldersNothingOpens) {
  TempFolder folder;
  const std::string path = folder.Write("data.txt", "x");
  int result = 0;
  // The file exists and is named by its full path, so the refusal comes from the unset folders and
  // not from a failed search.
  ASSERT_TRUE(Evaluate(("file f; return f.open(\"" + path + "\", \"r\");").c_str(), result, "int"));
  EXPECT_LT(result, 0);
}

}  // namespace

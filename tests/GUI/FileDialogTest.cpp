// File and folder dialogs behind their provider: a recording provider shows
// what a panel is asked, scripts stand in for the desktop's chooser, and
// XTest drives our own path dialog.

#include <X11/keysym.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport/GUITestSupport.h"
#include "TestSupport/FunctionCommand.h"
#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/TempFolder.h"
#include "Vexlo/GUI/FileDialog.h"
#include "Vexlo/GUI/FileDialogProviders.h"
#include "Vexlo/GUI/PathDialog.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"

using namespace Vexlo::GUI;
using namespace Vexlo::GUI::Dialogs;
using GUITest::CHostWindow;
using GUITest::PumpUntil;
using Args = std::vector<std::string>;

namespace {

// Answers with a fixed path (empty: cancel) and keeps what it was asked.
class CRecordingProvider : public IFileDialogProvider {
public:
  // Copies the request into strings and flags of its own, so a test can check them after the
  // dialog has returned without relying on how long the request lives.
  bool Run(const CFileDialogRequest& request, Vexlo::Core::CCharString& path) override {
    ++runs;
    kind = request.kind;
    folder = request.folder;
    file = request.file;
    // A null title becomes "(none)", which keeps a title that was never set apart from an empty
    // one.
    title = request.title != nullptr ? request.title : "(none)";
    // A null list means no filter at all; the flag keeps that apart from a list that is there but
    // empty.
    allTypes = request.types == nullptr;
    packagesAsFolders = request.treatPackagesAsFolders;
    // One provider answers every row of a test's table, so the types of the row before must go
    // first, or {"preset"} followed by {"txt"} would read as both.
    types.clear();
    if (request.types != nullptr)
      for (const auto& type : *request.types)
        types.push_back(type.GetString());
    // Set on a cancel too, so the caller's path is then empty and does not keep an older value.
    path = answer.c_str();
    return !answer.empty();
  }

  std::string answer;
  int runs = 0;
  EFileDialogKind kind = EFileDialogKind::kOpen;
  std::string folder, file, title;
  bool allTypes = false;
  bool packagesAsFolders = true;
  std::vector<std::string> types;
};

// Puts the recording provider in place for each test. The dialogs are handed a bare pointer to a
// member, so TearDown must take it back before the fixture dies; the tests of the default chooser
// also need it gone.
class FileDialogTest : public ::testing::Test {
protected:
  void SetUp() override { SetFileDialogProvider(&provider); }
  void TearDown() override { SetFileDialogProvider(nullptr); }

  // Runs the dialog; the chosen path, or "(cancel)".
  static std::string Chosen(CFileDialog& dialog) {
    // A junk pointer that is never followed: a cancelled file dialog has to write null itself for
    // the check below to hold, which a null start would hide.
    char* output = reinterpret_cast<char*>(1);
    const bool confirmed = dialog.DoModal(nullptr, &output);
    if (!confirmed) {
      EXPECT_EQ(output, nullptr);
      return "(cancel)";
    }
    // On success the caller owns the array, so it is copied and then freed with delete[].
    std::string path = output;
    delete[] output;
    return path;
  }

  CRecordingProvider provider;
};

// Backslashes turn into slashes and runs of slashes into one before the path is split. In the last
// row the text \\a\b.txt becomes /a/b.txt, which gives the folder "/a/" and the file "b.txt". In
// the third row the file's own folder wins over "/x". A folder split off a file keeps its closing
// slash, while one given alone stays as it was.
TEST_F(FileDialogTest, AFileGivenAsAPathDecidesTheFolderAndPathsAreNormalised) {
  struct Case {
    const char* folder;
    const char* file;
    const char* expectedFolder;
    const char* expectedFile;
  } cases[] = {
      {"/a/b", "c.txt", "/a/b", "c.txt"},
      {"", "/a/b/c.txt", "/a/b/", "c.txt"},
      {"/x", "/a/b/c.txt", "/a/b/", "c.txt"},
      {"C:\\Presets\\\\Mine//Old", nullptr, "C:/Presets/Mine/Old", ""},
      {nullptr, "\\\\a\\b.txt", "/a/", "b.txt"},
  };
  for (const Case& c : cases) {
    CFileOpenDialog dialog;
    dialog.SetInitialDirectory(c.folder);
    dialog.SetInitialFile(c.file);
    provider.answer = "/chosen";
    EXPECT_EQ(Chosen(dialog), "/chosen");
    EXPECT_EQ(provider.folder, c.expectedFolder) << c.folder << " " << (c.file ? c.file : "");
    EXPECT_EQ(provider.file, c.expectedFile) << c.folder << " " << (c.file ? c.file : "");
    EXPECT_EQ(provider.kind, EFileDialogKind::kOpen);
  }
}

// Patterns are split at semicolons, lose their leading "*." and add up over several SetFilter
// calls, so "*.a" and "*.b" give {"a", "b"}. One "*", "*.*" or empty piece lifts the whole
// restriction: "*.a;;*.b" has an empty piece in the middle, so the provider gets a null list.
TEST_F(FileDialogTest, FiltersAllowTheirTypesAndAnyCatchAllAllowsEverything) {
  struct Case {
    std::vector<const char*> filters;
    bool all;
    std::vector<std::string> types;
  } cases[] = {
      {{}, true, {}},
      {{"*.txt;*;*.doc"}, true, {}},
      {{"*.*"}, true, {}},
      {{"*.preset"}, false, {"preset"}},
      {{"txt"}, false, {"txt"}},
      {{"*.vst;*.vst3"}, false, {"vst", "vst3"}},
      {{"*.a", "*.b"}, false, {"a", "b"}},
      {{"*.a;;*.b"}, true, {}},
  };
  for (const Case& c : cases) {
    CFileSaveDialog dialog;
    for (const char* filter : c.filters)
      dialog.SetFilter("Files", filter);
    provider.answer = "/x.y";
    // The returned path is ignored; this test looks only at what the provider was asked.
    Chosen(dialog);
    EXPECT_EQ(provider.allTypes, c.all) << ::testing::PrintToString(c.filters);
    EXPECT_EQ(provider.types, c.types) << ::testing::PrintToString(c.filters);
    EXPECT_EQ(provider.kind, EFileDialogKind::kSave);
  }
}

// Only the last path component is searched for a dot: "/home/me/Take.2/Song" has one in its folder
// and still gets ".preset", while "Song.xml" keeps its own extension. A cancel must stay a cancel
// and not turn into a bare ".preset".
TEST_F(FileDialogTest, TheDefaultExtensionIsAddedWhenTheFileNameHasNoDot) {
  const struct {
    const char* answer;
    const char* expected;
  } cases[] = {
      {"/home/me/Song", "/home/me/Song.preset"},
      {"/home/me/Take.2/Song", "/home/me/Take.2/Song.preset"},
      {"/home/me/Song.xml", "/home/me/Song.xml"},
      {"", "(cancel)"},
  };
  for (const auto& c : cases) {
    CFileSaveDialog dialog;
    dialog.SetDefaultExtension("preset");
    dialog.SetTitle("Save the preset");
    provider.answer = c.answer;
    EXPECT_EQ(Chosen(dialog), c.expected);
    EXPECT_EQ(provider.title, "Save the preset");
  }
  // Without a default extension, the path stays as chosen.
  CFileSaveDialog plain;
  provider.answer = "/home/me/Song";
  EXPECT_EQ(Chosen(plain), "/home/me/Song");
  EXPECT_EQ(provider.title, "(none)");
}

TEST_F(FileDialogTest, WithPackagesAsFilesAPathPickedInsideABundleChoosesTheBundle) {
  TempFolder root;
  for (const char* folder : {"Plug.vst3/Contents/x86_64-linux", "Outer.vst3/Contents/Resources/Inner.vst3/Contents",
                             "Odd.d"})
    std::filesystem::create_directories(root / folder);
  root.Write("Plug.vst3/Contents/x86_64-linux/Plug.so", "");
  root.Write("Plain.vst3", "");
  root.Write("Odd.d/inner.vst3", "");
  root.Write("notes.txt", "");
  // Paths lie under the temporary folder. With packages as files, the outermost bundle wins: a
  // pick in Inner.vst3 inside Outer.vst3 answers Outer.vst3. With packages as folders, the same
  // kind of pick comes back untouched.
  const struct {
    bool packagesAsFolders;
    const char* answer;
    const char* expected;
  } cases[] = {
      {false, "Plug.vst3/Contents/x86_64-linux/Plug.so", "Plug.vst3"},
      {false, "Plug.vst3", "Plug.vst3"},  // typed into our own path dialog
      {false, "Outer.vst3/Contents/Resources/Inner.vst3/Contents", "Outer.vst3"},
      {false, "Plain.vst3", "Plain.vst3"},
      {false, "Odd.d/inner.vst3", "Odd.d/inner.vst3"},  // no "Contents": no package
      {false, "notes.txt", "(cancel)"},  // the filter the chooser did not apply
      {true, "Plug.vst3/Contents/x86_64-linux/Plug.so", "Plug.vst3/Contents/x86_64-linux/Plug.so"},
  };
  for (const auto& c : cases) {
    CFileOpenDialog dialog;
    dialog.SetFilter("Plug-ins", "*.vst3");
    dialog.SetTreatPackagesAsFolders(c.packagesAsFolders);
    provider.answer = root / c.answer;
    // A leading parenthesis marks the literal "(cancel)"; other rows name something under the
    // temporary folder.
    const std::string expected = c.expected[0] == '(' ? std::string(c.expected) : root / c.expected;
    EXPECT_EQ(Chosen(dialog), expected) << c.answer;
    EXPECT_EQ(provider.packagesAsFolders, c.packagesAsFolders);
  }
  // A save dialog never answers a package for a path inside it.
  CFileSaveDialog save;
  save.SetTreatPackagesAsFolders(false);
  provider.answer = root / "Plug.vst3/Contents/x86_64-linux/Plug.so";
  EXPECT_EQ(Chosen(save), provider.answer);
}

TEST_F(FileDialogTest, AFolderDialogLeavesTheOutputAloneOnCancel) {
  CFolderSelectDialog dialog;
  dialog.SetInitialFolder("/usr//lib\\vst");
  char* output = nullptr;
  provider.answer = "/usr/lib/vst";
  ASSERT_TRUE(dialog.DoModal(nullptr, &output));
  EXPECT_STREQ(output, "/usr/lib/vst");
  EXPECT_EQ(provider.kind, EFileDialogKind::kFolder);
  EXPECT_EQ(provider.folder, "/usr/lib/vst");
  delete[] output;
  // Here the pointer must survive a cancel, whereas a file dialog sets it to null. It points at a
  // local array, so it must not be freed.
  char untouched[] = "kept";
  output = untouched;
  provider.answer = "";
  EXPECT_FALSE(dialog.DoModal(nullptr, &output));
  EXPECT_EQ(output, untouched);
  EXPECT_STREQ(CFolderSelectDialog::GetDefaultPluginFolder(), "/usr/lib/vst");
  EXPECT_STREQ(CFolderSelectDialog::GetDefaultExtension(), "so");
}

TEST(FileDialogArguments, EachToolGetsItsExactArgumentVector) {
  // The requests keep just the address of this list, so it has to outlive them.
  const std::vector<Vexlo::Core::CCharString> types{"txt", "doc"};
  CFileDialogRequest open;
  open.title = "Open -- text";
  open.folder = "/a/b";
  open.file = "c.txt";
  open.types = &types;
  CFileDialogRequest save;
  save.kind = EFileDialogKind::kSave;
  save.folder = "/a/b/";
  CFileDialogRequest folder;
  folder.kind = EFileDialogKind::kFolder;
  // A leading dash could pass for an option. Zenity gets the name behind "--filename=", but
  // KDialog takes it as a separate argument, so there it becomes "./-odd/". Both get a closing
  // slash, which marks a folder.
  folder.folder = "-odd";
  folder.types = &types;  // folders take no filter
  CFileDialogRequest packages = open;
  packages.treatPackagesAsFolders = false;  // a package's inside holds other types
  // With nothing set, Zenity needs no start path, while KDialog is given "." in its place.
  CFileDialogRequest bare;
  const struct {
    EDialogTool tool;
    const CFileDialogRequest& request;
    Args expected;
  } cases[] = {
      {EDialogTool::kZenity, open,
       {"zenity", "--file-selection", "--title=Open -- text", "--filename=/a/b/c.txt", "--file-filter=*.txt *.doc"}},
      {EDialogTool::kZenity, save, {"zenity", "--file-selection", "--save", "--filename=/a/b/"}},
      {EDialogTool::kZenity, folder, {"zenity", "--file-selection", "--directory", "--filename=-odd/"}},
      {EDialogTool::kZenity, packages,
       {"zenity", "--file-selection", "--title=Open -- text", "--filename=/a/b/c.txt"}},
      {EDialogTool::kZenity, bare, {"zenity", "--file-selection"}},
      {EDialogTool::kKDialog, open,
       {"kdialog", "--title", "Open -- text", "--getopenfilename", "/a/b/c.txt", "*.txt *.doc"}},
      {EDialogTool::kKDialog, save, {"kdialog", "--getsavefilename", "/a/b/"}},
      {EDialogTool::kKDialog, folder, {"kdialog", "--getexistingdirectory", "./-odd/"}},
      {EDialogTool::kKDialog, packages, {"kdialog", "--title", "Open -- text", "--getopenfilename", "/a/b/c.txt"}},
      {EDialogTool::kKDialog, bare, {"kdialog", "--getopenfilename", "."}},
  };
  // The first expected element doubles as the program name passed in; comparing whole vectors
  // checks the order as well.
  for (const auto& c : cases)
    EXPECT_EQ(BuildDialogArguments(c.tool, c.expected[0].c_str(), c.request), c.expected);
}

// A chooser of our own making: records its arguments, one a line, and
// prints and exits as told.
class FileDialogProcessTest : public ::testing::Test {
protected:
  // The printed text is the format of the shell's printf, so a backslash and n in a table become a
  // real newline. A percent sign or single quote in it would break the script. Each run overwrites
  // the argument file, and the stream is a temporary, so the script is closed before anything
  // starts it.
  std::string Script(const char* name, const std::string& printed, int exitCode) {
    const std::string path = folder / name;
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" << (folder / "args") << "'\nprintf '"
                        << printed << "'\nexit " << exitCode << "\n";
    // A file made by a stream has no execute permission, and without it the chooser could not be
    // started.
    chmod(path.c_str(), 0755);
    return path;
  }
  // The first line is the script's own path, from $0, so the result compares directly with a full
  // argument vector. An argument with a newline in it would show up as two lines.
  Args Recorded() {
    std::ifstream in(folder / "args");
    Args lines;
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }

  TempFolder folder;
};

// An empty expected path stands for a cancel. One closing newline is dropped, but a non-zero exit,
// no output, a relative path, a second line or a control character each refuse the answer.
TEST_F(FileDialogProcessTest, AChooserThatExitsWellWithOnePathConfirmsAndAnythingElseCancels) {
  const struct {
    const char* printed;
    int exitCode;
    const char* expected;
  } cases[] = {
      {"/home/me/Song.preset\\n", 0, "/home/me/Song.preset"},
      {"/home/me/No newline", 0, "/home/me/No newline"},
      {"/home/me/Song.preset\\n", 1, ""},
      {"", 0, ""},
      {"relative/path\\n", 0, ""},
      {"/one\\n/two\\n", 0, ""},
      {"/bell\\a\\n", 0, ""},
  };
  CFileDialogRequest request;
  request.kind = EFileDialogKind::kSave;
  request.title = "Save; $(touch x) `y`";
  request.folder = "/tmp";
  for (const auto& c : cases) {
    const std::string program = Script("chooser", c.printed, c.exitCode);
    CProcessFileDialogProvider chooser(EDialogTool::kZenity, program.c_str());
    // Starts with old text to prove that a cancel empties the path.
    Vexlo::Core::CCharString path("stale");
    EXPECT_EQ(chooser.Run(request, path), c.expected[0] != '\0') << c.printed << " " << c.exitCode;
    EXPECT_STREQ(path.GetString(), c.expected) << c.printed;
    // No shell saw the title: it arrived as one argument, unchanged.
    EXPECT_EQ(Recorded(), BuildDialogArguments(EDialogTool::kZenity, program.c_str(), request));
  }
  // A program that cannot start is a cancel too.
  Vexlo::Core::CCharString path;
  EXPECT_FALSE(RunDialogProcess({folder / "missing"}, path));
}

TEST_F(FileDialogProcessTest, TheDefaultTakesZenityFromThePathElseKDialog) {
  ScopedEnvironment environment;
  // PATH holds just this folder, so choosers installed on the machine are not found. The scripts
  // still run, as they name /bin/sh in full and use the shell's own commands.
  environment.Set("PATH", folder.Path().c_str());
  Script("kdialog", "/picked/by/kdialog\\n", 0);
  CFileOpenDialog dialog;
  dialog.SetInitialFile("/a/b.txt");
  char* output = nullptr;
  ASSERT_TRUE(dialog.DoModal(nullptr, &output));
  EXPECT_STREQ(output, "/picked/by/kdialog");
  delete[] output;
  EXPECT_EQ(Recorded(), (Args{folder / "kdialog", "--getopenfilename", "/a/b.txt"}));

  // Added between two runs of the same dialog, with kdialog still there: the search is made anew
  // for each run, and zenity comes first.
  Script("zenity", "/picked/by/zenity\\n", 0);
  ASSERT_TRUE(dialog.DoModal(nullptr, &output));
  EXPECT_STREQ(output, "/picked/by/zenity");
  delete[] output;
  EXPECT_EQ(Recorded()[1], "--file-selection");
}

// No chooser on PATH: our own dialog shows, and XTest types into it.
class PathDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.IsValid());
    // An empty folder as PATH hides both zenity and kdialog.
    environment.Set("PATH", empty.Path().c_str());
  }

  // Runs the dialog; once it shows with the focus in its box, the keys are
  // typed over it.
  std::string RunTyping(CFileDialog& dialog, const std::vector<KeySym>& keys) {
    bool typed = false;
    TestSupport::CFunctionCommand step([&] {
      CPathDialog* shown = CPathDialog::GetRunning();
      if (typed || shown == nullptr || !shown->IsShown() || !shown->GetPathBox().HasFocus())
        return;
      // Later ticks must not type the keys again while the dialog is still open.
      typed = true;
      const Vexlo::Core::C2DPoint at = shown->GetPosition();
      // Brings the pointer over the dialog, since its place can affect which window X gives a key
      // to. XSync then waits until the server has handled the move, before the first key.
      XTestFakeMotionEvent(host.GetDisplay(), -1, at.x + 40, at.y + 45, CurrentTime);
      XSync(host.GetDisplay(), False);
      for (KeySym key : keys)
        host.Type(key);
    });
    auto loop = CX11RunLoop::GetCurrent();
    loop->ScheduleTimer(&step, 20);
    char* output = nullptr;
    const bool confirmed = dialog.DoModal(nullptr, &output);
    // The step is a local object, so the loop must let go of it before this function ends.
    loop->UnscheduleTimer(&step);
    EXPECT_TRUE(typed);
    EXPECT_EQ(CPathDialog::GetRunning(), nullptr);
    std::string chosen = confirmed ? output : "(cancel)";
    // After a cancel the pointer is null, and delete[] does nothing with it.
    delete[] output;
    return chosen;
  }

  CHostWindow host{50, 50};
  GUITest::CTestResponder responder{10000};
  TempFolder empty;
  ScopedEnvironment environment;
};

TEST_F(PathDialogTest, ThePathTypedIsChosenWithReturnAndEscapeCancels) {
  CFileSaveDialog save;
  save.SetInitialDirectory("/home/me");
  save.SetInitialFile("Old.preset");
  save.SetDefaultExtension("preset");
  // The box holds the whole start path, selected: typing replaces it.
  EXPECT_EQ(RunTyping(save, {XK_slash, XK_t, XK_m, XK_p, XK_slash, XK_n, XK_Return}), "/tmp/n.preset");
  // The typed x is thrown away with the dialog.
  EXPECT_EQ(RunTyping(save, {XK_x, XK_Escape}), "(cancel)");
  // A relative path lies in the initial folder.
  EXPECT_EQ(RunTyping(save, {XK_a, XK_b, XK_Return}), "/home/me/ab.preset");
}

}  // namespace

// The file and folder dialog actions: where the dialog starts from the
// stored path and the root folders, and what a choice writes back.

#include <filesystem>
#include <memory>

#include "CustomActionsTestSupport.h"
#include "Vexlo/AppEngine/CustomActionEntry.h"
#include "Vexlo/AppEngine/FileDialogActions.h"
#include "Vexlo/AppEngine/ObjectFileActions.h"
#include "Vexlo/Containers/NamedAttributes.h"

using namespace CustomActionsTest;

namespace {

using Kind = Dialogs::EFileDialogKind;

// Most tests here follow one path: they parse a small model holding a dialog action, put the
// user's reply in dialogs.answer, run the action by its id, then check what the dialog was asked
// to show (dialogs.Last()) and what the model's strings and parameters hold afterwards. An empty
// answer acts as a cancel.
class FileDialogActions : public ActionsModel {
 protected:
  // The objects every dialog here writes, and one dialog action over them.
  bool ParseDialog(const std::string& type, const std::string& attributes, const std::string& storedPath = "",
                   const std::string& storedName = "") {
    // Both parameters start at -1, so a written 0 or 1 can be told from a value nobody touched.
    // The "path" string is declared in each model, but the action uses it only when the attributes
    // name it in file_path_string_id. The range of "root" goes up to 9 so that a test can store an
    // index past its list of roots.
    return Parse("<STRING id=\"path\" default=\"" + storedPath + "\"/><STRING id=\"name\" default=\"" + storedName +
                 "\"/><PARAM id=\"result\" min=\"-1\" max=\"1\" default=\"-1\"/>"
                 "<PARAM id=\"root\" min=\"-1\" max=\"9\" default=\"-1\"/>"
                 "<ACTION type=\"" + type + "\" id=\"dialog\" exposed=\"true\" file_name_string_id=\"name\" "
                 "result_param_id=\"result\" root_path_index_param_id=\"root\" " + attributes + "/>");
  }
};

// No file_path_string_id is given, so the dialog opens with an empty folder even though
// default_path names one that was set up.
TEST_F(FileDialogActions, WithoutAStoredPathTheDialogStartsNowhereYetTheChoiceIsWritten) {
  const std::string a = Folder("A");
  ASSERT_TRUE(ParseDialog("DisplayFileOpenDialog", "default_path=\"" + Folder("D") + "\" root_path=\"" + a + "\""));
  dialogs.answer = a + "/kit/song.wav";
  Run("dialog");
  ASSERT_EQ(dialogs.seen.size(), 1u);
  EXPECT_EQ(dialogs.Last().kind, Kind::kOpen);
  EXPECT_EQ(dialogs.Last().folder, "");
  EXPECT_EQ(dialogs.Last().file, "");
  EXPECT_TRUE(dialogs.Last().allTypes);
  EXPECT_TRUE(dialogs.Last().treatPackagesAsFolders);
  EXPECT_EQ(Text("name"), "song");
  // A is the first and only entry of root_path, hence index 0. The name written above is the
  // chosen file without its folder and extension.
  EXPECT_EQ(Value("root"), 0.0);
  EXPECT_EQ(Value("result"), 1.0);

  // Cancelled: only the result changes.
  dialogs.answer.clear();
  Run("dialog");
  EXPECT_EQ(Text("name"), "song");
  // A cancel writes 0, distinct both from the 1 of a choice and from the initial -1.
  EXPECT_EQ(Value("result"), 0.0);
}

TEST_F(FileDialogActions, StoredRelativePathsAreFoundUnderTheirRootAndChoicesMadeRelative) {
  const std::string a = Folder("A"), b = Folder("B");
  // Only the folder exists, a.xml is not written. That is enough for the stored path to resolve: A
  // has no "presets", so the search goes on to B.
  Folder("B/presets");
  ASSERT_TRUE(ParseDialog("DisplayFileOpenDialog",
                          "file_path_string_id=\"path\" open_bundles=\"false\" title=\"Pick\" root_path=\"" + a +
                              ";" + b + "\"",
                          "presets/a.xml"));
  dialogs.answer = b + "/presets/c.xml";
  Run("dialog");
  // A folder that goes with a file name ends in a slash.
  EXPECT_EQ(dialogs.Last().folder, b + "/presets/");
  EXPECT_EQ(dialogs.Last().file, "a.xml");
  EXPECT_EQ(dialogs.Last().title, "Pick");
  EXPECT_FALSE(dialogs.Last().treatPackagesAsFolders);
  // The prefix of the matching root is cut off: B/presets/c.xml becomes presets/c.xml, and since B
  // is second in "A;B" the root index becomes 1. Path and index have to be written together,
  // because the relative path means nothing without its root.
  EXPECT_EQ(Text("path"), "presets/c.xml");
  EXPECT_EQ(Value("root"), 1.0);
  EXPECT_EQ(Text("name"), "c");

  // Outside every root: the absolute path, and no root.
  dialogs.answer = folder / "elsewhere/d.xml";
  Run("dialog");
  EXPECT_EQ(Text("path"), dialogs.answer);
  // The parameter held 1 from the choice before, so this proves that -1 is really written and is
  // not just the default.
  EXPECT_EQ(Value("root"), -1.0);
}

TEST_F(FileDialogActions, TheStoredRootIsPreferredWhileItIsOneOfTheRoots) {
  const std::string a = Folder("A"), b = Folder("B");
  Folder("A/presets");
  Folder("B/presets");
  ASSERT_TRUE(ParseDialog("DisplayFileOpenDialog", "file_path_string_id=\"path\" root_path=\"" + a + ";" + b + "\"",
                          "presets/a.xml"));
  // "presets" exists under both roots, so the stored index decides. With 1 the dialog starts in B;
  // 5 is past the two roots and -1 names none, so both fall back to the first root that has the
  // folder, A.
  const struct {
    double root;
    std::string folder;
  } cases[] = {{1, b + "/presets/"}, {5, a + "/presets/"}, {-1, a + "/presets/"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.root);
    Find<ParamKind::W>("root")->SetValue(c.root);
    // No answer is set, so no choice replaces the stored path between the cases.
    Run("dialog");
    EXPECT_EQ(dialogs.Last().folder, c.folder);
  }
}

TEST_F(FileDialogActions, SaveDialogsAddTheFirstTypesExtension) {
  const std::string d = Folder("D");
  // The answer is "song" without an extension each time. With "*.xml;*.txt" the first type is
  // added, giving song.xml. A "*" in the list lifts the filter, so no types reach the dialog and
  // nothing is added, just as when file_types is absent.
  const struct {
    const char* types;
    std::string stored;
    std::vector<std::string> allowed;
  } cases[] = {{"file_types=\"*.xml;*.txt\"", d + "/song.xml", {"xml", "txt"}},
               {"file_types=\"*;*.xml\"", d + "/song", {}},
               {"", d + "/song", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.types);
    log.Clear();
    // Each case declares the same identifiers again, so the model is emptied first. The factory is
    // replaced too, and the new one knows the dialog actions only after they are registered again,
    // which must happen before the parse.
    model->Clear();
    factory.reset();
    Vexlo::AppEngine::RegisterBuiltInCustomActions(Factory());
    ASSERT_TRUE(ParseDialog("DisplayFileSaveDialog", std::string("file_path_string_id=\"path\" ") + c.types));
    dialogs.answer = d + "/song";
    Run("dialog");
    EXPECT_EQ(dialogs.Last().kind, Kind::kSave);
    EXPECT_EQ(dialogs.Last().types, c.allowed);
    // There is no root_path here, so the stored path stays absolute.
    EXPECT_EQ(Text("path"), c.stored);
  }
}

TEST_F(FileDialogActions, AStoredPathNotFoundOpensTheDefaultFolderMadeWhenMissing) {
  const std::string d = folder / "D/deeper";
  // A save dialog suggests the file name of the stored path, even if that path is gone, and uses
  // the name string only when no path is stored. An open dialog suggests no file, since the one it
  // would name does not exist.
  const struct {
    const char* type;
    std::string stored, name;
    std::string file;
  } cases[] = {{"DisplayFileSaveDialog", "", "mix", "mix"},
               {"DisplayFileSaveDialog", "gone/take.xml", "mix", "take.xml"},
               {"DisplayFileOpenDialog", "gone/take.xml", "mix", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.stored);
    // The case before made this folder. Without the removal, the is_directory check below would
    // pass even if the action made nothing.
    std::filesystem::remove_all(folder / "D");
    model->Clear();
    factory.reset();
    Vexlo::AppEngine::RegisterBuiltInCustomActions(Factory());
    ASSERT_TRUE(ParseDialog(c.type, "file_path_string_id=\"path\" default_path=\"" + d + "\"", c.stored, c.name));
    Run("dialog");
    EXPECT_TRUE(std::filesystem::is_directory(d));
    // The slash at the end appears only when a file name follows; a folder alone is passed as
    // default_path spells it.
    EXPECT_EQ(dialogs.Last().folder, c.file.empty() ? d : d + "/");
    EXPECT_EQ(dialogs.Last().file, c.file);
  }
}

TEST_F(FileDialogActions, AFolderThatCannotBeMadeIsLoggedAndLeftOut) {
  // A regular file stands where the parent folder should be, so creating "sub" below it has to
  // fail.
  const std::string blocker = folder.Write("file", "");
  Vexlo::CoreUtilities::CMemMessageLog runLog;
  CLaunchObjectSaveDialogActionFactory objects;
  Vexlo::Containers::CNamedAttributes attributes;
  attributes.SetValue("default_path", (blocker + "/sub").c_str());
  std::unique_ptr<Vexlo::AppEngine::ICustomAction> action(objects.CreateAction(attributes));
  // This action comes straight from its factory and not from a parsed model, so the test hands it
  // a log of its own, where the single warning can be counted.
  action->SetMessageLog(&runLog);
  action->Execute();
  EXPECT_EQ(runLog.GetMessagesCount(Vexlo::Core::IMessageLog::kWarning), 1u);
  EXPECT_EQ(dialogs.Last().folder, "");

  ASSERT_TRUE(ParseDialog("DisplayFileSaveDialog", "file_path_string_id=\"path\" default_path=\"" + blocker +
                                                       "/sub\"", "", "mix"));
  Run("dialog");
  EXPECT_EQ(dialogs.Last().folder, "");
  // Losing the folder does not lose the suggested name.
  EXPECT_EQ(dialogs.Last().file, "mix");
}

TEST_F(FileDialogActions, FolderDialogsStartInTheStoredFolderAndStoreItRelative) {
  const std::string a = Folder("A");
  Folder("A/kits/808");
  ASSERT_TRUE(Parse("<STRING id=\"kit\" default=\"kits/808\"/>"
                    "<ACTION type=\"DisplayFolderSelectDialog\" id=\"pick\" exposed=\"true\" "
                    "file_path_string_id=\"kit\" root_path=\"" + a + "\"/>"));
  // The 909 folder is not created in this test: the choice is made relative by its text, without
  // needing to exist.
  dialogs.answer = a + "/kits/909";
  Run("pick");
  EXPECT_EQ(dialogs.Last().kind, Kind::kFolder);
  // Unlike the file dialogs with a file name, the folder is passed without a slash at the end.
  EXPECT_EQ(dialogs.Last().folder, a + "/kits/808");
  EXPECT_EQ(Text("kit"), "kits/909");
  dialogs.answer.clear();
  Run("pick");
  EXPECT_EQ(Text("kit"), "kits/909");
}

// The pre-pass finds nothing and may not report it; the link step reports
// each identifier that names nothing or the wrong kind.
TEST_F(FileDialogActions, AttachIsSilentInThePrePassAndReportsAtTheLink) {
  CLaunchFileOpenDialogActionFactory open;
  Vexlo::Containers::CNamedAttributes attributes;
  attributes.SetValue("file_path_string_id", "path");
  attributes.SetValue("result_param_id", "result");
  std::unique_ptr<Vexlo::AppEngine::ICustomAction> action(open.CreateAction(attributes));
  // An empty pre-pass model has neither "path" nor "result", so both lookups fail, and only the
  // return value may say so.
  Vexlo::AppEngine::CPreProAppModel prePass(Factory());
  EXPECT_FALSE(action->Attach(prePass));
  // As the later local, prePass is destroyed before the action, so the action is detached while
  // the model still lives.
  action->Detach();
  EXPECT_EQ(log.GetCount(), 0u);

  // The two references fail in different ways: "p" exists but is a parameter and not a string,
  // while "missing" names nothing. Each gets its own message, and together they make the parse
  // fail.
  EXPECT_FALSE(Parse("<PARAM id=\"p\"/><ACTION type=\"DisplayFileSaveDialog\" id=\"save\" exposed=\"true\" "
                     "file_path_string_id=\"p\" result_param_id=\"missing\"/>"));
  EXPECT_TRUE(Logged("p: Unknown writable string identifier (wrong object type)."));
  EXPECT_TRUE(Logged("missing: Unknown identifier (object does not exist)."));
  // The action still works with what it has.
  dialogs.answer = folder / "x.txt";
  Run("save");
  EXPECT_EQ(dialogs.seen.size(), 1u);
}

}  // namespace

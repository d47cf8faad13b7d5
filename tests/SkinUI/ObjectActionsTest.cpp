// The object actions: object files written and read back, what a load
// refuses, the paths and files a save refuses, the dialog variants'
// results, and copy and paste through the clipboard with the paste
// action's enabled state following what the clipboard holds.

#include <filesystem>
#include <fstream>

#include "CustomActionsTestSupport.h"
#include "TestSupport/FunctionCommand.h"

using namespace CustomActionsTest;

namespace {

// Each test parses a model of a parameter, two strings and a curve together with the object
// actions it needs, runs them by id, and compares values, alerts and files. This helper returns a
// fixed text for a folder and an empty string for a file that cannot be opened, so content checks
// also work where nothing was written. The file actions have folder A as their root, while the
// dialog actions take their path from dialogs.answer. Table tests of loads and saves rebuild the
// model for each case; the dialog cases share one model, so what a load sets stays for the next.
std::string ReadFile(const std::string& path) {
  if (std::filesystem::is_directory(path)) return "<folder>";
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class ObjectActions : public ActionsModel {
 protected:
  // A parameter, a string and a curve, and the file actions over each.
  bool ParseObjects(const std::string& actions) {
    // A gain of 2 marks an untouched object in the load tests. The result parameter covers the
    // three outcomes of a dialog: -1 failed, 0 cancelled, 1 done.
    return Parse("<PARAM id=\"gain\" max=\"10\" default=\"2\"/><STRING id=\"text\" default=\"hello\"/>"
                 "<STRING id=\"other\" default=\"\"/><CURVE id=\"shape\"/>"
                 "<PARAM id=\"result\" min=\"-1\" max=\"1\" default=\"-1\"/>" + actions);
  }
  std::string FileAction(const char* type, const char* id, const char* object, const std::string& path,
                         const std::string& more = "") {
    // The text in more goes into the element as it stands, so it must consist of whole attributes.
    return std::string("<ACTION type=\"") + type + "\" id=\"" + id + "\" exposed=\"true\" object_id=\"" + object +
           "\" file_path=\"" + path + "\" root_path=\"" + Folder("A") + "\" " + more + "/>";
  }
  int Alerts(const std::string& headline, const std::string& text) const {
    int count = 0;
    // Each comparison adds 0 or 1. A box counts only when both title and message match, so an
    // alert with other words is not found.
    for (const auto& box : boxes.shown) count += box.title == headline && box.message == text;
    return count;
  }
  int LoadAlerts() const { return Alerts("Load File Error", "Could not load data from file."); }
  int SaveAlerts() const { return Alerts("Save File Error", "Could not save data to file."); }
};

TEST_F(ObjectActions, AnObjectSavedUnderItsRootLoadsBack) {
  Folder("A/presets");
  // The load names the file with backslashes and must find what the save wrote with a slash: both
  // work as separators.
  ASSERT_TRUE(ParseObjects(FileAction("SaveObject", "save", "gain", "presets/a.xml", "applicative_type=\"gains\"") +
                           FileAction("LoadObject", "load", "gain", "presets\\\\a.xml")));
  Find<ParamKind::W>("gain")->SetValue(7.0);
  Run("save");
  const std::string text = ReadFile(folder / "A/presets/a.xml");
  EXPECT_NE(text.find("<Export applicative_type=\"gains\" data_type=\"IConstCaptureParam\" content=\"7\""),
            std::string::npos)
      << text;
  // Changed between save and load, so the 7 expected at the end can only come from the file.
  Find<ParamKind::W>("gain")->SetValue(1.0);
  Run("load");
  EXPECT_EQ(Value("gain"), 7.0);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ObjectActions, ALoadRefusesOtherTypesAndAlertsWithoutTouchingTheObject) {
  Folder("A");
  folder.Write("A/curve.xml",
               "<Export applicative_type=\"\" data_type=\"IConstCaptureCurve\"><content isNull=\"1\"/></Export>");
  folder.Write("A/presetA.xml", "<Export applicative_type=\"presetA\" data_type=\"IConstCaptureParam\" content=\"4\"/>");
  folder.Write("A/untyped.xml", "<Anything content=\"5\"/>");
  folder.Write("A/broken.xml", "<Export content=");
  // A load is refused when a type stated in the file differs from the one wanted, but a type
  // missing on either side does not count against it. So presetA.xml wanted as "presetB" leaves 2,
  // wanted without a type it gives 4, and untyped.xml gives 5 even when "presetB" is wanted.
  const struct {
    const char* file;
    const char* applicativeType;
    double gain;
  } cases[] = {{"curve.xml", "", 2},        {"presetA.xml", "presetB", 2}, {"presetA.xml", "", 4},
               {"presetA.xml", "presetA", 4}, {"untyped.xml", "presetB", 5}, {"broken.xml", "", 2},
               {"missing.xml", "", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " as " + c.applicativeType);
    model->Clear();
    factory.reset();
    Vexlo::AppEngine::RegisterBuiltInCustomActions(Factory());
    boxes.shown.clear();
    ASSERT_TRUE(ParseObjects(FileAction("LoadObject", "load", "gain", c.file,
                                        std::string("applicative_type=\"") + c.applicativeType + "\"")));
    Run("load");
    EXPECT_EQ(Value("gain"), c.gain);
    // A gain still at its default of 2 stands for a refused load, so no file that is meant to load
    // may hold a 2.
    EXPECT_EQ(LoadAlerts(), c.gain == 2 ? 1 : 0);
  }
}

TEST_F(ObjectActions, TheModelSleepsWhileALoadWritesIntoIt) {
  Folder("A");
  folder.Write("A/a.xml", "<Export data_type=\"IConstCaptureParam\" content=\"6\"/>");
  ASSERT_TRUE(ParseObjects(FileAction("LoadObject", "load", "gain", "a.xml")));
  // Gets one entry for each change of gain: the first load (2 to 6), the test's own write of 0,
  // and the second load (0 to 6).
  std::vector<double> aliveSeen;
  TestSupport::CFunctionCommand watch([&] { aliveSeen.push_back(Value("alive")); });
  Find<ParamKind::R>("gain")->GetValueChangedEvent().AddListener(watch);
  Run("load");
  // A load puts back the value of "alive" that it found instead of simply setting 1, so a model
  // already asleep stays asleep.
  Find<ParamKind::W>("alive")->SetValue(0.0);
  Find<ParamKind::W>("gain")->SetValue(0.0);
  Run("load");
  // The command is a local, while the parameter lives on in the fixture's model, so it must be
  // taken off before the test ends.
  Find<ParamKind::R>("gain")->GetValueChangedEvent().RemoveListenerAll(&watch);
  EXPECT_EQ(aliveSeen, (std::vector<double>{0.0, 0.0, 0.0}));
  EXPECT_EQ(Value("alive"), 0.0);
  Find<ParamKind::W>("alive")->SetValue(1.0);
  Run("load");
  EXPECT_EQ(Value("alive"), 1.0);
}

TEST_F(ObjectActions, ASaveRefusesToLeaveItsRootOrReplaceAnotherDocument) {
  Folder("A/presets");
  const std::string other = folder.Write("A/presets/settings.xml", "<Settings volume=\"3\"/>");
  folder.Write("A/presets/old.xml", "<Export data_type=\"IConstCaptureParam\" content=\"1\"/>");
  // What counts is whether the path ever climbs above the root: "../A/presets/b.xml" would end up
  // inside A again and is still refused, while the ".." in "presets/./../presets/c.xml" stays
  // within it. An existing file is replaced only if it is an export itself, as old.xml is and
  // settings.xml is not. A missing folder is not created.
  const struct {
    const char* path;
    bool written;
    std::string file;
  } cases[] = {{"presets/../../escaped.xml", false, folder / "escaped.xml"},
               {"../A/presets/b.xml", false, folder / "A/presets/b.xml"},
               {"presets/./../presets/c.xml", true, folder / "A/presets/c.xml"},
               {"presets/settings.xml", false, other},
               {"presets", false, folder / "A/presets"},
               {"presets/old.xml", true, folder / "A/presets/old.xml"},
               {"nowhere/d.xml", false, folder / "A/nowhere/d.xml"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    model->Clear();
    factory.reset();
    Vexlo::AppEngine::RegisterBuiltInCustomActions(Factory());
    boxes.shown.clear();
    ASSERT_TRUE(ParseObjects(FileAction("SaveObject", "save", "gain", c.path)));
    // None of the files written beforehand contains 9, so finding it proves that this save wrote
    // the file.
    Find<ParamKind::W>("gain")->SetValue(9.0);
    Run("save");
    EXPECT_EQ(SaveAlerts(), c.written ? 0 : 1);
    EXPECT_EQ(ReadFile(c.file).find("content=\"9\"") != std::string::npos, c.written);
  }
  EXPECT_EQ(ReadFile(other), "<Settings volume=\"3\"/>");
}

TEST_F(ObjectActions, DialogResultsTellLoadedCancelledAndFailed) {
  const std::string d = Folder("D");
  folder.Write("D/good.xml", "<Export data_type=\"IConstCaptureParam\" content=\"3\"/>");
  folder.Write("D/curve.xml", "<Export data_type=\"IConstCaptureCurve\"/>");
  ASSERT_TRUE(ParseObjects(
      "<ACTION type=\"DisplayObjectLoadDialog\" id=\"load\" exposed=\"true\" object_id=\"gain\" "
      "result_param_id=\"result\" file_types=\"*.xml\" title=\"Load gain\" default_path=\"" + d + "/made\"/>"
      "<ACTION type=\"DisplayObjectSaveDialog\" id=\"save\" exposed=\"true\" object_id=\"text\" "
      "result_param_id=\"result\" file_types=\"*.txt;*.xml\"/>"));
  // An empty answer is a cancelled dialog: the result is 0 and no alert appears. An alert comes
  // only with -1.
  const struct {
    const char* action;
    std::string answer;
    double result;
    int loadAlerts, saveAlerts;
  } cases[] = {{"load", "", 0, 0, 0},
               {"load", d + "/good.xml", 1, 0, 0},
               {"load", d + "/curve.xml", -1, 1, 0},
               {"save", "", 0, 0, 0},
               {"save", d + "/hello", 1, 0, 0},
               {"save", d + "/gone/hello", -1, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + c.answer);
    boxes.shown.clear();
    // 0.5 lies within the range but is none of the three outcomes, so an action that leaves the
    // result alone is noticed.
    Find<ParamKind::W>("result")->SetValue(0.5);
    dialogs.answer = c.answer;
    Run(c.action);
    EXPECT_EQ(Value("result"), c.result);
    EXPECT_EQ(LoadAlerts(), c.loadAlerts);
    EXPECT_EQ(SaveAlerts(), c.saveAlerts);
  }
  // Set by good.xml; the refused curve.xml that came after it did not change it.
  EXPECT_EQ(Value("gain"), 3.0);
  // The answer had no extension, so the save added the first one of its file types, "*.txt".
  EXPECT_NE(ReadFile(d + "/hello.txt").find("data_type=\"IConstCaptureString\" content=\"hello\""),
            std::string::npos);
  // The test never makes this folder, so the load dialog's action must have created its default
  // path.
  EXPECT_TRUE(std::filesystem::is_directory(d + "/made"));
  EXPECT_EQ(dialogs.seen[0].title, "Load gain");
  EXPECT_EQ(dialogs.seen[0].folder, d + "/made");
  EXPECT_EQ(dialogs.seen[0].types, (std::vector<std::string>{"xml"}));
}

TEST_F(ObjectActions, PasteIsEnabledOnlyForWhatTheClipboardHoldsOfItsKind) {
  ASSERT_TRUE(ParseObjects(
      "<ACTION type=\"CopyObject\" id=\"copyText\" exposed=\"true\" object_id=\"text\"/>"
      "<ACTION type=\"CopyObject\" id=\"copyShape\" exposed=\"true\" object_id=\"shape\"/>"
      "<ACTION type=\"CopyObject\" id=\"copyTagged\" exposed=\"true\" object_id=\"text\" applicative_type=\"b\"/>"
      "<ACTION type=\"PasteObject\" id=\"paste1\" exposed=\"true\" object_id=\"other\"/>"
      "<ACTION type=\"PasteObject\" id=\"paste2\" exposed=\"true\" object_id=\"other\" applicative_type=\"a\"/>"));
  // One timer for each paste action; the copy actions take none.
  EXPECT_EQ(timers.GetCount(), 2);
  Run("copyShape");
  // The enabled state is renewed by the timer, so a tick must come between a copy and the check.
  timers.Tick();
  EXPECT_EQ(Value("paste1.enabled"), 0.0);
  Run("copyText");
  timers.Tick();
  EXPECT_EQ(Value("paste1.enabled"), 1.0);
  // The paste is stricter than the file load: one that wants type "a" does not accept a copy
  // without any type.
  EXPECT_EQ(Value("paste2.enabled"), 0.0);
  Run("paste1");
  EXPECT_EQ(Text("other"), "hello");

  // Emptied so that the last check can tell a refused paste from one that put "hello" there again.
  SetText("other", "");
  Run("copyTagged");
  timers.Tick();
  // Without a type of its own the paste takes a copy of any type, here "b".
  EXPECT_EQ(Value("paste1.enabled"), 1.0);
  EXPECT_EQ(Value("paste2.enabled"), 0.0);

  // The clipboard changed since the last look: the paste finds nothing.
  Run("copyShape");
  Run("paste1");
  EXPECT_EQ(Alerts("Paste Error", "Could not paste data from clipboard."), 1);
  EXPECT_EQ(Text("other"), "");

  // Disconnecting the model gives both polling timers back.
  model->DisconnectObjects();
  EXPECT_EQ(timers.GetCount(), 0);
}

}  // namespace

/*
 * Checks timers, action triggers and actions that a model factory builds from XML. The tests parse
 * a small document, then drive it by hand: a fake timer service ticks, a fake invoker holds
 * asynchronous posts until told to run them, and a counting action or a parameter shows what was
 * executed. Custom actions are plugged in through a factory registered before parsing; they attach
 * in a pre-pass, which finds out what they need, and again when the model is linked. The last test
 * starts this same program as the URL handler to see exactly what a child process receives.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SkinModelFactoryTestSupport.h"
#include "Vexlo/AppEngine/CustomAction.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/System/Shell.h"

namespace {

using namespace Vexlo::AppEngine;
using SkinModelFactoryTest::ModelFile;
using Vexlo::DataModel::Objects::CAction;
using Vexlo::DataModel::Objects::IConstAction;

using WParam = ParamKind::W;

// Counts the runs of an action registered before the document is read.
class ModelBehaviour : public ModelFile {
 protected:
  // Registers "count" before any document is parsed, so the documents can name it as an action
  // without defining it.
  ModelBehaviour() : counter([this] { ++runs; }) {
    model->AddObject("count", static_cast<Vexlo::DataModel::Objects::IConstActionWrapper*>(new CAction(&counter)),
                     nullptr, 1);
  }
  int runs = 0;
  // The action holds a pointer to this command, and each run adds one to the counter above.
  TestSupport::CFunctionCommand counter;
};

TEST_F(ModelBehaviour, TimersFireTheirElapsedEvent) {
  // The trigger finds the timer through the event object "t.elapsed", which the timer publishes
  // under its own id.
  ASSERT_TRUE(Parse("<TIMER id=\"t\" refresh_time_ms=\"100\"/>"
                    "<ACTION_TRIGGER event_id=\"t.elapsed\" action_id=\"count\"/>"));
  EXPECT_EQ(timers.GetOnlyPeriod(), 100);
  // The pre-pass has no TIMER handler: a timer is always made.
  EXPECT_EQ(CountLogged("Skipping 'TIMER': unknown tag"), 1);
  timers.Tick();
  timers.Tick();
  EXPECT_EQ(runs, 2);
  // Not referenced: not made.
  EXPECT_EQ(Find<WParam>("t.enabled"), nullptr);

  // Clearing the model has to unregister its timers; one left behind would go on ticking for
  // objects that are gone. The factory is dropped too, so that the next document starts from a
  // fresh one.
  model->Clear();
  EXPECT_EQ(timers.GetCount(), 0);
  factory.reset();
  ASSERT_TRUE(Parse("<TIMER id=\"u\" enabled=\"false\"/><TIMER id=\"v\"/>", false));
  // Without a period a timer is registered at 0; a disabled one not at all.
  EXPECT_EQ(timers.GetOnlyPeriod(), 0);
  // Enabling registers the timer that was held back, next to "v", which makes two.
  Find<WParam>("u.enabled")->SetValue(1.0);
  EXPECT_EQ(timers.GetCount(), 2);
  // A new period replaces the registration of the timer; the count stays at 2 instead of growing
  // to 3.
  Find<WParam>("u.refresh_time_ms")->SetValue(30.0);
  EXPECT_EQ(timers.GetCount(), 2);
  // With false as the second argument of Parse, objects that nothing refers to are made as well.
  EXPECT_NE(model->GetObjectsDictionary().GetObject("v.elapsed"), nullptr);
}

TEST_F(ModelBehaviour, TriggersWaitForTheModelAndTheirCondition) {
  // The parameter of the condition is defined after the trigger that uses it, so the connection
  // can only be made once the document has been read.
  ASSERT_TRUE(Parse("<TIMER id=\"t\" refresh_time_ms=\"10\"/>"
                    "<ACTION_TRIGGER event_id=\"t.elapsed\" action_id=\"count\" condition_formula=\"gate\"/>"
                    "<PARAM id=\"gate\" min=\"-1\" max=\"1\" default=\"0\"/>"));
  WParam* gate = Find<WParam>("gate");
  // The condition is 0 at first, so the event passes without a run.
  timers.Tick();
  EXPECT_EQ(runs, 0);
  // Non-zero counts as true, not just positive: -1 lets the action run.
  gate->SetValue(-1.0);
  timers.Tick();
  EXPECT_EQ(runs, 1);
  gate->SetValue(1.0);
  // Events during a pause run once on resume.
  model->Enable(false);
  timers.Tick();
  timers.Tick();
  timers.Tick();
  EXPECT_EQ(runs, 1);
  // Three ticks fell into the pause, but the count goes from 1 to 2 only.
  model->Enable(true);
  EXPECT_EQ(runs, 2);
}

TEST_F(ModelBehaviour, SharedConditionsAndAsyncTriggers) {
  // One trigger listens to two events, separated by a semicolon, with a condition that is
  // constantly true.
  ASSERT_TRUE(Parse("<TIMER id=\"a\" refresh_time_ms=\"10\"/><TIMER id=\"b\" refresh_time_ms=\"20\"/>"
                    "<ACTION_TRIGGER event_ids=\"a.elapsed;b.elapsed\" action_id=\"count\" "
                    "condition_formula=\"1\" async=\"true\"/>"));
  // One tick fires both timers, giving two posts; the action does not run until the invoker works
  // off its queue.
  timers.Tick();
  EXPECT_EQ(runs, 0);
  ASSERT_EQ(invoker.posted.size(), 2u);
  invoker.RunPosted();
  EXPECT_EQ(runs, 2);
  // Posts still queued when the model goes reach nobody.
  timers.Tick();
  ASSERT_EQ(invoker.posted.size(), 2u);
  // The factory goes before the model, and the two posts stay in the queue without either.
  factory.reset();
  model.reset();
  invoker.RunPosted();
  EXPECT_EQ(runs, 2);
}

TEST_F(ModelBehaviour, TriggerMessages) {
  struct Case {
    const char* element;
    const char* message;
  };
  // One faulty element a row, with the message it must leave in the log. The function and type
  // names are compared exactly, so "openurl" is unknown where "OpenUrl" is accepted.
  const Case cases[] = {
      {"<ACTION_TRIGGER event_id=\"e\"/>", "Cannot create action trigger: empty 'action_id' and 'script' attributes."},
      {"<ACTION_TRIGGER action_id=\"count\"/>", "Cannot create action trigger: 'event_id' field is empty."},
      {"<ACTION_TRIGGER action_id=\"count\" event_id=\"e\" condition_formula=\"(\"/>",
       "Cannot create action trigger, invalid condition formula."},
      {"<ACTION_TRIGGER script=\"x\" event_id=\"e\"/>", "no script engine available, cannot use script actions."},
      {"<ACTION type=\"Script\" id=\"s\"/>", "no script engine available, cannot use script actions."},
      {"<TIMER/>", "Cannot create timer, id field is empty."},
      {"<ACTION type=\"Dialog\" id=\"d\"/>", "Dialog: unkown action type"},
      {"<FUNCTION_INVOKE_ACTION id=\"o\" function=\"openurl\" arg_url=\"'x'\"/>", "openurl: unkown function"},
      {"<FUNCTION_INVOKE_ACTION id=\"o\" arg_url=\"'x'\"/>", "Cannot create action, 'function' field is empty."},
      {"<FUNCTION_INVOKE_ACTION id=\"o\" function=\"OpenUrl\"/>", "Cannot create action, 'arg_url' field is empty."},
      {"<FUNCTION_INVOKE_ACTION function=\"OpenUrl\"/>", "Cannot create action, id field is empty."},
  };
  for (const Case& c : cases) {
    // Log, model and factory are renewed for each row, so a message cannot come from the row
    // before.
    log.Clear();
    model->Clear();
    factory.reset();
    // Parsed with false, so that an element is built, and its fault reported, although nothing
    // refers to it.
    EXPECT_FALSE(Parse(c.element, false)) << c.element;
    EXPECT_TRUE(Logged(c.message)) << c.element;
  }
  // Not requested: nothing is made and nothing reported.
  log.Clear();
  model->Clear();
  factory.reset();
  // The same misspelt function as in the table, this time parsed with requests: nobody asks for
  // "o", so its attributes are never looked at.
  EXPECT_TRUE(Parse("<FUNCTION_INVOKE_ACTION id=\"o\" function=\"openurl\"/>"));
  EXPECT_FALSE(Logged("openurl: unkown function"));
  // The pre-pass knows the custom types too.
  log.Clear();
  model->Clear();
  factory.reset();
  EXPECT_FALSE(Parse("<ACTION type=\"Dialog\" id=\"d\"/>"));
  // Nobody requests "d", so the single message comes from the pre-pass.
  EXPECT_EQ(CountLogged("Dialog: unkown action type"), 1);
}

// An action of the test's own type: adds "step" to the parameter "target".
class StepAction : public CBaseCustomAction {
 public:
  // The two counters are references to integers kept elsewhere and must outlive the action.
  StepAction(std::string target, double step, int& attached, int& detached)
      : m_target(std::move(target)), m_step(step), m_attached(attached), m_detached(detached) {}
  // Looks the target up by name and asks it for its writable parameter interface, so an object of
  // another kind fails just like a missing one. The message is written only if the action has a
  // log; without one the failure is silent and shows only in the result.
  bool Attach(IAppModelConnect& connect) override {
    ++m_attached;
    Vexlo::Runtime::IDynamicObject* object = connect.GetObject(m_target.c_str());
    m_param = object ? static_cast<WParam*>(object->GetMember(Vexlo::Runtime::TTypeInfo<WParam>::kTypeId)) : nullptr;
    if (!m_param && GetMessageLog())
      GetMessageLog()->AddMessage(0, (m_target + ": Unknown identifier (object does not exist).").c_str(), 0);
    return m_param != nullptr;
  }
  void Detach() override {
    ++m_detached;
    m_param = nullptr;
  }
  // Does nothing before a successful Attach and after Detach, when there is no parameter.
  void Execute() override {
    if (m_param) m_param->SetValue(m_param->GetValue() + m_step);
  }

 private:
  std::string m_target;
  double m_step;
  // Borrowed from the model: set by Attach, dropped by Detach and not deleted here.
  WParam* m_param = nullptr;
  int& m_attached;
  int& m_detached;
};

class StepActionFactory : public CBaseCustomActionFactory {
 public:
  // The optional flag is set by the destructor, which lets a test see when the factory is deleted.
  explicit StepActionFactory(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
  ~StepActionFactory() override {
    if (m_destroyed) *m_destroyed = true;
  }
  // Returns null when the "target" attribute is missing. The new action is handed out and not
  // remembered here; it only shares the static counters.
  ICustomAction* CreateAction(const Vexlo::Containers::IConstNamedAttributes& attributes) const override {
    const char* target = attributes.GetValue("target");
    if (!target) return nullptr;
    return new StepAction(target, 1.0, attached, detached);
  }
  Vexlo::Core::IMessageLog* Log() const { return GetMessageLog(); }
  // Actions outlive the factory that made them: their counts are kept
  // apart from it.
  static inline int attached = 0;
  static inline int detached = 0;

 private:
  bool* m_destroyed;
};

TEST_F(ModelBehaviour, CustomActionsRequestThenAttach) {
  auto* steps = new StepActionFactory();
  // The counters are static and would otherwise carry over from another test.
  StepActionFactory::attached = StepActionFactory::detached = 0;
  ASSERT_TRUE(Factory().RegisterCustomActionFactory("Step", steps, true));
  // Registration has passed the factory's message log on to the custom factory.
  EXPECT_EQ(steps->Log(), &log);
  // A second type under a taken name is refused, the first stays.
  bool destroyed = false;
  EXPECT_FALSE(Factory().RegisterCustomActionFactory("Step", new StepActionFactory(&destroyed), true));
  // True as the last argument hands the object over, even when the name is refused, so the refused
  // factory is deleted at once and the caller must not touch it again.
  EXPECT_TRUE(destroyed);
  // Lives on the stack, so it is registered with false, which leaves it to the caller. The empty
  // name is refused.
  StepActionFactory borrowed;
  EXPECT_FALSE(Factory().RegisterCustomActionFactory("", &borrowed, false));

  ASSERT_TRUE(Parse("<ACTION type=\"Step\" id=\"step\" target=\"later\" exposed=\"true\" name=\"Step it\"/>"
                    "<ACTION type=\"Step\" id=\"unused\" target=\"other\"/>"
                    "<ACTION_TRIGGER event_id=\"t.elapsed\" action_id=\"step\"/>"
                    "<TIMER id=\"t\" refresh_time_ms=\"5\"/>"
                    "<PARAM id=\"later\" max=\"10\"/>"));
  // The pre-pass made the identifier required, silently; "unused" was
  // requested by nobody, yet its action still asked for "other".
  EXPECT_FALSE(Logged("later: Unknown identifier (object does not exist)."));
  EXPECT_EQ(model->GetObjectsDictionary().GetObject("unused"), nullptr);
  // Nothing in the document refers to "later" except the action's own target attribute, so its
  // existence shows that the request made during the pre-pass was honoured.
  EXPECT_NE(Find<WParam>("later"), nullptr);
  EXPECT_EQ(steps->attached, 3);  // two pre-pass attachments, one at the link step
  auto* action = Find<IConstAction>("step");
  ASSERT_NE(action, nullptr);
  EXPECT_STREQ(action->GetInfo().GetName(), "Step it");
  EXPECT_NE(model->GetExposedDictionary().GetObject("step"), nullptr);
  // The tick runs through the whole chain: timer, event, trigger, custom action, and the parameter
  // goes from 0 to 1.
  timers.Tick();
  EXPECT_DOUBLE_EQ(Find<WParam>("later")->GetValue(), 1.0);
  // Taken as a baseline, because the pre-pass actions may have been detached already;
  // disconnecting the model then adds exactly one for the linked action.
  const int detachedBefore = steps->detached;
  model->DisconnectObjects();
  EXPECT_EQ(steps->detached, detachedBefore + 1);
  // The first call removes the type and the second finds nothing. The pointer to the custom
  // factory is not used after this.
  EXPECT_TRUE(Factory().UnregisterCustomActionFactory("Step"));
  EXPECT_FALSE(Factory().UnregisterCustomActionFactory("Step"));
}

TEST_F(ModelBehaviour, CustomActionFailures) {
  ASSERT_TRUE(Factory().RegisterCustomActionFactory("Step", new StepActionFactory(), true));
  // The link step reports what the pre-pass kept quiet about.
  EXPECT_FALSE(Parse("<ACTION type=\"Step\" id=\"a\" target=\"missing\" exposed=\"true\"/>"));
  // Exactly one message, although the action tried to attach in both steps.
  EXPECT_EQ(CountLogged("missing: Unknown identifier (object does not exist)."), 1);
  // The action object stays in the model even though it could not attach.
  EXPECT_NE(Find<IConstAction>("a"), nullptr);

  log.Clear();
  model->Clear();
  factory.reset();
  // The registration belongs to the factory object, so it has to be repeated after each reset.
  ASSERT_TRUE(Factory().RegisterCustomActionFactory("Step", new StepActionFactory(), true));
  // Two faults in one document: an action without an id and a second action under the id "x". Both
  // are reported, so the first does not hide the second, and the parse as a whole fails.
  EXPECT_FALSE(Parse("<PARAM id=\"p\"/><ACTION type=\"Step\" target=\"p\"/>"
                     "<ACTION type=\"Step\" id=\"x\" target=\"p\"/><ACTION type=\"Step\" id=\"x\" target=\"p\"/>",
                     false));
  EXPECT_TRUE(Logged("Cannot create action of type Step: id field is empty."));
  EXPECT_TRUE(Logged("'x' : this object identifier already exists, use another identifier."));
  EXPECT_TRUE(Logged("Fatal error: model parsing failed"));

  // Disabled, the wrapper does not run its action.
  log.Clear();
  model->Clear();
  factory.reset();
  ASSERT_TRUE(Factory().RegisterCustomActionFactory("Step", new StepActionFactory(), true));
  ASSERT_TRUE(Parse("<PARAM id=\"p\" max=\"5\"/><ACTION type=\"Step\" id=\"x\" target=\"p\" enabled=\"false\"/>",
                    false));
  // The call on the disabled wrapper leaves the parameter at 0; after enabling, the same call adds
  // 1.
  Find<IConstAction>("x")->Execute();
  EXPECT_DOUBLE_EQ(Find<WParam>("p")->GetValue(), 0.0);
  Find<WParam>("x.enabled")->SetValue(1.0);
  Find<IConstAction>("x")->Execute();
  EXPECT_DOUBLE_EQ(Find<WParam>("p")->GetValue(), 1.0);
  // Beside "enabled", the action publishes a parameter that is looked up here through its
  // read-only interface.
  EXPECT_NE(Find<ParamKind::R>("x.running"), nullptr);
}

// The open utility that the URL tests install: this very program, which,
// started with the recording variable set, writes its arguments and open
// descriptors to that file and exits before any test runs.
const bool g_recorded = [] {
  // Without the variable this is an ordinary test run and the program carries on. The check runs
  // while globals are initialised, that is, before main.
  const char* record = std::getenv("VEXLO_TEST_OPEN_RECORD");
  if (!record) return false;
  std::string text;
  std::string arguments;
  {
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    // The kernel separates the arguments with zero bytes, so the file is read as raw binary text
    // and split below.
    arguments.assign(std::istreambuf_iterator<char>(cmdline), std::istreambuf_iterator<char>());
  }
  int count = 0;
  // Walks from one zero byte to the next. For "prog", zero, "url", zero the first round ends at 4
  // and is skipped as the program name, the second covers 5 to 8 and is recorded, and start 9
  // equals the size and ends the loop. A last argument without a zero byte ends at the end of the
  // text.
  for (std::size_t start = 0; start < arguments.size();) {
    const std::size_t end = arguments.find('\0', start);
    if (count > 0) text += "arg " + arguments.substr(start, end - start) + "\n";
    ++count;
    start = end == std::string::npos ? arguments.size() : end + 1;
  }
  if (DIR* fds = opendir("/proc/self/fd")) {
    while (dirent* entry = readdir(fds)) {
      const int fd = std::atoi(entry->d_name);
      // Leaves out the dot entries, the three standard streams and the descriptor that this
      // directory listing itself has open; what remains was inherited.
      if (entry->d_name[0] != '.' && fd > 2 && fd != dirfd(fds)) text += "fd " + std::to_string(fd) + "\n";
    }
    closedir(fds);
  }
  // The temporary stream is closed at the end of this statement, so the record is on its way to
  // the file before the hard exit, which would not flush it.
  std::ofstream(record) << text;
  // Ends the process without running destructors or exit handlers, and without coming back to the
  // tests.
  std::_Exit(0);
}();

TEST_F(ModelBehaviour, OpenUrlStartsTheHandlerWithTheUrlAlone) {
  char self[4096];
  // Does not write a terminating zero, hence the room left for it and the assignment below.
  const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
  ASSERT_GT(length, 0);
  self[length] = '\0';
  const std::string record = folder / "opened.txt";
  // The child inherits the environment, and this variable is what turns it into the recorder.
  ASSERT_EQ(setenv("VEXLO_TEST_OPEN_RECORD", record.c_str(), 1), 0);
  Vexlo::System::SetOpenUtility(self);
  // A descriptor of the host that a careless spawn would hand down.
  const int inherited = open("/dev/null", O_RDONLY);
  // The recorder skips 0 to 2, so a lower number would go unnoticed if it were passed on.
  ASSERT_GT(inherited, 2);

  // Quotes mark a literal address; without them the attribute names a string object. The space,
  // semicolon and dollar sign would be split or expanded by a shell, so they show that the address
  // arrives as one unchanged argument.
  ASSERT_TRUE(Parse("<STRING id=\"url\" default=\"https://example.org/a b;c\"/>"
                    "<STRING id=\"option\" default=\"-x\"/>"
                    "<FUNCTION_INVOKE_ACTION id=\"literal\" function=\"OpenUrl\" arg_url=\"'file:///tmp/$x'\"/>"
                    "<FUNCTION_INVOKE_ACTION id=\"named\" function=\"OpenUrl\" arg_url=\"url\"/>"
                    "<FUNCTION_INVOKE_ACTION id=\"refused\" function=\"OpenUrl\" arg_url=\"option\"/>",
                    false));
  // Deletes the record after reading, so each check sees only the latest start. If nothing was
  // started the file does not exist and the result is empty.
  auto read = [&] {
    std::ifstream file(record);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(record.c_str());
    return text;
  };
  // The record is read right after the call, so the handler must have finished by the time Execute
  // returns. Its one line also shows that no "fd" line was written, so the open descriptor did not
  // reach the child.
  Find<IConstAction>("named")->Execute();
  EXPECT_EQ(read(), "arg https://example.org/a b;c\n");
  Find<IConstAction>("literal")->Execute();
  EXPECT_EQ(read(), "arg file:///tmp/$x\n");
  // The value "-x" looks like a command-line option, and the handler is not started with it.
  Find<IConstAction>("refused")->Execute();
  EXPECT_EQ(read(), "");
  // Disconnected, the action opens nothing.
  model->DisconnectObjects();
  Find<IConstAction>("named")->Execute();
  EXPECT_EQ(read(), "");

  close(inherited);
  // The variable and the open utility are settings of the whole process, so they are taken back
  // for the tests that follow.
  unsetenv("VEXLO_TEST_OPEN_RECORD");
  Vexlo::System::SetOpenUtility(nullptr);
}

}  // namespace

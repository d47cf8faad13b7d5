// The global functions every script sees, run from scripts: eval and its
// wrapping, compile and exec, nested runs, rand and print.

#include <cstdio>

#include "ScriptTestSupport.h"
#include "Vexlo/AngelScriptEngine/ASCommand.h"

using namespace Vexlo::AngelScriptEngine;
using AngelScript::asFunctionPtr;
using ScriptTest::EngineFixture;
using ScriptTest::HasMessage;
using Vexlo::Core::IMessageLog;

namespace {

// Checks the functions that scripts call without a library, and the native pieces around them: the
// text wrapping behind eval, the random source, runs started from inside other runs, and the
// command that holds a script. Tests that span several scripts keep a global counter in the
// module, so its final value shows which runs took effect and in what order. Native functions
// registered by a test stand in for host code that starts a script while another is running. Two
// small classes replace the random generator and the script to record how they are used.
TEST(EvalCode, ExpressionsAreReturnedAsAnyAndTextsWithReturnStayAsTheyAre) {
  // One trailing semicolon is dropped before the text goes into any(...), so of two one stays. The
  // search for return is plain text: returnValue is enough to leave a text unwrapped. An empty
  // text becomes an any without a value.
  struct Case {
    const char* text;
    const char* code;
  } cases[] = {
      {"1+2", "return any(1+2);"},
      {"1+2;", "return any(1+2);"},
      {"1+2;;", "return any(1+2;);"},
      {"int returnValue = 4;", "int returnValue = 4;"},
      {"return any(5);", "return any(5);"},
      {"", "return any();"},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeEvalCode(c.text), c.code) << c.text;
}

TEST_F(EngineFixture, ScriptFunctionsGiveTheirResults) {
  // The counter has to exist before the scripts below are compiled, and it keeps its value between
  // them, so those that use it set it to 0 first.
  ASSERT_TRUE(AddGlobals("int counter = 0;"));
  // A text that returns nothing and a text that does not compile both make eval give null. In the
  // exec case 10 is added inside and 1 outside, which gives 11; the bytecode run twice adds 5 each
  // time and gives 10.
  struct Case {
    const char* code;
    int64_t expected;
  } cases[] = {
      {"int64 v; eval(\"1+2\").retrieve(v); return v;", 3},
      {"int64 v; eval(\"1+2;\").retrieve(v); return v;", 3},
      {"int64 v; eval(\"int returnValue = 7; return any(returnValue);\").retrieve(v); return v;", 7},
      {"return eval(compile(\"int x = 1;\")) is null ? 1 : 0;", 1},
      {"return eval(\"1+\") is null ? 1 : 0;", 1},
      {"int64 v; eval(compileEval(\"6*7\")).retrieve(v); return v;", 42},
      {"return compile(\"x = ;\") is null && compileEval(\"+\") is null ? 1 : 0;", 1},
      {"counter = 0; bool ran = exec(\"counter += 10;\"); counter += 1; return ran ? counter : -1;", 11},
      {"counter = 0; bytecode@ b = compile(\"counter += 5;\"); exec(b); exec(b); return counter;", 10},
      {"return int64(rand(3, 3));", 3},
  };
  for (const Case& c : cases) {
    // No case expects -100, so a run that copies no result back is noticed.
    int64_t result = -100;
    EXPECT_TRUE(Evaluate(c.code, result, "int64")) << c.code;
    EXPECT_EQ(result, c.expected) << c.code;
  }
}

// Answers the bounds it is given at the ends of the range, one after the
// other, as a generator drawing its smallest and largest output would.
class CEndsSource : public IASRandomSource {
 public:
  double GetUniform(double min, double max) override {
    asked.push_back({min, max});
    // The call is recorded first, so the first call sees size 1, which is odd, and answers min;
    // the second sees 2 and answers max.
    return asked.size() % 2 == 1 ? min : max;
  }
  std::vector<std::pair<double, double>> asked;
};

TEST_F(EngineFixture, RandDefaultsToTheUnitRangeAndReachesBothEnds) {
  CEndsSource source;
  engine.SetRandomSource(&source);
  double first = -1, second = -1;
  ASSERT_TRUE(Evaluate("return rand();", first, "double"));
  ASSERT_TRUE(Evaluate("return rand();", second, "double"));
  EXPECT_EQ(first, 0.0);
  EXPECT_EQ(second, 1.0);
  double ranged = 0;
  ASSERT_TRUE(Evaluate("return rand(-2.5);", ranged, "double"));
  // A single argument replaces the lower bound and leaves the upper one at 1.
  EXPECT_EQ(source.asked, (std::vector<std::pair<double, double>>{{0, 1}, {0, 1}, {-2.5, 1}}));

  // Null brings back the engine's own generator, as the draws below show. It also keeps the engine
  // from pointing to source after this test body ends.
  engine.SetRandomSource(nullptr);
  double drawn = -1;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(Evaluate("return rand(10, 20);", drawn, "double"));
    EXPECT_GE(drawn, 10.0);
    EXPECT_LE(drawn, 20.0);
  }
}

TEST_F(EngineFixture, PrintWritesToTheLogElseToStandardOutput) {
  testing::internal::CaptureStdout();
  // With no log set in the engine and none passed to Execute, print has only standard output left.
  engine.SetMessageLog(nullptr);
  std::unique_ptr<IASScript> script(engine.Compile("print(\"\"); print(\"one\"); print(\"\"); print(\" two\");", nullptr, nullptr, 0));
  ASSERT_NE(script, nullptr);
  EXPECT_TRUE(script->Execute(nullptr));
  // Text still in the stdio buffer would be missing from the capture.
  std::fflush(stdout);
  // print adds no line ends or separators, and an empty text leaves no trace here; in the log
  // below it is a message of its own.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "one two");

  log.Clear();
  EXPECT_TRUE(script->Execute(&log));
  EXPECT_EQ(ScriptTest::Messages(log), (std::vector<ScriptTest::CMessage>{{IMessageLog::kInformation, ""},
                                                                         {IMessageLog::kInformation, "one"},
                                                                         {IMessageLog::kInformation, ""},
                                                                         {IMessageLog::kInformation, " two"}}));
}

TEST_F(EngineFixture, AnExceptionInANestedRunLeavesTheOuterRunGoing) {
  ASSERT_TRUE(AddGlobals("int counter = 0;"));
  int64_t result = 0;
  // The nested exception makes exec return false, and the outer run goes on from 1 to 2. A result
  // of -1 would mean that exec claimed success.
  ASSERT_TRUE(Evaluate("counter = 1; bool ran = exec(\"dictionary@ d; d.getSize();\"); counter += 1;"
                       "return ran ? -1 : counter;",
                       result, "int64"));
  EXPECT_EQ(result, 2);
  EXPECT_TRUE(HasMessage(log, IMessageLog::kError, R"(Exception: Null pointer access in _LocalScript_\(1:\d+\))"));
}

TEST_F(EngineFixture, AScriptRunFromInsideAScriptNestsOnTheMainContext) {
  // A native function that runs another compiled script, as a listener
  // of a value that a script sets does.
  ASSERT_TRUE(AddGlobals("int counter = 0;"));
  // Compiled after AddGlobals, because it refers to counter.
  std::unique_ptr<IASScript> inner(engine.Compile("counter += 100;", &log, nullptr, 0));
  ASSERT_NE(inner, nullptr);
  // The registered function takes no arguments, and a member of a local class cannot use the
  // test's automatic variables, so the script reaches it through a static pointer.
  static IASScript* s_inner;
  s_inner = inner.get();
  struct CNative {
    static void RunInner() { s_inner->Execute(nullptr); }
  };
  ASSERT_GE(engine.GetEngine()->RegisterGlobalFunction("void RunInner()", asFUNCTION(CNative::RunInner),
                                                       AngelScript::asCALL_CDECL),
            0);
  int64_t result = 0;
  // 1, then 100 from the inner script, then 1 more: 102 shows that the outer run resumed after the
  // nested one and saw its change.
  ASSERT_TRUE(Evaluate("counter = 1; RunInner(); counter += 1; return counter;", result, "int64"));
  EXPECT_EQ(result, 102);
}

// Two skins' engines: a script of the first sets off one of the second,
// whose run sets off a script of the first again, while the first's main
// context is still running further down the stack.
TEST_F(EngineFixture, ARunNestsOnAMainContextRunningBelowAnotherEnginesScript) {
  ASSERT_TRUE(AddGlobals("int counter = 0;"));
  Vexlo::CoreUtilities::CMemMessageLog otherLog;
  CASEngine other;
  ASSERT_TRUE(other.Create(&otherLog));
  // Belongs to the first engine, though it is started from a script of the second.
  std::unique_ptr<IASScript> back(engine.Compile("counter += 100;", &log, nullptr, 0));
  static IASScript* s_back;
  static IASScript* s_across;
  s_back = back.get();
  struct CNative {
    static void Back() { s_back->Execute(nullptr); }
    static void Across() { s_across->Execute(nullptr); }
  };
  ASSERT_GE(other.GetEngine()->RegisterGlobalFunction("void Back()", asFUNCTION(CNative::Back),
                                                      AngelScript::asCALL_CDECL),
            0);
  ASSERT_GE(engine.GetEngine()->RegisterGlobalFunction("void Across()", asFUNCTION(CNative::Across),
                                                       AngelScript::asCALL_CDECL),
            0);
  // Back has to be registered before this text is compiled, or its name would be unknown.
  std::unique_ptr<IASScript> across(other.Compile("Back();", &otherLog, nullptr, 0));
  ASSERT_NE(across, nullptr);
  s_across = across.get();
  int64_t result = 0;
  // The calls go from this script through Across to the second engine, through Back to the first
  // engine again, and then unwind. When back starts, the innermost running context is the second
  // engine's, yet the first one's is still busy. The sum is 1 + 100 + 1.
  ASSERT_TRUE(Evaluate("counter = 1; Across(); counter += 1; return counter;", result, "int64"));
  EXPECT_EQ(result, 102);
}

TEST_F(EngineFixture, ATypedRunOfAnotherTypeCopiesNothing) {
  std::unique_ptr<IASScript> script(engine.CompileTyped("return 5;", engine.GetEngine()->GetTypeIdByDecl("int"), &log));
  ASSERT_NE(script, nullptr);
  double untouched = -1;
  // The script was compiled to return an int. Copying that into a double would leave a meaningless
  // value, so the type ids must agree before anything is written.
  EXPECT_FALSE(script->Execute(&untouched, engine.GetEngine()->GetTypeIdByDecl("double"), &log));
  EXPECT_EQ(untouched, -1);
  int value = 0;
  // The refusal does not spoil the script; it still runs with the right type.
  EXPECT_TRUE(script->Execute(&value, engine.GetEngine()->GetTypeIdByDecl("int"), &log));
  EXPECT_EQ(value, 5);
}

// A script that counts its runs and its destruction.
class CCountingScript : public IASScript {
 public:
  // The counter is held by reference, since it is read after the script is gone; it must outlive
  // the script.
  explicit CCountingScript(int& destroyed) : m_destroyed(destroyed) {}
  ~CCountingScript() override { ++m_destroyed; }
  bool Execute(IMessageLog* log) override {
    ++runs;
    lastLog = log;
    return true;
  }
  // Both forms count as a run; the destination is left untouched.
  bool Execute(void*, int, IMessageLog* log) override { return Execute(log); }
  int runs = 0;
  IMessageLog* lastLog = nullptr;

 private:
  int& m_destroyed;
};

TEST(ScriptCommand, RunsItsScriptWithItsLogAndDestroysOnlyWhatItOwns) {
  Vexlo::CoreUtilities::CMemMessageLog log;
  int destroyed = 0;
  // The owned script is on the heap because the command deletes it. The borrowed one is on the
  // stack, where a delete would be an error.
  auto* owned = new CCountingScript(destroyed);
  CCountingScript borrowed(destroyed);
  {
    CASCommand command(owned, 1, &log);
    EXPECT_TRUE(command.HasScript());
    command.Execute();
    EXPECT_EQ(owned->runs, 1);
    EXPECT_EQ(owned->lastLog, &log);
    // Deleting the old script without comparing pointers first would leave the command holding a
    // dead one.
    command.SetScript(owned, 1);
    EXPECT_EQ(destroyed, 0) << "setting the held script again keeps it";
    command.SetScript(&borrowed, 0);
    EXPECT_EQ(destroyed, 1) << "an owned script goes when replaced";
    command.SetScript(nullptr, 0);
    EXPECT_EQ(destroyed, 1) << "a borrowed one stays";
    EXPECT_FALSE(command.HasScript());
    command.Execute();
    EXPECT_EQ(borrowed.runs, 0);
    // Left in the command on purpose, so that the end of this block has to destroy it. borrowed is
    // still alive at the final count, which therefore comes to 2.
    command.SetScript(new CCountingScript(destroyed), 1);
  }
  EXPECT_EQ(destroyed, 2) << "an owned script goes with the command";
}

}  // namespace

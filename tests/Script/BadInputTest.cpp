// Scripts that skins may carry by mistake or on purpose: huge texts,
// endless recursion, in scripts and through exec, files that are no
// script, and scripts kept longer than their engine.

#include <sys/stat.h>

#include "ScriptTestSupport.h"
#include "TestSupport/TempFolder.h"

using namespace Vexlo::AngelScriptEngine;
using ScriptTest::EngineFixture;
using ScriptTest::HasMessage;
using Vexlo::Core::IMessageLog;

namespace {

// Feeds the engine oversized, runaway and unreadable scripts and checks that they end in a result
// or a logged error, with the process still running. Most tests put globals or files into the
// fixture's engine, run a short text with Evaluate or Run, and read the outcome from the shared
// log. The last test makes an engine of its own, because it releases and recreates it while a
// compiled script is still held.
TEST_F(EngineFixture, AMegabyteOfScriptBuilds) {
  std::string code = "int total = 0;\n";
  // One function takes about 80 bytes, so the loop ends after some 13,000 of them and Add9000
  // exists.
  for (int i = 0; code.size() < (1u << 20); ++i)
    code += "void Add" + std::to_string(i) + "() { total += 1; total -= 1; total += 1; total += 2; total -= 2; }\n";
  ASSERT_TRUE(AddGlobals(code.c_str()));
  int total = 0;
  ASSERT_TRUE(Evaluate("Add0(); Add1(); Add9000(); return total;", total, "int"));
  // A call nets 1 - 1 + 1 + 2 - 2 = 1, so three calls give 3.
  EXPECT_EQ(total, 3);
}

TEST_F(EngineFixture, EndlessRecursionEndsWithAStackOverflow) {
  ASSERT_TRUE(AddGlobals("int Down(int n) { return n == 0 ? 0 : 1 + Down(n - 1); }"));
  // The addition after the inner call keeps each frame alive, so the depth grows with n until the
  // stack limit stops it.
  EXPECT_FALSE(Run("Down(100000000);"));
  EXPECT_TRUE(HasMessage(log, IMessageLog::kError, R"(Exception: Stack overflow in globals\(1:\d+\))"))
      << ::testing::PrintToString(ScriptTest::Messages(log));
  int depth = 0;
  EXPECT_TRUE(Evaluate("return Down(4000);", depth, "int")) << "the engine runs on afterwards";
  EXPECT_EQ(depth, 4000);
}

TEST_F(EngineFixture, EndlessRecursionThroughExecStopsAtTheNestingLimit) {
  ASSERT_TRUE(AddGlobals("int depth = 0;\nvoid Again() { ++depth; exec(\"Again();\"); }"));
  int depth = 0;
  ASSERT_TRUE(Evaluate("Again(); return depth;", depth, "int"));
  // The script counts before it calls exec, so depth is the number of nested runs entered. The
  // limit is only bracketed, which leaves room to tune it.
  EXPECT_GT(depth, 10);
  EXPECT_LT(depth, 1000);
}

TEST_F(EngineFixture, FilesThatAreNoReadableScriptFailTheirAddition) {
  TempFolder folder;
  const std::string fifo = folder / "pipe.as";
  // Opening a pipe that has no writer normally blocks, so a reader that does not check the file
  // type would hang here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const char* paths[] = {fifo.c_str(), "/nonexistent/script.as", folder.Path().c_str(), ""};
  for (const char* path : paths) {
    log.Clear();
    EXPECT_FALSE(engine.AddScriptFile(path, &log)) << path;
    EXPECT_TRUE(HasMessage(log, IMessageLog::kError, "Error: Cannot read script file '.*'.*")) << path;
  }
}

TEST_F(EngineFixture, IncludesAreReadTheSameWayAndACycleEnds) {
  TempFolder folder;
  folder.Write("a.as", "#include \"./b.as\"\nint A() { return B() + 1; }\n");
  // b.as includes a.as, which included it, and then itself by a detour through the parent folder.
  // Unless both spellings count as one file, B would be defined twice and the build would fail.
  folder.Write("b.as", "#include \"a.as\"\n#include \"../" + folder.Path().substr(folder.Path().rfind('/') + 1) +
                           "/b.as\"\nint B() { return 41; }\n");
  ASSERT_TRUE(engine.AddScriptFile((folder / "a.as").c_str(), &log));
  ASSERT_TRUE(engine.BuildScripts(&log)) << ::testing::PrintToString(ScriptTest::Messages(log));
  int result = 0;
  ASSERT_TRUE(Evaluate("return A();", result, "int"));
  EXPECT_EQ(result, 42);

  ASSERT_TRUE(engine.Create(&log));
  folder.Write("c.as", "#include \"missing.as\"\nint C() { return 1; }\n");
  // c.as itself is readable; the missing include alone fails the addition.
  EXPECT_FALSE(engine.AddScriptFile((folder / "c.as").c_str(), &log));
  EXPECT_TRUE(HasMessage(log, IMessageLog::kError, "Error: Cannot read script file '.*missing.as'.*"));
}

TEST(ScriptLifetime, ScriptsKeptPastTheirEngineRefuseToRunAndGoCleanly) {
  Vexlo::CoreUtilities::CMemMessageLog log;
  CASEngine engine;
  ASSERT_TRUE(engine.Create(&log));
  ASSERT_TRUE(engine.AddScriptSection("globals", "int counter = 0; bytecode@ kept;", &log));
  ASSERT_TRUE(engine.BuildScripts(&log));
  // The run leaves a bytecode object in a script global, so the release meets references from both
  // sides.
  std::unique_ptr<IASScript> script(engine.Compile("counter += 1; @kept = compile(\"counter += 1;\"); exec(kept);", &log, nullptr, 0));
  ASSERT_NE(script, nullptr);
  EXPECT_TRUE(script->Execute(&log));
  engine.ReleaseEngine();
  EXPECT_FALSE(script->Execute(&log));
  ASSERT_TRUE(engine.Create(&log));
  EXPECT_FALSE(script->Execute(&log)) << "nor in the engine made after it";
  script.reset();
  // The refused runs return false without logging an error.
  EXPECT_EQ(log.GetMessagesCount(IMessageLog::kError), 0u);
}

}  // namespace

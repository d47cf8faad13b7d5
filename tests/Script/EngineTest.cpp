// The wrapper's life: creation and re-creation, a refused registration,
// the compiler's and the runs' messages, and libraries by name.

#include <angelscript.h>

#include "ScriptTestSupport.h"
#include "TestSupport/TempFolder.h"
#include "Vexlo/AngelScriptEngine/ASRegistrations.h"

using namespace Vexlo::AngelScriptEngine;
using AngelScript::asFunctionPtr;
using ScriptTest::EngineFixture;
using ScriptTest::HasMessage;
using Vexlo::Core::IMessageLog;
using Vexlo::CoreUtilities::CMemMessageLog;

namespace {

// Takes the engine wrapper through creation, compiling, running, release and re-creation, and
// checks what it reports on the way. The first two tests own their engines, since they release
// them or let their creation fail; the others use the fixture's engine, which is ready to compile.
// Many outcomes are read from a message log: the log passed to a call receives that call's
// messages, and the engine's own log setting is back in place afterwards. The last tests cover
// libraries, which load once per engine, and sources added separately but built together.
TEST(EngineLife, CreatesOnTheInstalledLibraryAndAgainAfterARelease) {
  CMemMessageLog log;
  CASEngine engine;
  EXPECT_EQ(engine.GetEngine(), nullptr);
  ASSERT_TRUE(engine.Create(&log));
  AngelScript::asIScriptEngine* first = engine.GetEngine();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(engine.GetMainContext(), nullptr);
  EXPECT_EQ(engine.GetAnyHandleTypeId(), first->GetTypeIdByDecl("any@"));
  EXPECT_EQ(engine.GetMessageLog(), nullptr) << "the creation's log is current only while it runs";

  engine.ReleaseEngine();
  EXPECT_EQ(engine.GetEngine(), nullptr);
  EXPECT_EQ(engine.GetMainContext(), nullptr);
  ASSERT_TRUE(engine.Create(&log));
  std::unique_ptr<IASScript> script(engine.Compile("int x = 1 + 1;", &log, nullptr, 0));
  ASSERT_NE(script, nullptr);
  EXPECT_TRUE(script->Execute(&log));
  // The same log went through both creations, the compilation and the run, so zero covers them
  // all.
  EXPECT_EQ(log.GetCount(), 0u);
}

// A derived engine whose own registration is refused: a name taken by
// Create's own functions.
class CEngineWithClash : public CASEngine {
 protected:
  // Create calls this hook after registering its own functions, so the name print is already
  // taken. Check receives the engine's negative code and the declaration, and both end up in the
  // message.
  void RegisterMore(AngelScript::asIScriptEngine& engine, CASRegistrations& registrations) override {
    registrations.Check(engine.RegisterGlobalFunction("void print(const string &in)", asFUNCTION(Nothing),
                                                      AngelScript::asCALL_CDECL),
                        "void print(const string &in)");
  }

 private:
  // Only its address is needed; the registration is refused, so scripts cannot reach it.
  static void Nothing(const std::string&) {}
};

TEST(EngineLife, ARefusedRegistrationFailsTheCreationAndIsLogged) {
  CMemMessageLog log;
  CEngineWithClash engine;
  EXPECT_FALSE(engine.Create(&log));
  EXPECT_TRUE(HasMessage(log, IMessageLog::kError, R"(Error: cannot register void print\(const string &in\) \(-\d+\))"));
  // A release must also work after a creation that failed.
  engine.ReleaseEngine();
}

TEST_F(EngineFixture, CompilerMessagesNameTheirKindSectionAndPosition) {
  // line is the number of lines that precede the text in its source: with 10, an error on the
  // text's first line is reported at 11. A null section is reported as _LocalScript_.
  struct Case {
    const char* code;
    const char* section;
    int line;
    int32_t type;
    const char* pattern;
  } cases[] = {
      {"int x = ;", nullptr, 0, IMessageLog::kError, R"(Error: .+ in _LocalScript_\(1:\d+\))"},
      {"int x = 1;\nint y = ;", nullptr, 0, IMessageLog::kError, R"(Error: .+ in _LocalScript_\(2:\d+\))"},
      {"int x = ;", "skin.xml", 10, IMessageLog::kError, R"(Error: .+ in skin\.xml\(11:\d+\))"},
      {"uint u = -1;", nullptr, 0, IMessageLog::kWarning, R"(Warning: .+ in _LocalScript_\(1:\d+\))"},
  };
  for (const Case& c : cases) {
    log.Clear();
    // The caller owns the result. It is null for the texts with errors and a script for the one
    // that only warns; delete takes both.
    delete engine.Compile(c.code, &log, c.section, c.line);
    EXPECT_TRUE(HasMessage(log, c.type, c.pattern)) << c.code << " -> " << ::testing::PrintToString(ScriptTest::Messages(log));
  }
}

TEST_F(EngineFixture, ExecOfBrokenTextFailsWithTheErrorAtItsFirstLine) {
  bool ran = true;
  // The inner text fails to compile, yet the outer script runs to its end and returns the false
  // that exec gave it.
  ASSERT_TRUE(Evaluate("return exec(\"int x = ;\");", ran, "bool"));
  EXPECT_FALSE(ran);
  // Column 9 is the semicolon of the inner text, so positions count from the text as the script
  // wrote it.
  EXPECT_TRUE(HasMessage(log, IMessageLog::kError, R"(Error: .+ in _LocalScript_\(1:9\))"));
}

TEST_F(EngineFixture, AMessageWithoutARecordIsAnUnknownError) {
  engine.SetMessageLog(&log);
  // OnMessage is static and finds the log through the engine passed as its second argument.
  // Without a record it has no kind to pass on and reports plain information.
  CASEngine::OnMessage(nullptr, &engine);
  EXPECT_EQ(ScriptTest::Messages(log), (std::vector<ScriptTest::CMessage>{{IMessageLog::kInformation, "Unknown Error"}}));
  engine.SetMessageLog(nullptr);
  CASEngine::OnMessage(nullptr, &engine);
  EXPECT_EQ(log.GetCount(), 1u) << "without a log nothing is reported";
}

TEST_F(EngineFixture, AnExceptionIsReportedWithItsSectionAndLine) {
  // A handle starts out null, so the call on the third line raises the exception.
  EXPECT_FALSE(Run("int a = 1;\ndictionary@ d;\nd.getSize();"));
  EXPECT_TRUE(HasMessage(log, IMessageLog::kError, R"(Exception: Null pointer access in _LocalScript_\(3:\d+\))"))
      << ::testing::PrintToString(ScriptTest::Messages(log));
}

TEST_F(EngineFixture, TheLogOfACallIsCurrentOnlyForThatCall) {
  CMemMessageLog other;
  // Run reports to the fixture's log, so this one must stay empty and still be the current one
  // afterwards.
  engine.SetMessageLog(&other);
  EXPECT_FALSE(Run("dictionary@ d; d.getSize();"));
  EXPECT_EQ(engine.GetMessageLog(), &other);
  EXPECT_EQ(other.GetCount(), 0u);
  EXPECT_EQ(log.GetMessagesCount(IMessageLog::kError), 1u);
  // other ends with this test body while the engine lives on in the fixture, so the pointer must
  // not stay behind.
  engine.SetMessageLog(nullptr);
}

TEST_F(EngineFixture, LibrariesAreLoadedByTheirExactNameOnce) {
  EXPECT_FALSE(engine.LoadLibrary(nullptr));
  EXPECT_FALSE(engine.LoadLibrary("opengl"));
  EXPECT_FALSE(engine.LoadLibrary("OpenGL "));
  // The refused names, one in the wrong case and one with a trailing space, have registered
  // nothing.
  EXPECT_EQ(engine.GetEngine()->GetTypedefCount(), 0u);
  EXPECT_TRUE(engine.LoadLibrary("OpenGL"));
  EXPECT_FALSE(engine.LoadLibrary("OpenGL"));
  // Still 14 after the refused second load, so nothing was registered twice.
  EXPECT_EQ(engine.GetEngine()->GetTypedefCount(), 14u);
  ASSERT_TRUE(engine.Create(&log));
  EXPECT_TRUE(engine.LoadLibrary("OpenGL")) << "a new engine loads it again";
}

TEST_F(EngineFixture, ScriptFilesAndSectionsBuildOneModule) {
  TempFolder folder;
  const std::string file = folder.Write("lib.as", "int Twice(int v) { return 2 * v; }\n");
  ASSERT_TRUE(engine.AddScriptFile(file.c_str(), &log));
  // Result calls a function from the file, which links only if both sources land in one module.
  // Nothing is compiled before BuildScripts, so all sources have to be added first.
  ASSERT_TRUE(engine.AddScriptSection("main", "int Result() { return Twice(21); }", &log));
  ASSERT_TRUE(engine.BuildScripts(&log));
  int result = 0;
  ASSERT_TRUE(Evaluate("return Result();", result, "int"));
  EXPECT_EQ(result, 42);
}

}  // namespace

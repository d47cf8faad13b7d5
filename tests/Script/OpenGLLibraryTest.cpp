// The OpenGL library as scripts see it, without a GL context: its type
// names, constants and functions, what stays out, and a library build that
// cannot call native functions.

#include <GL/gl.h>

#include <regex>
#include <set>
#include <string>

#include "ScriptTestSupport.h"
#include "Vexlo/AngelScriptEngine/OpenGLLibrary.h"

using namespace Vexlo::AngelScriptEngine;
using ScriptTest::EngineFixture;
using ScriptTest::HasMessage;
using Vexlo::Core::IMessageLog;

namespace {

// The function name of a declaration: its second word.
std::string NameOf(const std::string& declaration) {
  // The name ends at the space before the parenthesis: in "void glEnd (void) " it starts at 5, the
  // next space is at 10, and the 5 characters between are glEnd. Without that space the parameter
  // list would become part of the name.
  const size_t start = declaration.find(' ') + 1;
  return declaration.substr(start, declaration.find(' ', start) - start);
}

// Loads the library into a fresh engine and notes how many functions and properties the engine had
// before, so that tests can count the library's share alone.
class OpenGLLibraryFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Both counts must be taken after the base SetUp, which makes the engine, and before
    // LoadLibrary.
    functionsBefore = engine.GetEngine()->GetGlobalFunctionCount();
    propertiesBefore = engine.GetEngine()->GetGlobalPropertyCount();
    ASSERT_TRUE(engine.LoadLibrary("OpenGL"));
  }
  // Only compiles: the script is dropped at once and never run, so no GL call is made. The
  // compiler's errors stay in log for the caller.
  bool Compiles(const char* code) {
    std::unique_ptr<IASScript> script(engine.Compile(code, &log, nullptr, 0));
    return script != nullptr;
  }

  AngelScript::asUINT functionsBefore = 0;
  AngelScript::asUINT propertiesBefore = 0;
};

TEST_F(OpenGLLibraryFixture, RegistersEveryTypeNameConstantAndFunction) {
  AngelScript::asIScriptEngine* script = engine.GetEngine();
  EXPECT_EQ(script->GetTypedefCount(), 14u);
  EXPECT_EQ(script->GetGlobalPropertyCount() - propertiesBefore, 572u);
  // The function table below has 183 rows, whose pattern allows no array parameters. The other
  // four are the array forms of glLight and glMaterial, for floats and for integers.
  EXPECT_EQ(script->GetGlobalFunctionCount() - functionsBefore, 187u);
  // Equal ids mean that the GL names are aliases and not types of their own, so scripts can mix
  // them with the built-in types.
  EXPECT_EQ(script->GetTypeIdByDecl("GLboolean"), script->GetTypeIdByDecl("uint8"));
  EXPECT_EQ(script->GetTypeIdByDecl("GLclampd"), script->GetTypeIdByDecl("double"));

  size_t count = 0;
  // The table is returned as a pointer, and its length comes back through count.
  const COpenGLConstant* constants = GetOpenGLConstants(count);
  ASSERT_EQ(count, 572u);
  int bitfields = 0;
  std::set<std::string> names;
  for (size_t i = 0; i < count; ++i) {
    bitfields += constants[i].type == COpenGLConstant::kBitfield ? 1 : 0;
    names.insert(constants[i].name);
    const std::string declaration =
        std::string(constants[i].type == COpenGLConstant::kBitfield ? "const GLbitfield " : "const GLenum ") +
        constants[i].name;
    EXPECT_GE(script->GetGlobalPropertyIndexByDecl(declaration.c_str()), 0) << declaration;
  }
  EXPECT_EQ(bitfields, 22);
  // As many different names as rows, so no constant is listed twice.
  EXPECT_EQ(names.size(), 572u);
  EXPECT_STREQ(constants[0].name, "GL_VERSION_1_1");
  EXPECT_STREQ(constants[571].name, "GL_TEXTURE_COMPONENTS");

  // count is used again and now holds the length of the function table.
  const COpenGLFunction* functions = GetOpenGLFunctions(count);
  ASSERT_EQ(count, 183u);
  // Allows a return type, a name starting with gl, and either void or a list of typed and named
  // parameters, with single spaces and one at the end. A pointer parameter cannot match, since the
  // pattern has no place for an asterisk.
  const std::regex pattern(R"((void|GL\w+) gl\w+ \((void|GL\w+ \w+(, GL\w+ \w+)*)\) )");
  for (size_t i = 0; i < count; ++i) {
    EXPECT_TRUE(std::regex_match(functions[i].declaration, pattern)) << functions[i].declaration;
    EXPECT_NE(script->GetGlobalFunctionByDecl(functions[i].declaration), nullptr) << functions[i].declaration;
    if (i > 0) {
      // Strictly rising names keep the table sorted and also rule out duplicates.
      EXPECT_LT(NameOf(functions[i - 1].declaration), NameOf(functions[i].declaration));
    }
  }
  const std::set<std::string> examples = {"void glEnd (void) ", "GLuint glGenLists (GLsizei range) ",
                                          "void glAccum (GLenum op, GLfloat value) ",
                                          "void glCopyTexImage2D (GLenum target, GLint level, GLenum internalFormat, "
                                          "GLint x, GLint y, GLsizei width, GLsizei height, GLint border) "};
  // The declarations must match to the last space. Since no name repeats, a count of 4 means that
  // all four examples were found.
  int found = 0;
  for (size_t i = 0; i < count; ++i) found += examples.count(functions[i].declaration) ? 1 : 0;
  EXPECT_EQ(found, 4);
}

TEST_F(OpenGLLibraryFixture, ConstantsReadTheirValuesAndCannotBeAssigned) {
  struct Case {
    const char* name;
    uint32_t value;
  } cases[] = {
      {"GL_POINTS", 0},          {"GL_ZERO", 0},
      {"GL_FALSE", 0},           {"GL_NONE", 0},
      {"GL_NO_ERROR", 0},        {"GL_TRUE", 1},
      {"GL_VERSION_1_1", 1},     {"GL_DIFFUSE", GL_DIFFUSE},
      {"GL_COLOR_BUFFER_BIT", GL_COLOR_BUFFER_BIT}, {"GL_ALL_ATTRIB_BITS", 0x000FFFFF},
      {"GL_CLIENT_ALL_ATTRIB_BITS", 0xFFFFFFFF}, {"GL_EXT_bgra", 1},
      {"GL_VERTEX_ARRAY_EXT", 0x8074}, {"GL_EDGE_FLAG_ARRAY_POINTER_EXT", 0x8093},
      {"GL_VERTEX_ARRAY_COUNT_EXT", 0x807D}, {"GL_BGRA_EXT", 0x80E1},
      {"GL_COLOR_INDEX16_EXT", 0x80E7}, {"GL_LOGIC_OP", 0x0BF1},
      {"GL_TEXTURE_COMPONENTS", 0x1003},
  };
  for (const Case& c : cases) {
    // None of the constants has this value, so a script that leaves it unwritten fails the
    // comparison.
    uint32_t value = 12345;
    // Read as uint, because GL_CLIENT_ALL_ATTRIB_BITS fills all 32 bits and would be negative as
    // an int.
    EXPECT_TRUE(Evaluate((std::string("return ") + c.name + ";").c_str(), value, "uint")) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
  // The first two try to change a constant. The others call functions in forms that scripts do not
  // get: with null, returning a string, or with an array or a variable to be filled.
  const char* rejected[] = {"GL_ZERO = 1;", "GL_TRUE++;", "glVertex3fv(null);", "glGetString(GL_VERSION);",
                            "array<float> v = {1, 2, 3}; glVertex3fv(v);", "float f; glGetFloatv(GL_LINE_WIDTH, f);"};
  for (const char* code : rejected) {
    log.Clear();
    EXPECT_FALSE(Compiles(code)) << code;
    EXPECT_GT(log.GetMessagesCount(IMessageLog::kError), 0u) << code;
  }
  // The counterpart to the rejected calls: an array is accepted where an array form exists.
  EXPECT_TRUE(Compiles("array<GLfloat> v = {1, 1, 1, 1}; glLightfv(GL_LIGHT0, GL_DIFFUSE, v);"));
  EXPECT_TRUE(Compiles("glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); glBegin(GL_QUADS); glEnd();"));
}

TEST_F(OpenGLLibraryFixture, ArrayFormsRefuseArraysShorterThanTheirParameter) {
  // The length needed depends on the parameter named in the call: 4 for a colour, 3 for the spot
  // direction, 1 for the shininess. Three integers are therefore enough for GL_SPOT_DIRECTION and
  // too few for GL_AMBIENT.
  struct Case {
    const char* code;
    bool raises;
  } cases[] = {
      {"array<GLfloat> v = {0.5, 0.5}; glLightfv(GL_LIGHT0, GL_DIFFUSE, v);", true},
      {"array<GLfloat> v; glMaterialfv(GL_FRONT, GL_SHININESS, v);", true},
      {"array<GLint> v = {1, 2}; glLightiv(GL_LIGHT0, GL_SPOT_DIRECTION, v);", true},
      {"array<GLint> v = {1, 2, 3}; glMaterialiv(GL_FRONT, GL_AMBIENT, v);", true},
      {"array<GLint> v = {1, 2, 3}; glLightiv(GL_LIGHT0, GL_SPOT_DIRECTION, v);", false},
      {"array<GLfloat> v = {4}; glMaterialfv(GL_FRONT, GL_SHININESS, v);", false},
  };
  for (const Case& c : cases) {
    // An exception left from the case before would otherwise count for a case that must not raise
    // one.
    log.Clear();
    // Without a current context GL ignores the calls that are made.
    EXPECT_EQ(Run(c.code), !c.raises) << c.code;
    // Checked in both directions: the message must be there for the short arrays and absent for
    // the others.
    EXPECT_EQ(HasMessage(log, IMessageLog::kError, "Exception: Index out of bounds in _LocalScript_.*"), c.raises)
        << c.code;
  }
}

TEST(OpenGLLibraryOptions, ALibraryWithoutNativeCallsGetsNothing) {
  Vexlo::CoreUtilities::CMemMessageLog log;
  CASEngine engine;
  ASSERT_TRUE(engine.Create(&log));
  // Taken after Create, so it holds the engine's own functions and the comparison shows what the
  // library added.
  const AngelScript::asUINT functions = engine.GetEngine()->GetGlobalFunctionCount();
  // The options are passed as text, so a build without native calls can be tried on whatever
  // library is installed. AS_MAX_PORTABILITY is the word that marks such a build.
  RegisterOpenGLLibrary(engine.GetEngine(), " AS_64BIT_PTR AS_MAX_PORTABILITY AS_LINUX ");
  EXPECT_EQ(engine.GetEngine()->GetTypedefCount(), 0u);
  EXPECT_EQ(engine.GetEngine()->GetGlobalFunctionCount(), functions);
  // The same engine takes the library now, so the refusal above came from the options and left
  // nothing behind that would clash.
  RegisterOpenGLLibrary(engine.GetEngine(), " AS_64BIT_PTR AS_LINUX AS_X64_GCC ");
  EXPECT_EQ(engine.GetEngine()->GetTypedefCount(), 14u);
}

}  // namespace

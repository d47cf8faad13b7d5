#pragma once
// What the skin script engine suites share: a dictionary of objects
// answering their interfaces as the skin model registers them, a skin
// script engine with a log of its own, declaring and binding the
// dictionary, and running script text against it.

#include <gtest/gtest.h>

#include <angelscript.h>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppEngine/SkinModelFactoryTestSupport.h"
#include "ScriptTestSupport.h"
#include "Vexlo/AppEngine/DynamicObjectsDictionary.h"
#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/Runtime/DynamicObject.h"
#include "Vexlo/AppEngineAngelScript/ASAppScriptEngine.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"

namespace SkinScriptTest {

// Says "not the invoker's thread" when told to, as a skin's invoker does
// for a count changed by another thread.
class SwitchableInvoker : public SkinModelFactoryTest::ManualInvoker {
 public:
  bool IsInvokerThread() override { return onInvokerThread; }
  bool onInvokerThread = true;
};

class SkinEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.Init(&log)) << ::testing::PrintToString(ScriptTest::Messages(log));
    engine.SetSkinContext(nullptr, &invoker);
  }

  Vexlo::AppEngine::CDynamicObjectsDictionary& Objects() { return objects; }

  // Adds the object under id, answering the interfaces I... as the skin
  // model registers them; the fixture owns the object.
  template <class... I, class T>
  T* Publish(const char* id, T* object) {
    kept[id] = std::shared_ptr<T>(object);
    return PublishBorrowed<I...>(id, object);
  }
  template <class... I, class T>
  T* PublishBorrowed(const char* id, T* object) {
    auto* members = new Vexlo::Runtime::CDynamicObject(static_cast<int>(sizeof...(I)));
    (members->AddMember(new Vexlo::Core::TOwnership<I>(static_cast<I*>(object), 0), Vexlo::Runtime::TTypeInfo<I>::kTypeId),
     ...);
    EXPECT_TRUE(objects.AddObject(id, members, 1)) << id;
    return object;
  }
  // Removes the entry and destroys its object.
  void Destroy(const char* id) {
    objects.RemoveObject(id);
    kept.erase(id);
  }

  Vexlo::DataModel::Objects::CCaptureParam* AddParam(const char* id, double value = 0.0) {
    auto* param = new Vexlo::DataModel::Objects::CCaptureParam();
    param->GetInfo().SetMinValue(-1000.0);
    param->GetInfo().SetMaxValue(1000.0);
    param->SetValue(value);
    return Publish<Vexlo::AppEngine::ParamKind::W, Vexlo::AppEngine::ParamKind::R>(id, param);
  }
  // Read-only to scripts.
  Vexlo::DataModel::Objects::CCaptureParam* AddConstParam(const char* id, double value = 0.0) {
    auto* param = new Vexlo::DataModel::Objects::CCaptureParam();
    param->GetInfo().SetMaxValue(1000.0);
    param->SetValue(value);
    return Publish<Vexlo::AppEngine::ParamKind::R>(id, param);
  }
  SkinModelTest::FakeCollection* AddCollection(const char* id) {
    return Publish<Vexlo::DataModel::IConstCollection, Vexlo::DataModel::ICollection>(
        id, new SkinModelTest::FakeCollection());
  }

  // Declares and binds the model's dictionary, then builds; the build's
  // outcome.
  bool Bind() {
    engine.DeclareModel(Objects());
    engine.BindModel(Objects());
    return engine.Build(&log);
  }

  // The global script variable of that name: its type's name ("" when there
  // is none).
  std::string GlobalType(const char* name) const {
    AngelScript::asIScriptEngine* script = const_cast<Vexlo::AppEngineAngelScript::CASAppScriptEngine&>(engine)
                                               .GetScriptEngine()
                                               .GetEngine();
    const int index = script->GetGlobalPropertyIndexByName(name);
    if (index < 0) return "";
    int typeId = 0;
    script->GetGlobalPropertyByIndex(index, nullptr, nullptr, &typeId);
    AngelScript::asITypeInfo* type = script->GetTypeInfoById(typeId);
    return type ? type->GetName() : "";
  }
  // The members of a script type of the proxies' namespace, in order, as
  // "type name".
  std::vector<std::string> Members(const std::string& typeName) {
    std::vector<std::string> members;
    AngelScript::asIScriptEngine* script = engine.GetScriptEngine().GetEngine();
    AngelScript::asITypeInfo* type = script->GetTypeInfoByDecl(("Vx::" + typeName).c_str());
    if (!type) return members;
    for (AngelScript::asUINT i = 0; i < type->GetPropertyCount(); ++i)
      members.push_back(type->GetPropertyDeclaration(i, false));
    return members;
  }

  bool Run(const char* code) {
    std::unique_ptr<Vexlo::AngelScriptEngine::IASScript> script(
        engine.GetScriptEngine().Compile(code, &log, nullptr, 0));
    return script && script->Execute(&log);
  }
  bool Compiles(const char* code) {
    std::unique_ptr<Vexlo::AngelScriptEngine::IASScript> script(
        engine.GetScriptEngine().Compile(code, &log, nullptr, 0));
    return script != nullptr;
  }
  // The value a script's "return" gives as a double; NaN when it failed.
  double Evaluate(const char* code) {
    const int typeId = engine.GetScriptEngine().GetEngine()->GetTypeIdByDecl("double");
    std::unique_ptr<Vexlo::AngelScriptEngine::IASScript> script(
        engine.GetScriptEngine().CompileTyped(code, typeId, &log));
    double result = 0.0;
    if (!script || !script->Execute(&result, typeId, &log)) return std::numeric_limits<double>::quiet_NaN();
    return result;
  }
  bool Raised(const std::string& exception) const {
    return ScriptTest::HasMessage(log, Vexlo::Core::IMessageLog::kError, "Exception: " + exception + ".*");
  }

  SwitchableInvoker invoker;
  Vexlo::CoreUtilities::CMemMessageLog log;
  std::map<std::string, std::shared_ptr<void>> kept;
  Vexlo::AppEngine::CDynamicObjectsDictionary objects;
  // Declared last: it is disconnected before the objects go.
  Vexlo::AppEngineAngelScript::CASAppScriptEngine engine;
};

}  // namespace SkinScriptTest

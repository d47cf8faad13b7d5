/*
 * Checks object groups, the persistent and exposed lists, SCRIPT elements, and the ways one
 * model's objects can appear in another. The group and list tests parse a document and compare
 * sets of ids with what the model's dictionaries hold. Script requests are caught by proxies that
 * pass them to a recorder owned by the test, because the model deletes its engines. The sharing
 * test sets a second model beside the fixture's and fills it first with the shared object itself,
 * then with proxies that forward to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinModelFactoryTestSupport.h"
#include "Vexlo/AppEngine/SkinModelSharing.h"
#include "Vexlo/DataModel/Objects/Action.h"

namespace {

using namespace Vexlo::AppEngine;
using SkinModelFactoryTest::ModelFile;

using WParam = ParamKind::W;

class ModelGroups : public ModelFile {};

TEST_F(ModelGroups, MembersTakeTheirAliasesInOrder) {
  // Aliases are matched by position: a becomes x and b becomes y, while c has none left and keeps
  // its own id. The group may stand before its members in the document.
  ASSERT_TRUE(Parse("<GROUP id=\"g\" name=\"All\" object_ids=\"a;b;c\" object_aliases=\"x;y\" persistent=\"true\"/>"
                    "<PARAM id=\"a\" max=\"9\"/><PARAM id=\"b\" max=\"9\"/><STRING id=\"c\"/>"));
  auto* group = Find<Vexlo::DataModel::IObjectsGroup>("g");
  ASSERT_NE(group, nullptr);
  EXPECT_STREQ(group->GetObjectInfo().GetName(), "All");
  EXPECT_EQ(SkinModelTest::Ids(group->GetMembers()), (std::set<std::string>{"x", "y", "c"}));
  // The alias is only another name: the group refers to the same dynamic object as the model.
  EXPECT_EQ(group->GetMembers().GetObject("x"), model->GetObjectsDictionary().GetObject("a"));
  EXPECT_NE(model->GetPersistentDictionary().GetObject("g"), nullptr);
  // One notification per member change.
  SkinModelTest::EventCounter changes(group->GetValueChangedEvent());
  Find<WParam>("a")->SetValue(1.0);
  Find<WParam>("b")->SetValue(2.0);
  // Setting the value it already has changes nothing, so three calls give two notifications.
  Find<WParam>("b")->SetValue(2.0);
  EXPECT_EQ(changes.count, 2);
  // Disconnecting empties the group, though the group object itself is still there to be asked.
  model->DisconnectObjects();
  EXPECT_EQ(SkinModelTest::Ids(group->GetMembers()).size(), 0u);
}

TEST_F(ModelGroups, EmptyAliasesAndGroupsInsideThemselves) {
  // The list ";y" starts with an empty alias. That fails the parse, yet a still joins under its
  // own id and b becomes y.
  EXPECT_FALSE(Parse("<GROUP id=\"g\" object_ids=\"a;b\" object_aliases=\";y\"/><PARAM id=\"a\"/><PARAM id=\"b\"/>",
                     false));
  EXPECT_TRUE(Logged("Cannot create group with empty alias."));
  EXPECT_EQ(SkinModelTest::Ids(Find<Vexlo::DataModel::IObjectsGroup>("g")->GetMembers()),
            (std::set<std::string>{"a", "y"}));

  log.Clear();
  model->Clear();
  factory.reset();
  // The groups a, b and c form a ring. Only the link that closes it, a into c, is refused with a
  // message; the group self is refused directly.
  EXPECT_FALSE(Parse("<GROUP id=\"self\" object_ids=\"self\"/>"
                     "<GROUP id=\"a\" object_ids=\"b\"/><GROUP id=\"b\" object_ids=\"c\"/><GROUP id=\"c\" object_ids=\"a\"/>",
                     false));
  EXPECT_TRUE(Logged("Cannot add 'self' to group 'self': a group cannot contain itself."));
  EXPECT_TRUE(Logged("Cannot add 'a' to group 'c': a group cannot contain itself."));
  // The refused group still exists in the model and is merely empty.
  EXPECT_EQ(SkinModelTest::Ids(Find<Vexlo::DataModel::IObjectsGroup>("self")->GetMembers()).size(), 0u);
}

TEST_F(ModelGroups, PersistenceLists) {
  // When both attributes are given, param_ids decides what becomes persistent: a is listed and b
  // is not. The second element adds s by object_ids alone.
  ASSERT_TRUE(Parse("<PERSISTENT_PARAMS param_ids=\"a\" object_ids=\"b\"/><EXPOSED_OBJECTS object_ids=\"c;a\"/>"
                    "<PERSISTENT_OBJECTS object_ids=\"s\"/>"
                    "<PARAM id=\"a\"/><PARAM id=\"b\"/><PARAM id=\"c\"/><STRING id=\"s\"/><PARAM id=\"unused\"/>"));
  EXPECT_EQ(SkinModelTest::Ids(model->GetPersistentDictionary()), (std::set<std::string>{"a", "s"}));
  EXPECT_EQ(SkinModelTest::Ids(model->GetExposedDictionary()), (std::set<std::string>{"a", "c"}));
  // Both lists are requested by the pre-pass.
  EXPECT_NE(Find<WParam>("b"), nullptr);
  // No list names it, and it is neither exposed nor persistent itself, so the pre-pass leaves it
  // out.
  EXPECT_EQ(Find<WParam>("unused"), nullptr);
}

// Records what the SCRIPT elements hand it.
class ScriptRecorder : public IAppScriptEngine {
 public:
  void Disconnect() override {}
  bool DeclareModel(const IConstSkinDynamicObjectsDictionary&) override { return true; }
  bool BindModel(const IConstSkinDynamicObjectsDictionary&) override { return true; }
  // A script without preprocessing arrives as a path alone, which the recorder notes without
  // opening the file.
  bool AddScriptFile(const char* path, Vexlo::Core::IMessageLog*) override {
    calls.push_back(std::string("file ") + path);
    return true;
  }
  // A preprocessed script arrives as text under a section name, so the entry shows the outcome of
  // the substitution.
  bool AddScriptSection(const char* name, const char* text, Vexlo::Core::IMessageLog*) override {
    calls.push_back(std::string("section ") + name + " " + text);
    return true;
  }
  bool LoadLibrary(const char*) override { return true; }
  Vexlo::Core::ICommand* CreateCommand(const char*, const char*, const char*, int32_t) override { return nullptr; }
  bool Build(Vexlo::Core::IMessageLog*) override { return true; }
  std::vector<std::string> calls;
};

TEST_F(ModelGroups, ScriptsReachTheEngine) {
  // The model deletes its engines: each forwards to the test's recorder.
  ScriptRecorder recorder;
  struct Forward : IAppScriptEngineFactory {
    explicit Forward(ScriptRecorder& r) : recorder(r) {}
    IAppScriptEngine* CreateScriptEngine() override { return new Proxy(recorder); }
    // Inherits the harmless answers for the other calls and redirects the two script calls. Its
    // own list stays empty; the entries go to the target, which survives the engine's deletion.
    struct Proxy : ScriptRecorder {
      explicit Proxy(ScriptRecorder& r) : target(r) {}
      bool AddScriptFile(const char* path, Vexlo::Core::IMessageLog* log) override {
        return target.AddScriptFile(path, log);
      }
      bool AddScriptSection(const char* name, const char* text, Vexlo::Core::IMessageLog* log) override {
        return target.AddScriptSection(name, text, log);
      }
      ScriptRecorder& target;
    };
    ScriptRecorder& recorder;
  } engines(recorder);
  // The placeholder makes preprocessing visible: with the variable name set to level, the text
  // becomes "int level = 1;". The file main.as is never written, as its path alone is passed on.
  folder.Write("lib.as", "int $name$ = 1;");
  Factory().SetScriptEngineFactory(&engines);
  ASSERT_TRUE(Parse("<VARIABLE id=\"name\" value=\"level\"/>"
                    "<SCRIPT src=\"main.as\" requires=\"a\"/>"
                    "<SCRIPT src=\"lib.as\" preprocess=\"true\"/><SCRIPT src=\"lib.as\" preprocess=\"true\"/>"
                    "<PARAM id=\"a\"/>"));
  const std::string root = folder.Path() + "/";
  // The same file is included twice, so the sections are numbered #1 and #2 to keep their names
  // distinct.
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"file " + root + "main.as",
                                                      "section " + root + "lib.as#1 int level = 1;",
                                                      "section " + root + "lib.as#2 int level = 1;"}));
  // The PARAM does not ask to be exposed; being listed in requires is what exposes it.
  EXPECT_NE(model->GetExposedDictionary().GetObject("a"), nullptr);

  // A preprocessed script that cannot be read fails its element.
  log.Clear();
  model->Clear();
  factory.reset();
  // The engine factory was set on the old model factory, so the new one has to be given it again.
  Factory().SetScriptEngineFactory(&engines);
  // Both elements fail, and both messages are expected: parsing goes on after the unreadable file.
  EXPECT_FALSE(Parse("<SCRIPT src=\"none.as\" preprocess=\"true\"/><SCRIPT/>"));
  EXPECT_TRUE(Logged("Failed to open file '" + root + "none.as'"));
  EXPECT_TRUE(Logged("SCRIPT: missing mandatory src attribute."));

  log.Clear();
  model->Clear();
  factory.reset();
  // The fresh factory gets no engine factory this time, so the SCRIPT element fails even though
  // its src is given.
  EXPECT_FALSE(Parse("<SCRIPT src=\"main.as\"/>"));
  EXPECT_TRUE(Logged("SCRIPT: current engine does not supports scripts."));
}

TEST_F(ModelGroups, ModelsShareTheirObjects) {
  ASSERT_TRUE(Parse("<PARAM id=\"gain\" max=\"4\" exposed=\"true\"/><STRING id=\"path\" default=\"/usr/lib/vst\" "
                    "exposed=\"true\"/><FORMULA_PARAM id=\"twice\" formula=\"gain * 2\" exposed=\"true\"/>",
                    false, " id=\"dsp\""));
  model->AddObject("act", static_cast<Vexlo::DataModel::Objects::IConstActionWrapper*>(
                              new Vexlo::DataModel::Objects::CAction()),
                   nullptr, 1);
  model->AddExposedObject("act", nullptr);
  SkinModelFactoryTest::ManualInvoker skinInvoker;
  CSkinModel skin(&timers, &skinInvoker, &log);

  CSkinModelExposure only;
  only.Add("dsp.gain");
  // The filter lists ids as they appear in the receiving model, prefix included, so path, twice
  // and act stay out.
  ASSERT_TRUE(ShareExposedObjects(skin, *model, &only));
  EXPECT_EQ(SkinModelTest::Ids(skin.GetObjectsDictionary()), (std::set<std::string>{"dsp.gain"}));
  RemoveModelObjects(skin, *model);
  EXPECT_EQ(SkinModelTest::Ids(skin.GetObjectsDictionary()).size(), 1u);
  // The shared entry is still there after RemoveModelObjects, so it is removed by name to free
  // dsp.gain for the proxy below.
  skin.RemoveObject("dsp.gain");

  // Without a filter the exposed objects are offered under the dsp prefix, this time through
  // proxies and not as the objects themselves.
  ASSERT_TRUE(ExposeObjectsThroughProxies(skin, *model, nullptr));
  auto* gain = SkinModelTest::Find<WParam>(skin.GetObjectsDictionary(), "dsp.gain");
  ASSERT_NE(gain, nullptr);
  EXPECT_NE(SkinModelTest::Find<StringKind::W>(skin.GetObjectsDictionary(), "dsp.path"), nullptr);
  // A proxy offers no more than its source: a formula can be read but not written.
  EXPECT_EQ(SkinModelTest::Find<WParam>(skin.GetObjectsDictionary(), "dsp.twice"), nullptr);
  EXPECT_NE(SkinModelTest::Find<ParamKind::R>(skin.GetObjectsDictionary(), "dsp.twice"), nullptr);
  // The action is exposed too, but it gets no proxy, and leaving it out does not fail the call.
  EXPECT_EQ(skin.GetObjectsDictionary().GetObject("dsp.act"), nullptr);
  // Writing to the proxy reaches the original parameter. The value 3 lies below its maximum of 4,
  // so it arrives unchanged.
  gain->SetValue(3.0);
  EXPECT_DOUBLE_EQ(Find<WParam>("gain")->GetValue(), 3.0);

  CAppNamedObjectsMTProxyFactory proxies(model.get(), &skinInvoker);
  // The cast is not checked, so its type must fit the interface id that was asked for. The caller
  // owns the proxy and deletes it.
  auto* path = static_cast<StringKind::R*>(proxies.Create("path", "{30196F3F-B5D5-4571-930A-83D3F0E32D16}"));
  ASSERT_NE(path, nullptr);
  EXPECT_STREQ(path->GetValue(), "/usr/lib/vst");
  delete path;
  auto* writable = static_cast<StringKind::W*>(proxies.Create("path", "{1D41C51D-D802-4836-BFC9-14D33EDE6974}"));
  ASSERT_NE(writable, nullptr);
  delete writable;
  EXPECT_EQ(proxies.Create("gain", "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}"), nullptr);
  EXPECT_EQ(proxies.Create("absent", "{30196F3F-B5D5-4571-930A-83D3F0E32D16}"), nullptr);
  // The interface id that gave a readable string for path gives null for gain, which is a number.
  // Callers must therefore test the result before using it.
  EXPECT_EQ(proxies.Create("gain", "{30196F3F-B5D5-4571-930A-83D3F0E32D16}"), nullptr);
  skin.Clear();
}

}  // namespace

/*
 * Drives a skin model through enabling, pausing, disconnecting, clearing, saving and loading, with
 * fakes that count the calls they receive. The counters live outside the faked engine, so they can
 * still be read once the model has deleted it. The state tests fill three parameters and a string,
 * overwrite them, and then read a stream to see which values return, stay or fall back to
 * defaults. Several tests hand the model objects that live on the test's own stack, and since the
 * model outlives them, they detach it before returning.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "SkinModelTestSupport.h"
#include "Vexlo/AppEngine/AppEngineFactories.h"
#include "Vexlo/AppEngine/AppScriptEngine.h"
#include "Vexlo/AppEngine/ModelState.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/Serialization/MemoryDataObject.h"

namespace {

using namespace Vexlo::AppEngine;
using SkinModelTest::EventCounter;
using Vexlo::DataModel::Objects::CCaptureParam;
using Vexlo::DataModel::Objects::CCaptureString;
using Vexlo::Serialization::CMemDataObject;
using Vexlo::Serialization::IDeSerialize;
using Vexlo::Serialization::IReadDataStream;
using Vexlo::Serialization::ISerialize;
using Vexlo::Serialization::IWriteDataStream;

// Counts what the model does to an animated object.
class FakePausable : public Vexlo::DataModel::IDisconnectAndPause {
 public:
  // One callback serves both directions: true counts as a pause and false as a resume.
  void Pause(bool pause) override { ++(pause ? paused : resumed); }
  void Disconnect() override { ++disconnected; }

  int paused = 0;
  int resumed = 0;
  int disconnected = 0;
};

// Kept apart from the engine so that a deletion can be counted and read after the engine is gone.
struct EngineCounts {
  int created = 0;
  int disconnected = 0;
  int deleted = 0;
};

class FakeEngine : public IAppScriptEngine {
 public:
  // Keeps a reference to the counts, which belong to the factory. The factory must therefore
  // outlive the engines it made, because even the destructor writes to them.
  explicit FakeEngine(EngineCounts& counts) : m_counts(counts) { ++m_counts.created; }
  ~FakeEngine() override { ++m_counts.deleted; }
  void Disconnect() override { ++m_counts.disconnected; }
  bool DeclareModel(const IConstSkinDynamicObjectsDictionary&) override { return true; }
  bool BindModel(const IConstSkinDynamicObjectsDictionary&) override { return true; }
  bool AddScriptFile(const char*, Vexlo::Core::IMessageLog*) override { return true; }
  bool AddScriptSection(const char*, const char*, Vexlo::Core::IMessageLog*) override { return true; }
  bool LoadLibrary(const char*) override { return true; }
  Vexlo::Core::ICommand* CreateCommand(const char*, const char*, const char*, int32_t) override { return nullptr; }
  bool Build(Vexlo::Core::IMessageLog*) override { return true; }

 private:
  EngineCounts& m_counts;
};

class FakeEngineFactory : public IAppScriptEngineFactory {
 public:
  IAppScriptEngine* CreateScriptEngine() override {
    // Counted before the outcome is known, so failed requests show up in asked but not in
    // counts.created.
    ++asked;
    return fails ? nullptr : new FakeEngine(counts);
  }

  EngineCounts counts;
  int asked = 0;
  bool fails = false;
};

// Any writer as a serializable object.
class Writer : public ISerialize {
 public:
  explicit Writer(std::function<bool(IWriteDataStream&)> write) : m_write(std::move(write)) {}
  bool Serialize(IWriteDataStream& stream) const override { return m_write(stream); }

 private:
  // Holds its own copy of the callable, so a lambda written inline stays valid for as long as the
  // Writer does.
  std::function<bool(IWriteDataStream&)> m_write;
};

// A stream, and every stream nested in it, read as carrying only changes.
class IncrementalView : public IReadDataStream {
 public:
  explicit IncrementalView(const IReadDataStream& base) : m_base(base) {}
  bool IsIncremental() const override { return true; }
  bool ReadBool(const char* name, bool& value) const override { return m_base.ReadBool(name, value); }
  bool ReadInt(const char* name, int32_t& value) const override { return m_base.ReadInt(name, value); }
  bool ReadInt64(const char* name, int64_t& value) const override { return m_base.ReadInt64(name, value); }
  bool ReadFloat(const char* name, float& value) const override { return m_base.ReadFloat(name, value); }
  bool ReadDouble(const char* name, double& value) const override { return m_base.ReadDouble(name, value); }
  bool ReadString(const char* name, char*& text) const override { return m_base.ReadString(name, text); }
  bool ReadData(const char* name, void*& data, int& size) const override { return m_base.ReadData(name, data, size); }
  bool ReadData(const char* name, void*& data, size_t& size) const override {
    return m_base.ReadData(name, data, size);
  }
  // The nested stream comes from the base and would answer IsIncremental for itself. The target is
  // therefore handed over inside a wrapper, which puts a new view around the nested stream before
  // passing it on. This repeats at every depth, because the target again reads through a view.
  bool ReadObject(const char* name, IDeSerialize& object) const override {
    struct Viewing : IDeSerialize {
      explicit Viewing(IDeSerialize& target) : target(target) {}
      bool DeSerialize(const IReadDataStream& stream) override { return target.DeSerialize(IncrementalView(stream)); }
      IDeSerialize& target;
    } viewing(object);
    return m_base.ReadObject(name, viewing);
  }
  bool ReadDataInto(const char* name, void* buffer, size_t& size) const override {
    return m_base.ReadDataInto(name, buffer, size);
  }
  const Vexlo::Containers::IConstNamedAttributes* GetContext() const override { return m_base.GetContext(); }

 private:
  // Not a copy: the viewed stream has to outlive the view.
  const IReadDataStream& m_base;
};

// A parameter over 0..1 with the default 0.5.
CCaptureParam* NewParam() {
  auto* param = new CCaptureParam;
  param->GetInfo().SetMaxValue(1.0);
  param->GetInfo().SetDefaultValue(0.5);
  return param;
}

struct SkinModelLifeCycleTest : ::testing::Test {
  // Three persistent parameters a, b, c and a persistent string label.
  void AddPersistentValues() {
    for (const char* id : {"a", "b", "c"}) {
      params.push_back(NewParam());
      // In these tests the last argument is 1 for objects made with new, which no test deletes,
      // and 0 for objects on the stack.
      ASSERT_TRUE(model.AddObject(id, params.back(), nullptr, 1));
      ASSERT_TRUE(model.AddPersistentObject(id, nullptr, true));
    }
    label = new CCaptureString;
    label->GetInfo().SetDefaultValue("default");
    ASSERT_TRUE(model.AddObject("label", label, nullptr, 1));
    ASSERT_TRUE(model.AddPersistentObject("label", nullptr, true));
  }
  // Needs AddPersistentValues to have run: before that, params is empty and label is null. The
  // order a, b, c matches the indices 0, 1, 2.
  void SetValues(double a, double b, double c, const char* text) {
    params[0]->SetValue(a);
    params[1]->SetValue(b);
    params[2]->SetValue(c);
    label->SetValue(text);
  }

  // Declared before the model, which is given its address, so that it is destroyed after the
  // model.
  Vexlo::CoreUtilities::CMemMessageLog log;
  CSkinModel model{nullptr, nullptr, &log};
  std::vector<CCaptureParam*> params;
  CCaptureString* label = nullptr;
};

TEST_F(SkinModelLifeCycleTest, EnableNotifiesOnlyChanges) {
  EventCounter changed(model.GetEnabledChangedEvent());
  EXPECT_FALSE(model.IsEnabled());
  model.Enable(true);
  model.Enable(true);
  // The model starts disabled, so the first call is a change and the second is not.
  EXPECT_EQ(changed.count, 1);
  model.Enable(false);
  EXPECT_EQ(changed.count, 2);
}

TEST_F(SkinModelLifeCycleTest, AnimatedObjectsPauseWhileTheModelIsDisabled) {
  FakePausable early;
  FakePausable late;
  FakePausable watcher;
  model.AddPausableObject(early, 0);
  // Joining a disabled model pauses the object at once; late, which joins while the model is
  // enabled, gets no call at all.
  EXPECT_EQ(early.paused, 1);
  model.Enable(true);
  EXPECT_EQ(early.resumed, 1);
  model.AddPausableObject(late, 0);
  EXPECT_EQ(late.paused, 0);
  model.Enable(false);
  // One pause came from joining and one from disabling, whereas late has seen just the second.
  EXPECT_EQ(early.paused, 2);
  EXPECT_EQ(late.paused, 1);
  model.AddDisconnectObject(watcher, 0);
  model.AddPausableObject(*new FakePausable, 1);

  model.DisconnectObjects();
  // The second call must not reach the objects again, so each count below stays at one.
  model.DisconnectObjects();
  EXPECT_EQ(early.disconnected, 1);
  EXPECT_EQ(late.disconnected, 1);
  EXPECT_EQ(watcher.disconnected, 1);
  model.Enable(true);
  // Still the one resume from before: after disconnecting, enabling the model no longer touches
  // the object.
  EXPECT_EQ(early.resumed, 1);
}

TEST_F(SkinModelLifeCycleTest, LoadingAStateIntoAnEnabledModelPausesAroundIt) {
  AddPersistentValues();
  FakePausable animation;
  model.Enable(true);
  model.AddPausableObject(animation, 0);
  CModelState state;
  model.SaveState(state);
  // Attached after Enable(true), so that it counts nothing but what LoadState does: one change to
  // disabled and one back to enabled.
  EventCounter changed(model.GetEnabledChangedEvent());

  model.LoadState(state, false);

  EXPECT_TRUE(model.IsEnabled());
  EXPECT_EQ(changed.count, 2);
  EXPECT_EQ(animation.paused, 1);
  EXPECT_EQ(animation.resumed, 1);
  // The animation is a local and goes before the model does, so the model is made to let go of it
  // here.
  model.DisconnectObjects();
}

TEST_F(SkinModelLifeCycleTest, TheScriptEngineIsMadeOnFirstUseAndAgainAfterClear) {
  EXPECT_EQ(model.GetScriptEngine(), nullptr);
  FakeEngineFactory factory;
  factory.fails = true;
  // Returns the factory set before, which is null on a new model.
  EXPECT_EQ(model.SetScriptEngineFactory(&factory), nullptr);
  EXPECT_EQ(model.GetScriptEngine(), nullptr);
  EXPECT_EQ(model.GetScriptEngine(), nullptr);
  // A failed creation is not remembered: both calls asked again, and setting the factory asked for
  // nothing.
  EXPECT_EQ(factory.asked, 2);
  factory.fails = false;

  IAppScriptEngine* first = model.GetScriptEngine();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(model.GetScriptEngine(), first);
  EXPECT_EQ(model.GetCreatedScriptEngine(), first);
  model.DisconnectObjects();
  EXPECT_EQ(factory.counts.disconnected, 1);

  model.Clear();
  EXPECT_EQ(factory.counts.deleted, 1);
  // Has to stand before the next GetScriptEngine: this getter reports an existing engine without
  // making one, while the other creates the second engine right away.
  EXPECT_EQ(model.GetCreatedScriptEngine(), nullptr);
  EXPECT_NE(model.GetScriptEngine(), nullptr);
  EXPECT_EQ(factory.counts.created, 2);
  {
    CSkinModel other(nullptr, nullptr, nullptr);
    other.SetScriptEngineFactory(&factory);
    other.GetScriptEngine();
  }
  EXPECT_EQ(factory.counts.deleted, 2);
  // Removes the last engine while the local factory still exists. The model outlives this test
  // body, and an engine deleted later would write to counts that are gone.
  model.Clear();
  EXPECT_EQ(factory.counts.deleted, 3);
}

TEST_F(SkinModelLifeCycleTest, TheScriptBindingRegistersItsFactoryForEveryModel) {
  FakeEngineFactory factory;
  IAppScriptEngineFactory* previous = SetAppScriptEngineFactory(&factory);
  EXPECT_EQ(GetAppScriptEngineFactory(), &factory);
  // Setting returns the factory that was there before, so this line both checks the exchange and
  // puts the old one back. Left in place, the local would be a dangling pointer for later tests.
  EXPECT_EQ(SetAppScriptEngineFactory(previous), &factory);
  EXPECT_EQ(GetAppScriptEngineFactory(), previous);
}

TEST_F(SkinModelLifeCycleTest, AStoredStateRestoresThePersistentValues) {
  // Stored objects are re-created through the registrations.
  ASSERT_TRUE(AreAppEngineFactoriesRegistered());
  AddPersistentValues();
  SetValues(0.1, 0.2, 0.3, "stored");
  CMemDataObject stream;
  ASSERT_TRUE(model.Serialize(stream));
  // Overwrites everything after saving, so that the values checked below can have come from the
  // stream alone.
  SetValues(0.9, 0.9, 0.9, "changed");

  ASSERT_TRUE(model.DeSerialize(stream));

  EXPECT_EQ(params[0]->GetValue(), 0.1);
  EXPECT_EQ(params[1]->GetValue(), 0.2);
  EXPECT_EQ(params[2]->GetValue(), 0.3);
  EXPECT_STREQ(label->GetValue(), "stored");
  EXPECT_EQ(log.GetCount(), 0u);
}

TEST_F(SkinModelLifeCycleTest, AnIncrementalReadKeepsWhatTheStreamLacks) {
  AddPersistentValues();
  SetValues(0.1, 0.2, 0.3, "kept");
  // Only a's value changed: no counts, no names, no strings.
  CMemDataObject stream;
  // Nested as state, params, p0, value. With no name in the entry, p0 can be matched by position
  // alone, and a was added first.
  stream.WriteObject("state", Writer([](IWriteDataStream& state) {
                       return state.WriteObject("params", Writer([](IWriteDataStream& list) {
                                                  return list.WriteObject("p0", Writer([](IWriteDataStream& entry) {
                                                                            return entry.WriteDouble("value", 0.75);
                                                                          }));
                                                }));
                     }));

  EXPECT_TRUE(model.DeSerialize(IncrementalView(stream)));

  // Just a moves, to 0.75. The same gaps in a full read would count as missing data, as the next
  // test shows, but here the others keep 0.2, 0.3 and "kept".
  EXPECT_EQ(params[0]->GetValue(), 0.75);
  EXPECT_EQ(params[1]->GetValue(), 0.2);
  EXPECT_EQ(params[2]->GetValue(), 0.3);
  EXPECT_STREQ(label->GetValue(), "kept");
}

TEST_F(SkinModelLifeCycleTest, AFailedFullReadKeepsWhatItRead) {
  AddPersistentValues();
  SetValues(0.1, 0.2, 0.3, "changed");
  // b's entry lacks its value: reading stops there.
  auto entry = [](const char* name, bool withValue, double value) {
    // Captures by copy because the returned Writer runs after the parameters of entry have gone.
    // Leaving out the value still reports success, so the incomplete entry is written like the
    // others.
    return Writer([=](IWriteDataStream& stream) {
      stream.WriteString("name", name);
      return !withValue || stream.WriteDouble("value", value);
    });
  };
  CMemDataObject stream;
  stream.WriteObject("state", Writer([&](IWriteDataStream& state) {
                       state.WriteInt("version", 4);
                       return state.WriteObject("params", Writer([&](IWriteDataStream& list) {
                                                  list.WriteInt("pCount", 3);
                                                  list.WriteObject("p0", entry("a", true, 0.75));
                                                  list.WriteObject("p1", entry("b", false, 0.0));
                                                  return list.WriteObject("p2", entry("c", true, 0.25));
                                                }));
                     }));

  EXPECT_FALSE(model.DeSerialize(stream));

  EXPECT_EQ(params[0]->GetValue(), 0.75);
  // Neither the old 0.2 nor 0.3 survives: b has no value to read, and c is not reached although
  // the stream holds 0.25 for it. Both end at their default of 0.5, and so does the label at its
  // own, while a keeps the 0.75 read before the failure.
  EXPECT_EQ(params[1]->GetValue(), 0.5);
  EXPECT_EQ(params[2]->GetValue(), 0.5);
  EXPECT_STREQ(label->GetValue(), "default");

  // Without any state, every persistent value returns to its default.
  SetValues(0.1, 0.2, 0.3, "changed");
  // Values are changed again first, since a label already at its default would prove nothing. The
  // call reports failure, yet it still resets the values.
  EXPECT_FALSE(model.DeSerialize(CMemDataObject()));
  EXPECT_EQ(params[0]->GetValue(), 0.5);
  EXPECT_STREQ(label->GetValue(), "default");
}

}  // namespace

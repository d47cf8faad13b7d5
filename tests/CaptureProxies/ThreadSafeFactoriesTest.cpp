/*
 * Tests the factories that pass curves, texts and custom properties between an audio thread and
 * the other threads. Output factories refer to an object their owner changes in place, and readers
 * take copies of it. Input factories hold reference-counted items: a write retires the current
 * item, a reader picks up the new one, and Purge frees retired items once nobody else holds them.
 * The destruction log is shared by the whole program, so tests compare counts before and after a
 * step and clear the watched thread when done.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

#include "TestSupport/AllocationCounter.h"
#include "CaptureProxies/FactoryTestValues.h"
#include "Vexlo/Audio/Plugin/MTCaptureObjectFactories.h"
#include "Vexlo/Math/Constants.h"

namespace Plugin = Vexlo::Audio::Plugin;
namespace Objects = Vexlo::DataModel::Objects;
using Vexlo::Math::IBinaryFunction;
using Vexlo::Math::IFunction;
using Objects::IDynamicPropertyValue;

// Every template compiles for every kind.
template class Plugin::TConstMTCaptureObjectFactories<const IFunction&, Objects::IConstCurveInfo, Objects::CCurveInfo>;
// An explicit instantiation compiles the members of the class template, even those no test calls.
// It has to stand outside the unnamed namespace below, since it must appear in a namespace that
// encloses the template.
template class Plugin::TConstMTCaptureObjectFactories<const IBinaryFunction&, Objects::IConstSurfaceInfo,
                                                      Objects::CSurfaceInfo>;
template class Plugin::TConstMTCaptureObjectFactories<const char*, Objects::IConstStringInfo, Objects::CStringInfo>;
template class Plugin::TConstMTCaptureObjectFactories<const IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo,
                                                      Objects::CCustomPropertyInfo>;
template class Plugin::TMTRefCountCaptureObjectFactories<const IFunction&, Objects::IConstCurveInfo,
                                                         Objects::CCurveInfo>;
template class Plugin::TMTRefCountCaptureObjectFactories<const IBinaryFunction&, Objects::IConstSurfaceInfo,
                                                         Objects::CSurfaceInfo>;
template class Plugin::TMTRefCountCaptureObjectFactories<const char*, Objects::IConstStringInfo,
                                                         Objects::CStringInfo>;
template class Plugin::TMTRefCountCaptureObjectFactories<const IDynamicPropertyValue&,
                                                         Objects::IConstCustomPropertyInfo,
                                                         Objects::CCustomPropertyInfo>;

namespace {

using CurveOutputs = Plugin::TConstMTCaptureObjectFactories<const IFunction&, Objects::IConstCurveInfo,
                                                            Objects::CCurveInfo>;
using StringOutputs = Plugin::TConstMTCaptureObjectFactories<const char*, Objects::IConstStringInfo,
                                                             Objects::CStringInfo>;
using CurveInputs = Plugin::TMTRefCountCaptureObjectFactories<const IFunction&, Objects::IConstCurveInfo,
                                                              Objects::CCurveInfo>;
using StringInputs = Plugin::TMTRefCountCaptureObjectFactories<const char*, Objects::IConstStringInfo,
                                                               Objects::CStringInfo>;
using PropertyInputs =
    Plugin::TMTRefCountCaptureObjectFactories<const IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo,
                                              Objects::CCustomPropertyInfo>;

// Borrowed descriptions or objects, shown as the constant vector the
// collections are built from.
template <class I>
class Refs : public Vexlo::Containers::IConstVector<I> {
 public:
  using Object = std::remove_cvref_t<I>;
  // Stores pointers, so the listed objects must outlive this vector. For an item type such as
  // const IFunction& the reference and const are stripped first, because a pointer to a reference
  // cannot be formed.
  Refs(std::initializer_list<const Object*> items) : m_items(items) {}
  int GetCount() const override { return static_cast<int>(m_items.size()); }
  // The index is not checked; callers stay within 0 and GetCount() - 1.
  const Object& GetItem(int index) const override { return *m_items[index]; }

 private:
  std::vector<const Object*> m_items;
};

class Texts : public Vexlo::Containers::IConstVector<const char*> {
 public:
  // Keeps the pointers without copying the characters. A null text is a valid entry and still
  // counts as an item.
  Texts(std::initializer_list<const char*> texts) : m_texts(texts) {}
  int GetCount() const override { return static_cast<int>(m_texts.size()); }
  const char* const& GetItem(int index) const override { return m_texts[index]; }

 private:
  std::vector<const char*> m_texts;
};

struct Counter {
  void Count() { count.fetch_add(1); }
  std::atomic<int> count{0};
  // Bound to this very object. The atomic beside it makes Counter non-copyable, so the command
  // cannot end up pointing at another instance.
  Vexlo::Core::TCommand<Counter> command{this, &Counter::Count};
};

Objects::CCustomPropertyInfo PropertyInfo(int defaultContent) {
  Objects::CCustomPropertyInfo info;
  info.SetName("table");
  // The temporary dies at the end of this statement and is recorded in the destruction log, so
  // tests that count destructions call this before they take their starting number.
  info.SetDefaultValue(FactoryTest::Property(defaultContent));
  return info;
}

// One thread that runs the jobs given to it, so that a test can act twice
// on the same thread with other threads acting in between.
class Worker {
 public:
  Worker() : m_thread([this] { Loop(); }) {}
  ~Worker() {
    // The empty job makes Loop return after it has reported completion; the join then waits for
    // the thread itself to finish.
    Run(nullptr);
    m_thread.join();
  }
  // Runs job on the worker and waits for it; null ends the worker.
  void Run(std::function<void()> job) {
    // Lives on the caller's stack and is reached through m_done, which works because Run does not
    // return until the worker has fulfilled it. There is a single job slot, so one caller at a
    // time may use Run.
    std::promise<void> done;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_job = std::move(job);
      m_done = &done;
      m_pending = true;
    }
    m_wake.notify_one();
    done.get_future().wait();
  }
  std::thread::id Id() const { return m_thread.get_id(); }

 private:
  void Loop() {
    for (;;) {
      std::unique_lock<std::mutex> lock(m_mutex);
      // The flag, not the wake-up, decides: it covers spurious wake-ups and a job that was stored
      // before the worker began to wait.
      m_wake.wait(lock, [this] { return m_pending; });
      m_pending = false;
      std::function<void()> job = std::move(m_job);
      // Job and promise are moved to locals under the lock, since the next Run may overwrite the
      // members as soon as this promise is fulfilled.
      std::promise<void>* done = m_done;
      lock.unlock();
      if (job)
        job();
      // Fulfilled after the job, so whatever the job did is visible to the caller when Run
      // returns. The empty job gets here too, otherwise the destructor would wait forever.
      done->set_value();
      if (!job)
        return;
    }
  }
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::function<void()> m_job;
  std::promise<void>* m_done = nullptr;
  bool m_pending = false;
  // Declared last because the thread starts in the constructor and at once uses the mutex, the
  // condition and the flag, which must already be initialised.
  std::thread m_thread;
};

TEST(ThreadSafeFactoriesTest, OutputCollectionFollowsTheFilterObjects) {
  Objects::CCurveInfo gainInfo("gain"), shapeInfo("shape");
  FactoryTest::Curve gain(0.5), shape(0.25);
  Vexlo::System::CCriticalSection outputLock;
  CurveOutputs outputs(Refs<Objects::IConstCurveInfo>{&gainInfo, &shapeInfo},
                       Refs<const IFunction&>{&gain, &shape}, &outputLock);

  ASSERT_EQ(2, outputs.GetCount());
  EXPECT_STREQ("shape", outputs.GetItem(1).GetInfo().GetName());
  // The collection keeps its own copy of each description, unlike the curves, which it refers to.
  EXPECT_NE(&shapeInfo, &outputs.GetItem(1).GetInfo());
  EXPECT_TRUE(outputs.GetFactory(0).IsChanged());
  EXPECT_FALSE(outputs.GetItem(0).IsCaptured());

  // The filter changes its object in place; readers see it at their next copy.
  gain.Set(0.75);
  // CreateValue hands over a new object that the caller must delete, here through the unique_ptr.
  std::unique_ptr<IFunction> copy(outputs.GetItem(0).CreateValue());
  EXPECT_NE(&gain, copy.get());
  EXPECT_DOUBLE_EQ(0.75, copy->GetValue(0.0));

  // A write gives the factory a copy of its own until the owner re-points it.
  auto& factory = outputs.GetFactory(0);
  // The flag is raised from the start, so it is lowered first; otherwise the check after the write
  // would prove nothing.
  factory.ResetChanged();
  Counter changed;
  factory.GetValueChangedEvent().AddListener(changed.command);
  factory.SetValue(FactoryTest::Curve(0.1));
  EXPECT_TRUE(factory.IsChanged());
  EXPECT_EQ(1, changed.count);
  // The factory now holds its own 0.1, so this change to the filter's curve does not show until
  // SetValueReference points back to it and the copy reads 0.9.
  gain.Set(0.9);
  copy.reset(factory.CreateValue());
  EXPECT_DOUBLE_EQ(0.1, copy->GetValue(0.0));
  factory.SetValueReference(gain);
  copy.reset(factory.CreateValue());
  EXPECT_DOUBLE_EQ(0.9, copy->GetValue(0.0));
  EXPECT_EQ(1, changed.count);  // re-pointing fires nothing itself
}

TEST(ThreadSafeFactoriesTest, OutputTextsCopyNullAsNull) {
  Objects::CStringInfo info("status");
  const char* filterText = nullptr;
  StringOutputs outputs(Refs<Objects::IConstStringInfo>{&info}, Texts{filterText}, nullptr);
  // An output passes null on as null. An input factory differs: it reads back an empty text after
  // a null write.
  EXPECT_EQ(nullptr, outputs.GetItem(0).CreateValue());

  const char running[] = "running";
  outputs.GetFactory(0).SetValueReference(running);
  std::unique_ptr<char[]> copy(outputs.GetItem(0).CreateValue());
  EXPECT_STREQ("running", copy.get());
  // Same characters at another address: the reader gets an array of its own, not the filter's.
  EXPECT_NE(running, copy.get());
}

// The rules by which each kind decides that a write changed its value: an
// event and a raised changed flag, or neither.
TEST(ThreadSafeFactoriesTest, ChangeRulesPerKind) {
  // Built anew for each rule, so no write affects the next one. The descriptions and output values
  // come before the collections because members are initialised in order and the collections are
  // built from them.
  struct Env {
    Objects::CCustomPropertyInfo propertyInfo = PropertyInfo(7);
    Objects::CStringInfo stringInfo{"name", nullptr, "init"};
    Objects::CCurveInfo curveInfo{"curve"};
    FactoryTest::Curve outputCurve{0.5};
    const char* outputText = "out";
    PropertyInputs properties{Refs<Objects::IConstCustomPropertyInfo>{&propertyInfo}, nullptr};
    StringInputs strings{Refs<Objects::IConstStringInfo>{&stringInfo}, nullptr};
    CurveInputs curves{Refs<Objects::IConstCurveInfo>{&curveInfo}, nullptr};
    StringOutputs stringOutputs{Refs<Objects::IConstStringInfo>{&stringInfo}, Texts{outputText}, nullptr};
    CurveOutputs curveOutputs{Refs<Objects::IConstCurveInfo>{&curveInfo},
                              Refs<const IFunction&>{&outputCurve}, nullptr};
  };
  // The factories have different types, so each rule reaches its factory through std::function and
  // one loop can run them all.
  struct Rule {
    const char* name;
    std::function<Vexlo::Core::IEventProvider&(Env&)> event;
    std::function<bool(Env&)> isChanged;
    std::function<void(Env&)> reset;
    std::function<void(Env&)> write;
    bool changes;
  };
  // The return type auto& matters: plain auto would try to return the factory by value instead of
  // the one inside the Env.
  auto property = [](Env& e) -> auto& { return e.properties.GetFactory(0); };
  auto string = [](Env& e) -> auto& { return e.strings.GetFactory(0); };
  auto curve = [](Env& e) -> auto& { return e.curves.GetFactory(0); };
  auto stringOutput = [](Env& e) -> auto& { return e.stringOutputs.GetFactory(0); };
  auto curveOutput = [](Env& e) -> auto& { return e.curveOutputs.GetFactory(0); };
// Expands to three lambdas separated by commas, which fill event, isChanged and reset of a Rule in
// that order.
#define VIEW(f)                                                                   \
  [=](Env& e) -> Vexlo::Core::IEventProvider& { return f(e).GetValueChangedEvent(); }, \
      [=](Env& e) { return f(e).IsChanged(); }, [=](Env& e) { f(e).ResetChanged(); }
  // Custom properties and texts are compared by content: 7 over 7 or "init" over "init" is no
  // change, 8 over 7 is. Input curves are compared by identity, so an equal curve in another
  // object counts as a change and the held one does not. The plain output factories compare
  // nothing and report even the same value.
  const Rule rules[] = {
      {"equal custom property", VIEW(property), [=](Env& e) { property(e).SetValue(FactoryTest::Property(7)); },
       false},
      {"other custom property", VIEW(property), [=](Env& e) { property(e).SetValue(FactoryTest::Property(8)); },
       true},
      {"equal custom property adopted", VIEW(property),
       [=](Env& e) { property(e).AdoptValue(*new FactoryTest::Property(7)); }, false},
      {"equal text", VIEW(string), [=](Env& e) { string(e).SetValue("init"); }, false},
      {"null text over a text", VIEW(string), [=](Env& e) { string(e).SetValue(nullptr); }, true},
      {"other text adopted", VIEW(string),
       [=](Env& e) { string(e).AdoptValue(Vexlo::Core::TValueKind<const char*>::MakeCopy("x")); }, true},
      {"curve of equal content", VIEW(curve),
       [=](Env& e) { curve(e).SetValue(FactoryTest::Curve(curve(e).GetCurrentItem()->Get().GetValue(0))); }, true},
      {"the very curve held", VIEW(curve), [=](Env& e) { curve(e).SetValue(curve(e).GetCurrentItem()->Get()); },
       false},
      {"plain factory, equal text", VIEW(stringOutput), [=](Env& e) { stringOutput(e).SetValue("out"); }, true},
      {"plain factory, any curve", VIEW(curveOutput),
       [=](Env& e) { curveOutput(e).SetValue(e.outputCurve); }, true},
  };
#undef VIEW
  for (const Rule& rule : rules) {
    SCOPED_TRACE(rule.name);
    Env env;
    // Every factory starts with its flag raised: its first value is unread.
    EXPECT_TRUE(rule.isChanged(env));
    // Lowers the initial flag so that a raised one afterwards can come from the write alone.
    rule.reset(env);
    Counter changed;
    rule.event(env).AddListener(changed.command);
    rule.write(env);
    // Event and flag must agree: a flag without an event, or the reverse, fails one of these two
    // checks.
    EXPECT_EQ(rule.changes ? 1 : 0, changed.count);
    EXPECT_EQ(rule.changes, rule.isChanged(env));
    // The counter is destroyed before env, being declared later, so its command is taken off the
    // event first.
    rule.event(env).RemoveListenerAll(&changed.command);
  }
}

TEST(ThreadSafeFactoriesTest, NullTextReadsBackEmptyAndInputsStartAtTheirDefault) {
  Objects::CStringInfo stringInfo("name", nullptr, "init");
  const Objects::CCustomPropertyInfo propertyInfo = PropertyInfo(7);
  StringInputs strings(Refs<Objects::IConstStringInfo>{&stringInfo}, nullptr);
  PropertyInputs properties(Refs<Objects::IConstCustomPropertyInfo>{&propertyInfo}, nullptr);

  std::unique_ptr<char[]> text(strings.GetItem(0).CreateValue());
  EXPECT_STREQ("init", text.get());
  std::unique_ptr<IDynamicPropertyValue> value(properties.GetItem(0).CreateValue());
  // The cast holds because the copy stems from Property::Clone, which creates a Property.
  EXPECT_EQ(7, static_cast<FactoryTest::Property&>(*value).Content());
  EXPECT_STREQ("table", properties.GetItem(0).GetInfo().GetName());

  strings.GetFactory(0).SetValue(nullptr);
  std::unique_ptr<char[]> first(strings.GetItem(0).CreateValue());
  std::unique_ptr<char[]> second(strings.GetItem(0).CreateValue());
  ASSERT_NE(nullptr, first);
  EXPECT_STREQ("", first.get());
  // Even an empty text is a fresh array for each call, so every caller can delete its own.
  EXPECT_NE(first.get(), second.get());
}

// The reader's pick-up at a block start: a reference to the current item.
template <class Factory>
void PickUp(Factory& factory, typename Factory::Item*& held) {
  // Unchanged means the item already held is still the current one. A new factory has its flag
  // raised, so the first pick-up from it sets held.
  if (!factory.IsChanged())
    return;
  auto* item = factory.GetCurrentItem();
  // The new item is referenced before the old one is released, so the count cannot reach zero in
  // between if both are the same. With a concurrent writer the caller must hold the factory's
  // lock, or the item could be retired and freed before this line.
  item->AddRef();
  if (held != nullptr)
    held->Release();
  held = item;
  // Lowered last, when the current item has been taken; under the lock no write can slip in
  // between and be lost.
  factory.ResetChanged();
}

TEST(ThreadSafeFactoriesTest, RetiredValueDiesAtTheFirstSweepAfterRelease) {
  const Objects::CCustomPropertyInfo info = PropertyInfo(0);
  PropertyInputs inputs(Refs<Objects::IConstCustomPropertyInfo>{&info}, nullptr);
  auto& factory = inputs.GetFactory(0);
  PropertyInputs::Factory::Item* held = nullptr;
  factory.SetValue(FactoryTest::Property(1));
  PickUp(factory, held);
  // Named objects that outlive the checks: as temporaries they would add their own destructions to
  // the count. For the same reason the starting total is taken after they exist.
  const FactoryTest::Property two(2), three(3);
  const int before = FactoryTest::Log().total;

  factory.SetValue(two);    // retires the held item
  factory.SetValue(three);  // retires one nobody took
  // Value 1 is held by the reader and survives its retirement. Value 2 was replaced before any
  // pick-up, so the write of 3 frees it at once: one destruction.
  EXPECT_EQ(before + 1, FactoryTest::Log().total);  // only the untaken one goes
  factory.Purge();
  // One reference belongs to the reader and one to the factory, which keeps retired items until a
  // sweep finds them released.
  EXPECT_EQ(2, held->GetRefCount());
  EXPECT_EQ(1, static_cast<const FactoryTest::Property&>(held->Get()).Content());

  PickUp(factory, held);  // lets the retired item go, without freeing it
  // The reader's Release drops the count from 2 to 1, so nothing is destroyed on the reader's
  // thread. The Purge that follows gives up the last reference and brings the total to before + 2.
  EXPECT_EQ(before + 1, FactoryTest::Log().total);
  factory.Purge();
  EXPECT_EQ(before + 2, FactoryTest::Log().total);

  // Destroying the factory leaves the item the reader holds alive.
  {
    PropertyInputs doomed(Refs<Objects::IConstCustomPropertyInfo>{&info}, nullptr);
    held->Release();
    held = nullptr;
    PickUp(doomed.GetFactory(0), held);
  }
  // The factory gave up its reference when it was destroyed, leaving the reader's. The item still
  // reads as the default 0, and the Release below is the one that frees it.
  EXPECT_EQ(1, held->GetRefCount());
  EXPECT_EQ(0, static_cast<const FactoryTest::Property&>(held->Get()).Content());
  held->Release();
}

TEST(ThreadSafeFactoriesTest, BoundPurgeThreadIsTheOnlyOneThatFrees) {
  const Objects::CCustomPropertyInfo info = PropertyInfo(0);
  PropertyInputs inputs(Refs<Objects::IConstCustomPropertyInfo>{&info}, nullptr);
  auto& factory = inputs.GetFactory(0);
  Worker purger;
  // Binds the purge to the worker and sweeps once there, before the counts are taken.
  purger.Run([&] {
    factory.BindPurgeThread();
    factory.Purge();
  });
  FactoryTest::Log().watched = purger.Id();
  const int total = FactoryTest::Log().total;
  const int onPurger = FactoryTest::Log().onWatched;

  factory.SetValue(FactoryTest::Property(1));
  factory.SetValue(FactoryTest::Property(2));
  factory.AdoptValue(*new FactoryTest::Property(2));  // equal: retired at once
  // Called from a thread other than the bound one, this sweep must free nothing.
  factory.Purge();
  // The callers' temporaries are theirs; nothing of the factory's went here.
  EXPECT_EQ(total + 2, FactoryTest::Log().total);

  purger.Run([&] { factory.Purge(); });
  // The three are the default 0, replaced by 1; the 1, replaced by 2; and the adopted 2, dropped
  // as equal to the current value. The current 2 stays alive.
  EXPECT_EQ(total + 2 + 3, FactoryTest::Log().total);
  EXPECT_EQ(onPurger + 3, FactoryTest::Log().onWatched);
  // A default id matches no running thread, so later tests do not add to this count by accident.
  FactoryTest::Log().watched = std::thread::id();
}

TEST(ThreadSafeFactoriesTest, CaptureGesturesFireOncePerChangeOfState) {
  const Objects::CCustomPropertyInfo info = PropertyInfo(0);
  PropertyInputs inputs(Refs<Objects::IConstCustomPropertyInfo>{&info}, nullptr);
  auto& factory = inputs.GetFactory(0);
  factory.ResetChanged();
  Counter begin, end, changed;
  factory.GetCaptureBeginEvent().AddListener(begin.command);
  factory.GetCaptureEndEvent().AddListener(end.command);
  factory.GetValueChangedEvent().AddListener(changed.command);

  // An end without a begin must be ignored: it fires nothing and does not upset the gesture that
  // follows.
  factory.EndCapture();
  factory.BeginCapture();
  factory.BeginCapture();
  EXPECT_TRUE(factory.IsCaptured());
  factory.EndCapture();
  factory.EndCapture();

  EXPECT_EQ(1, begin.count);
  EXPECT_EQ(1, end.count);
  EXPECT_EQ(0, changed.count);
  // Gestures do not touch the value, so they must not raise the flag that tells a reader to pick
  // up a new item.
  EXPECT_FALSE(factory.IsChanged());
}

// A curve whose copy blocks until released: a reader stuck in the middle
// of CreateValue.
class SlowCurve : public FactoryTest::Curve {
 public:
  SlowCurve(std::atomic<bool>& copying, std::atomic<bool>& release) : m_copying(copying), m_release(release) {}
  IFunction* Clone() const override {
    // Tells the test that the copy is under way; the loop then keeps the reader inside CreateValue
    // until release is set.
    m_copying = true;
    while (!m_release)
      std::this_thread::yield();
    // Returns a plain Curve, so a copy does not block when it is copied in turn.
    return new FactoryTest::Curve(GetValue(0));
  }

 private:
  std::atomic<bool>& m_copying;
  std::atomic<bool>& m_release;
};

TEST(ThreadSafeFactoriesTest, AudioThreadNeverWaitsBehindACopy) {
  Objects::CCurveInfo info("curve");
  std::atomic<bool> copying{false}, release{false};
  SlowCurve slow(copying, release);
  Vexlo::System::CCriticalSection inputLock, outputLock;
  CurveOutputs outputs(Refs<Objects::IConstCurveInfo>{&info}, Refs<const IFunction&>{&slow}, &outputLock);
  CurveInputs inputs(Refs<Objects::IConstCurveInfo>{&info}, &inputLock);
  // Adopted rather than set, so that the factory holds the slow curve itself. A clone would block
  // right here and would be a plain Curve that no longer holds a reader up.
  inputs.GetFactory(0).AdoptValue(*new SlowCurve(copying, release));

  // The same check runs twice, first with a reader stuck copying an output, then with one stuck
  // copying an input.
  for (auto read : std::vector<std::function<void()>>{
           [&] { delete outputs.GetItem(0).CreateValue(); },
           [&] { delete inputs.GetItem(0).CreateValue(); }}) {
    copying = false;
    release = false;
    std::thread reader(read);
    // Goes on once the reader is inside Clone, so that the steps below run in the middle of a copy
    // and not before it.
    while (!copying)
      std::this_thread::yield();
    // After a block: lowering an output flag takes no lock.
    outputs.GetFactory(0).ResetChanged();
    // At a block start: the input lock is free while the input is copied.
    const bool taken = inputLock.TryLock();
    // TryLock turns a held lock into a failed check. A blocking lock would hang, as the reader
    // waits for the release that comes after this.
    if (taken)
      inputLock.Unlock();
    // The reader is let go and joined before the result is checked, so a failure leaves no thread
    // spinning.
    release = true;
    reader.join();
    EXPECT_TRUE(taken);
  }
}

// The audio thread's share against a writer and a reader of the user
// interface: per block it picks up changed inputs and re-points its output;
// it must neither allocate nor free anything.
TEST(ThreadSafeFactoriesTest, AudioThreadStressAllocatesAndFreesNothing) {
  const Objects::CCustomPropertyInfo propertyInfo = PropertyInfo(0);
  Objects::CCurveInfo curveInfo("meter");
  FactoryTest::Curve meter(0.0);
  Vexlo::System::CCriticalSection inputLock, outputLock;
  PropertyInputs inputs(Refs<Objects::IConstCustomPropertyInfo>{&propertyInfo}, &inputLock);
  CurveOutputs outputs(Refs<Objects::IConstCurveInfo>{&curveInfo}, Refs<const IFunction&>{&meter}, &outputLock);
  Counter outputChanged;
  outputs.GetItem(0).GetValueChangedEvent().AddListener(outputChanged.command);

  // Compared at the end to show that no value was destroyed on the audio thread.
  const int destroyedBefore = FactoryTest::Log().onWatched;
  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0};
  // Start at -1 so that the zeros expected below must have been written by the audio thread.
  std::atomic<long> allocations{-1}, frees{-1};
  PropertyInputs::Factory::Item* held = nullptr;
  std::thread audio([&] {
    // Covers the audio loop alone; the writer allocates all the while.
    AllocationCounter counter;
    counter.Begin();
    int seen = 0;
    while (!stop) {
      {
        // Held for the whole pick-up, so the writer cannot retire the item between reading it and
        // adding a reference. Only a few pointer and counter steps happen under it.
        Vexlo::Core::CAutoLock lock(inputLock);
        PickUp(inputs.GetFactory(0), held);
      }
      // Read without the lock: the reference taken above keeps the item alive whatever the writer
      // does. The first pass has already set held, since the flag starts raised.
      seen += static_cast<const FactoryTest::Property&>(held->Get()).Content() & 1;
      auto& output = outputs.GetFactory(0);
      {
        // The meter is changed in place while the writer copies it through the same factory, so
        // the change and the re-pointing share the lock given to the outputs.
        Vexlo::Core::CAutoLock lock(outputLock);
        meter.Set(meter.GetValue(0) + 1.0);
        output.SetValueReference(meter);
      }
      if (output.IsChanged()) {
        // Lowered before notifying, so a change that arrives during the notification raises the
        // flag again and is seen in the next block. Re-pointing fires no event itself, hence the
        // explicit call, made outside the lock.
        output.ResetChanged();
        output.NotifyValueChanged();
      }
      ++blocks;
    }
    counter.End();
    allocations = counter.Allocations();
    frees = counter.Deallocations();
    (void)seen;
  });
  // From here on the log counts separately the values destroyed on the audio thread.
  FactoryTest::Log().watched = audio.get_id();
  std::thread writer([&] {
    for (int i = 1; !stop; ++i) {
      inputs.GetFactory(0).SetValue(FactoryTest::Property(i));
      // A write to an output gives it a copy of its own, which the audio
      // thread's next re-pointing must leave for a writer to free.
      if (i % 16 == 0)
        outputs.GetFactory(0).SetValue(FactoryTest::Curve(i));
      // The copies are created and deleted on the writer's thread, so neither counts against the
      // audio thread.
      delete outputs.GetItem(0).CreateValue();
      delete inputs.GetItem(0).CreateValue();
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  stop = true;
  audio.join();
  writer.join();

  // Guards the zeros below: they would mean nothing if the audio loop had not run a single block.
  EXPECT_GT(blocks, 0);
  EXPECT_EQ(0, allocations);
  EXPECT_EQ(0, frees);
  EXPECT_EQ(destroyedBefore, FactoryTest::Log().onWatched);
  EXPECT_GT(outputChanged.count, 0);
  FactoryTest::Log().watched = std::thread::id();
  // Gives up the reader's last reference after both threads have ended. An item outlives its
  // factory while it is held, so without this it would leak.
  held->Release();
}

}  // namespace

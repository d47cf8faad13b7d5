/*
 * Runs command objects through listener lists and checks which of them run, in what order and how
 * often. Most tests give lettered commands to a provider, call Notify and compare the shared log
 * with the expected letters; some change the list, nest a second Notify or destroy a listener from
 * inside a running command. The later tests pass an argument along, share a provider between
 * threads, join two sources, and check that value, enable and capture objects raise their events
 * only when their state really changes. Providers hold the address of a listener, so a command has
 * to stay alive for as long as it may still be notified.
 */
#include "Vexlo/Core/EventProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Vexlo/Core/ArgEventProvider.h"
#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/Enable.h"
#include "Vexlo/Core/Value.h"
#include "Vexlo/CoreUtilities/CallbackHelper.h"
#include "Vexlo/CoreUtilities/EventProviderMux.h"
#include "Vexlo/System/MTEventProvider.h"

using namespace Vexlo::Core;
using Vexlo::CoreUtilities::CCallbackHelper;
using Vexlo::CoreUtilities::CEventProviderMux;
using Vexlo::System::CMTEventProvider;

namespace {

class FnCommand : public ICommand {
public:
  // Without a function the command does nothing when executed. The fixture's array, the filler
  // commands and the bare heap commands depend on this default.
  explicit FnCommand(std::function<void()> fn = {}) : m_fn(std::move(fn)) {}
  void Execute() override {
    if (m_fn)
      m_fn();
  }
  // Public because Listener gives the commands in the fixture's array their body only after
  // construction.
  std::function<void()> m_fn;
};

// Listeners named by a letter that append it to a shared log when they run;
// each can be given an extra action to take while running.
class EventProviderFixture : public ::testing::Test {
protected:
  // Returns the address of the array slot for the letter, so the same letter gives the same
  // listener, and a second call for it replaces its action. Letters run from a to h; at() throws
  // for others, as i would be index 8 of 8.
  FnCommand* Listener(char name, std::function<void()> action = {}) {
    auto& command = m_commands.at(name - 'a');
    // The action is copied into the closure because the parameter ends with this call. What the
    // action itself captures by reference must outlive the last notification that runs it.
    command.m_fn = [this, name, action] {
      // The name is logged before the action, so letters logged by a nested Notify come after the
      // letter of the listener that nested.
      m_log += name;
      if (action)
        action();
    };
    return &command;
  }

  // Members are destroyed in reverse order, so the commands go before the provider. The provider
  // must therefore not touch its remaining listeners when it is destroyed.
  CEventProvider m_provider;
  std::string m_log;
  std::array<FnCommand, 8> m_commands;
};

}  // namespace

TEST_F(EventProviderFixture, RunsListenersInOrderAndDuplicatesTwice) {
  FnCommand* a = Listener('a');
  m_provider.AddListener(a);
  m_provider.AddListener(*Listener('b'));
  // Adding the same pointer again makes a second node at the end; the first one neither moves nor
  // absorbs it.
  m_provider.AddListener(a);
  m_provider.Notify();
  EXPECT_EQ("aba", m_log);
}

TEST_F(EventProviderFixture, DisabledNotificationsAreCountedNotReplayed) {
  m_provider.AddListener(Listener('a'));
  m_provider.EnableNotifications(false);
  m_provider.Notify();
  m_provider.Notify();
  EXPECT_EQ(2, m_provider.GetSuppressedCount());
  m_provider.EnableNotifications(false);  // unchanged: keeps the count
  EXPECT_EQ(2, m_provider.GetSuppressedCount());
  // Switching back on resets the count from 2 to 0 and runs nothing for the two missed calls, so
  // the log stays empty until the next Notify.
  m_provider.EnableNotifications(true);
  EXPECT_EQ(0, m_provider.GetSuppressedCount());
  EXPECT_EQ("", m_log);
  m_provider.Notify();
  EXPECT_EQ("a", m_log);
}

TEST_F(EventProviderFixture, ListenerMayRemoveItselfOrTheNextOne) {
  ICommand* self = nullptr;
  ICommand* next = nullptr;
  // Both pointers are captured by reference: they get their values only after the closures are
  // made, or while the later listeners are being set up.
  self = Listener('a', [&] { m_provider.RemoveListener(self, false); });
  m_provider.AddListener(self);
  m_provider.AddListener(Listener('b', [&] { m_provider.RemoveListenerAll(next); }));
  next = Listener('c');
  m_provider.AddListener(next);
  m_provider.AddListener(Listener('d'));
  m_provider.Notify();
  EXPECT_EQ("abd", m_log);
  // Only b and d are left, which adds "bd". b asks again for the removal of c, which is no longer
  // listed, and that must change nothing.
  m_provider.Notify();
  EXPECT_EQ("abdbd", m_log);
}

TEST_F(EventProviderFixture, ListenerMayDestroyItselfWhileRunning) {
  ICommand* self = new FnCommand;
  // The pointer is an ICommand* because RemoveListener takes such a variable by reference and sets
  // it to null; reaching m_fn then needs the cast.
  static_cast<FnCommand*>(self)->m_fn = [&] {
    m_log += 's';
    // This has to be the last statement: it deletes the command, and with it the std::function
    // that holds this closure and its captures. The pointer that becomes null is a local of the
    // test and is still there.
    m_provider.RemoveListener(self, true);
  };
  m_provider.AddListener(self);
  m_provider.AddListener(Listener('b'));
  m_provider.Notify();
  m_provider.Notify();
  EXPECT_EQ("sbb", m_log);
  EXPECT_EQ(nullptr, self);
}

TEST_F(EventProviderFixture, NestedNotifySkipsRunningListenerAndEndsOuterPass) {
  bool nested = false;
  m_provider.AddListener(Listener('a'));
  m_provider.AddListener(Listener('b', [&] {
    if (!nested) {
      // Set before the nested call, so if b were re-entered it would only add one more letter to
      // the log and not recurse without end.
      nested = true;
      m_provider.Notify();
    }
  }));
  m_provider.AddListener(Listener('c'));
  m_provider.Notify();
  // b is not re-entered; c runs once, in the nested pass only; a twice.
  EXPECT_EQ("abac", m_log);
}

TEST_F(EventProviderFixture, NestedPassMayRemoveTheListenerThatNested) {
  // The outer pass must not touch the node of a listener removed by the
  // nested pass once that listener returns.
  ICommand* a = nullptr;
  bool nested = false;
  a = Listener('a', [&] {
    if (!nested) {
      nested = true;
      m_provider.Notify();
    }
  });
  m_provider.AddListener(a);
  m_provider.AddListener(Listener('b', [&] { m_provider.RemoveListenerAll(a); }));
  // a logs and starts the nested pass, which skips a because it is running and goes to b; b logs
  // and removes a. When a returns, the outer pass ends, which gives "ab". The next Notify finds
  // only b.
  m_provider.Notify();
  EXPECT_EQ("ab", m_log);
  m_provider.Notify();
  EXPECT_EQ("abb", m_log);
}

TEST_F(EventProviderFixture, ListenersAddedDuringNotifyRunWhenStillAhead) {
  bool added = false;
  // The flag makes a add e once; otherwise every later pass would append another node for e.
  m_provider.AddListener(Listener('a', [&] {
    if (!added) {
      added = true;
      m_provider.AddListener(Listener('e'));
    }
  }));
  m_provider.AddListener(Listener('b'));
  m_provider.Notify();
  // e is appended behind b while a is running, so the same pass still reaches it.
  EXPECT_EQ("abe", m_log);

  CEventProvider lastAdds;
  m_log.clear();
  bool lastAdded = false;
  lastAdds.AddListener(Listener('c', [&] {
    if (!lastAdded) {
      lastAdded = true;
      lastAdds.AddListener(Listener('f'));
    }
  }));
  // c is the last node when it starts, and f, appended meanwhile, does not prolong the pass. The
  // next pass runs c and f, so the log grows from "c" to "ccf".
  lastAdds.Notify();
  EXPECT_EQ("c", m_log);  // added by the last listener: runs next time
  lastAdds.Notify();
  EXPECT_EQ("ccf", m_log);
}

TEST_F(EventProviderFixture, RemoveListenerWithAndWithoutDestroy) {
  ICommand* none = nullptr;
  m_provider.RemoveListener(none, true);  // null: nothing happens

  ICommand* stranger = new FnCommand;
  m_provider.RemoveListener(stranger, true);  // never added: still destroyed
  EXPECT_EQ(nullptr, stranger);

  ICommand* twice = Listener('a');
  m_provider.AddListener(twice);
  m_provider.AddListener(twice);
  m_provider.RemoveListener(twice, false);
  // Without destruction the caller's pointer keeps its value; it becomes null only when the
  // listener is deleted.
  EXPECT_NE(nullptr, twice);
  m_provider.Notify();
  EXPECT_EQ("a", m_log);  // only the first node went

  // Destroying a listener added twice must not leave its second node behind.
  ICommand* owned = new FnCommand([&] { m_log += 'o'; });
  m_provider.AddListener(owned);
  m_provider.AddListener(owned);
  m_provider.RemoveListener(owned, true);
  // The remaining node of a adds the second letter. An o in the log would mean that a node still
  // pointed to the deleted command.
  m_provider.Notify();
  EXPECT_EQ("aa", m_log);
}

// A long list finds listeners through an index: removal must keep the same
// order and rules as on a short one, whichever side of the growth it happens.
TEST_F(EventProviderFixture, LongListsRemoveLikeShortOnes) {
  // The lettered listeners take six nodes, so the lists reach 6, 37 and 46 nodes, and the expected
  // logs are the same for all three.
  for (int fillers : {0, 31, 40}) {
    SCOPED_TRACE(fillers);
    CEventProvider provider;
    m_log.clear();
    // Fillers have no function and leave no trace in the log. The vector gets its full size here
    // and does not grow, so the addresses handed to the provider stay valid.
    std::vector<FnCommand> filler(fillers);
    ICommand* a = Listener('a');
    ICommand* c = Listener('c');
    provider.AddListener(a);
    // c stands once before and once after d; b has to remove both nodes while the pass is still on
    // its way to them.
    provider.AddListener(Listener('b', [&] { provider.RemoveListenerAll(c); }));
    provider.AddListener(a);
    for (FnCommand& command : filler)
      provider.AddListener(command);
    provider.AddListener(c);
    provider.AddListener(Listener('d'));
    provider.AddListener(c);
    provider.RemoveListener(a, false);  // the first node of a only
    // The list is now b, a, fillers, c, d, c. b logs and removes both nodes of c, then a and d
    // run, which gives "bad".
    provider.Notify();
    EXPECT_EQ("bad", m_log);
    for (FnCommand& command : filler)
      provider.RemoveListenerAll(&command);
    provider.AddListener(c);
    provider.RemoveListenerAll(a);
    // With the fillers and a gone and c added again, the list is b, d, c. b removes c before the
    // pass gets there, so only "bd" is added.
    provider.Notify();
    EXPECT_EQ("badbd", m_log);
  }
}

// A listener added once goes from wherever it stands, the others keep their
// order, also while a notification runs; one never added changes nothing.
TEST_F(EventProviderFixture, ASingleListenerGoesFromAnyPlaceAndTheOthersKeepTheirOrder) {
  // The letters in removed are taken out one at a time from left to right, and left is the log of
  // the Notify that follows. "fe" removes the tail and then the new tail, and "abcdef" empties the
  // list from the front.
  const struct {
    const char* removed;
    const char* left;
  } cases[] = {{"a", "bcdef"}, {"f", "abcde"}, {"c", "abdef"}, {"d", "abcef"},
               {"ab", "cdef"}, {"fe", "abcd"}, {"g", "abcdef"}, {"abcdef", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removed);
    CEventProvider provider;
    m_log.clear();
    for (char name = 'a'; name <= 'f'; ++name)
      provider.AddListener(Listener(name));
    // The letter g has a valid slot in the array, index 6, but was not added to this provider, so
    // its removal must leave all six listeners in place.
    for (const char* name = c.removed; *name != '\0'; ++name)
      provider.RemoveSingleListener(&m_commands.at(static_cast<size_t>(*name - 'a')));
    provider.Notify();
    EXPECT_EQ(c.left, m_log);
  }

  CMTEventProvider shared;
  m_log.clear();
  shared.AddListener(Listener('a', [&] { shared.RemoveSingleListener(&m_commands[3]); }));  // d, ahead
  shared.AddListener(Listener('b'));
  shared.AddListener(Listener('c', [&] { shared.RemoveSingleListener(&m_commands[2]); }));  // itself
  shared.AddListener(Listener('d'));
  // a takes out d before the pass reaches it, b runs, and c logs before it removes itself: "abc".
  // In the second pass a and b are left, and a finds no d to remove.
  shared.Notify();
  EXPECT_EQ("abc", m_log);
  shared.Notify();
  EXPECT_EQ("abcab", m_log);
}

TEST_F(EventProviderFixture, DestroyedProviderLeavesListenersAlive) {
  FnCommand* a = Listener('a');
  {
    CEventProvider provider;
    provider.AddListener(a);
    provider.AddListener(a);
  }
  // Destroying the provider frees its two nodes for a but not the command, which belongs to the
  // fixture and can still be executed.
  a->Execute();
  EXPECT_EQ("a", m_log);
}

namespace {

// Logs the argument first and then runs the action, so the output of a nested Notify follows the
// number of the recorder that started it.
class ArgRecorder : public TIArgCommand<int> {
public:
  explicit ArgRecorder(std::string& log, std::function<void(int)> action = {})
      : m_log(log), m_action(std::move(action)) {}
  void Execute(int a) override {
    m_log += std::to_string(a);
    if (m_action)
      m_action(a);
  }
  // A reference, so several recorders write to one log, which must outlive them.
  std::string& m_log;
  std::function<void(int)> m_action;
};

}  // namespace

TEST(ArgEventProvider, PassesArgumentWithTheSameReentranceRules) {
  TArgEventProvider<int> provider;
  std::string log;
  ArgRecorder first(log);
  ArgRecorder nesting(log, [&](int a) {
    if (a == 1)
      provider.Notify(2);
  });
  ArgRecorder last(log);
  provider.AddListener(first);
  provider.AddListener(&nesting);
  provider.AddListener(&last);
  // first and nesting log 1; nesting then notifies with 2, which runs first and last but skips
  // nesting itself. The outer pass ends there, so last never sees the 1 and the log reads "1122".
  provider.Notify(1);
  EXPECT_EQ("1122", log);

  // RemoveListener takes every node of the listener before destroying it.
  auto* owned = new ArgRecorder(log);
  TIArgCommand<int>* ownedPtr = owned;
  provider.AddListener(ownedPtr);
  provider.AddListener(ownedPtr);
  provider.RemoveListener(ownedPtr, true);
  EXPECT_EQ(nullptr, ownedPtr);
  log.clear();
  // The three remaining recorders log 3 once each. The nesting one stays quiet because its action
  // reacts only to 1.
  provider.Notify(3);
  EXPECT_EQ("333", log);
}

TEST(MTEventProvider, ListenerTouchesItsProviderWhileOtherThreadsWait) {
  CMTEventProvider provider;
  std::atomic<bool> entered{false}, finished{false}, sawFinished{false};
  FnCommand late;
  ICommand* self = nullptr;
  FnCommand body([&] {
    entered = true;
    provider.RemoveListener(self, false);  // same thread: must not block
    provider.AddListener(self);
    // Gives the other thread time to reach its AddListener while this notification is still
    // running. If that call did not wait for the pass to end, it would return during the sleep and
    // read finished as false.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    finished = true;
  });
  self = &body;
  provider.AddListener(self);
  std::thread other([&] {
    // Waits until the listener is running; an AddListener that came before the notification would
    // have nothing to wait for.
    while (!entered)
      std::this_thread::yield();
    provider.AddListener(late);
    sawFinished = finished.load();
  });
  provider.Notify();
  other.join();
  EXPECT_TRUE(sawFinished);
}

// Muting from one thread while another notifies (ThreadSanitizer checks the
// switch and the count of muted notifications).
TEST(MTEventProvider, MutingWhileAnotherThreadNotifies) {
  CMTEventProvider provider;
  std::atomic<int> ran{0};
  FnCommand counter([&] { ++ran; });
  provider.AddListener(counter);
  constexpr int kNotifications = 2000;
  std::thread notifier([&] {
    for (int i = 0; i < kNotifications; ++i)
      provider.Notify();
  });
  int mutedSeen = 0;
  for (int i = 0; i < kNotifications; ++i) {
    provider.EnableNotifications(false);
    // Read while still muted, because switching notifications on resets the count to 0.
    mutedSeen = std::max(mutedSeen, provider.GetSuppressedCount());
    provider.EnableNotifications(true);
  }
  notifier.join();
  // A notification either runs or is counted as muted, but mutedSeen keeps only the largest count
  // of one muted span. With 1500 run and spans of 200 and 300, the sum is 1800 of 2000, so only an
  // upper bound can be checked.
  EXPECT_LE(ran + mutedSeen, kNotifications);
  // The loop ended with notifications switched on and the other thread has finished, so one more
  // Notify must run the counter exactly once.
  const int before = ran;
  provider.Notify();
  EXPECT_EQ(before + 1, ran);
}

TEST(EventProviderMux, ForwardsEitherSourceAndLeavesBothWhenDestroyed) {
  CEventProvider first, second;
  int count = 0;
  FnCommand counter([&] { ++count; });
  {
    CEventProviderMux mux(first, second);
    // The counter is registered with the mux alone, so both counts have to come through the mux,
    // one from each source.
    mux.AddListener(counter);
    first.Notify();
    second.Notify();
    EXPECT_EQ(2, count);
  }
  first.Notify();  // the mux is gone: its forwarder must be too
  second.Notify();
  EXPECT_EQ(2, count);
}

TEST(CallbackHelper, ListensForItsLifetime) {
  CEventProvider provider;
  int count = 0;
  FnCommand counter([&] { ++count; });
  {
    // The helper adds the counter when it is constructed and takes it out again when the scope
    // ends, so only the first Notify counts.
    CCallbackHelper helper(provider, counter);
    provider.Notify();
  }
  provider.Notify();
  EXPECT_EQ(1, count);
}

TEST(ObservableState, NotifiesOnlyRealChanges) {
  // One running total for the whole value and enable part: 1 after the double, 2 after the shared
  // int and 3 after the enable switch.
  int count = 0;
  FnCommand counter([&] { ++count; });

  TValue<double> value(0.5);
  value.GetValueChangedEvent().AddListener(counter);
  value.SetValue(0.5);
  EXPECT_EQ(0, count);
  value.SetValue(0.25);
  EXPECT_EQ(1, count);
  EXPECT_EQ(0.25, value.GetValue());

  TValue<int, CMTEventProvider> shared;
  shared.GetValueChangedEvent().AddListener(counter);
  // The value was default-constructed and setting 0 raises no event, so it must have started at 0.
  shared.SetValue(0);
  shared.SetValue(3);
  EXPECT_EQ(2, count);

  CEnable enable(true);
  enable.GetEnabledChangedEvent().AddListener(counter);
  enable.Enable(true);
  EXPECT_EQ(2, count);
  enable.Enable(false);
  EXPECT_FALSE(enable.IsEnabled());
  EXPECT_EQ(3, count);

  // Capture is a switch and not a nesting count: after two begins a single end releases it, and
  // each event has fired once.
  CCapture capture;
  int begins = 0, ends = 0;
  FnCommand onBegin([&] { ++begins; });
  FnCommand onEnd([&] { ++ends; });
  capture.GetCaptureBeginEvent().AddListener(onBegin);
  capture.GetCaptureEndEvent().AddListener(onEnd);
  capture.EndCapture();  // not captured: nothing
  capture.BeginCapture();
  capture.BeginCapture();  // already captured: nothing
  EXPECT_TRUE(capture.IsCaptured());
  capture.EndCapture();
  EXPECT_EQ(1, begins);
  EXPECT_EQ(1, ends);
  EXPECT_FALSE(capture.IsCaptured());
}

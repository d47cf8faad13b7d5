/*
 * Checks the command objects that bind an object to one of its member functions and run it later
 * through a common interface. The target classes record their calls, and the tests compare these
 * records with what the commands should have done. From direct calls the tests move on to commands
 * used as event listeners, to wrappers that carry a fixed argument, and to a command that posts
 * itself to an invoker. Ownership is part of the contract: a flag decides whether a wrapper or an
 * invoker deletes what it was given.
 */
#include "Vexlo/Core/Command.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Vexlo/Core/ArgCommandWrapper.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/System/AsyncCommand.h"

using namespace Vexlo::Core;
using Vexlo::System::IThreadInvoker;
using Vexlo::System::TAsyncCommand;

namespace {

// Records calls as text in the order they arrive, so one comparison checks the function, the
// argument and the order.
class Base {
public:
  virtual ~Base() = default;
  virtual void Hit() { calls.push_back("base"); }
  void Take(int v) { calls.push_back("take" + std::to_string(v)); }
  void Peek() const { ++peeks; }
  void PeekArg(int v) const { peeks += v; }
  int Twice() { return 2 * value; }
  int Add(int v) { return value + v; }
  void TakeText(const char* text) { calls.push_back(text); }

  std::vector<std::string> calls;
  // Mutable so that the const members can leave a trace too.
  mutable int peeks = 0;
  int value = 21;
};

class Derived : public Base {
public:
  void Hit() override { calls.push_back("derived"); }
};

}  // namespace

TEST(Command, BoundCommandsCallTheirMemberFunctions) {
  Derived object;
  // Binds the base class's member to a derived object, so the recorded text tells which override
  // ran.
  TCommand<Base> hit(&object, &Base::Hit);
  hit.Execute();  // a virtual member is dispatched virtually
  TArgCommand<Base, int> take(&object, &Base::Take);
  TIArgCommand<int>& asInterface = take;
  asInterface.Execute(4);
  EXPECT_EQ((std::vector<std::string>{"derived", "take4"}), object.calls);

  const Base& constObject = object;
  TConstCommand<Base>(&constObject, &Base::Peek).Execute();
  TConstArgCommand<Base, int>(&constObject, &Base::PeekArg).Execute(5);
  // Peek adds 1 and PeekArg adds 5.
  EXPECT_EQ(6, object.peeks);

  TReturnCommand<Base, int> twice(&object, &Base::Twice);
  TArgReturnCommand<Base, int, int> add(&object, &Base::Add);
  TIArgReturnCommand<int, int>& addInterface = add;
  // With a value of 21, Twice gives 2 * 21 = 42 and Add(4) gives 21 + 4 = 25.
  EXPECT_EQ(42, twice.Execute());
  EXPECT_EQ(25, addInterface.Execute(4));
}

TEST(Command, ConstCommandForwardsOneProviderToAnother) {
  CEventProvider source, target;
  Base object;
  TArgCommand<Base, int> take(&object, &Base::Take);
  // A listener is executed without arguments, so the wrapper supplies the 9 that Take needs.
  TArgCommandWrapper<TArgCommand<Base, int>> listener(take, 9);
  target.AddListener(listener);
  TConstCommand<INotify> forward(&target, &INotify::Notify);
  source.AddListener(forward);
  // One call runs the whole chain: source executes forward, which notifies target, which executes
  // the wrapper, which calls Take(9).
  source.Notify();
  EXPECT_EQ((std::vector<std::string>{"take9"}), object.calls);
}

namespace {

struct Victim {
  explicit Victim(int* destroyed) : destroyed(destroyed) {}
  virtual ~Victim() { ++*destroyed; }
  int* destroyed;
};

struct VictimSink {
  void Use(Victim*) { ++uses; }
  int uses = 0;
};

}  // namespace

TEST(ArgCommandWrapper, DestroysOnlyOwnedArguments) {
  int destroyed = 0;
  VictimSink sink;
  using Use = TArgCommand<VictimSink, Victim*>;
  // Lives until the end of the test, so its own destruction comes after the counter is checked.
  Victim borrowed(&destroyed);
  {
    // The last constructor argument is the ownership flag: 0 borrows the argument and 1 destroys
    // it together with the wrapper.
    TArgCommandWrapper<Use> notOwned(Use(&sink, &VictimSink::Use), &borrowed, 0);
    TArgCommandWrapper<Use> owned(Use(&sink, &VictimSink::Use), new Victim(&destroyed), 1);
    // Owning a null argument must be harmless when the wrapper goes. It is not executed, so the
    // sink counts two uses.
    TArgCommandWrapper<Use> ownedNull(Use(&sink, &VictimSink::Use), nullptr, 1);
    owned.Execute();
    notOwned.Execute();
  }
  EXPECT_EQ(2, sink.uses);
  EXPECT_EQ(1, destroyed);

  // An owned text is freed as an array (the sanitizers check the pairing).
  Base object;
  using Text = TArgCommand<Base, const char*>;
  // Five letters and the terminator. The wrapper takes ownership, so the test does not free the
  // text itself.
  char* text = new char[6];
  std::strcpy(text, "hello");
  {
    TArgCommandWrapper<Text> wrapper(Text(&object, &Base::TakeText), text, 1);
    wrapper.Execute();
  }
  EXPECT_EQ((std::vector<std::string>{"hello"}), object.calls);
}

namespace {

// Queues posted commands and runs them when told, like a loop on its thread.
class QueueInvoker : public IThreadInvoker {
public:
  // Queues like Post and does not run the command at once, so nothing happens before RunAll.
  bool Invoke(ICommand* command, bool owned) override { return Post(command, owned); }
  bool Post(ICommand* command, bool owned) override {
    queue.push_back({command, owned});
    return true;
  }
  bool IsInvokerThread() override { return false; }
  void RunAll() {
    // Commands run in posting order, and an owned one is deleted after it has run. A command must
    // not post to this queue while it runs, since growing the vector would invalidate the loop.
    for (auto& [command, owned] : queue) {
      command->Execute();
      if (owned)
        delete command;
    }
    queue.clear();
  }
  std::vector<std::pair<ICommand*, bool>> queue;
};

}  // namespace

TEST(AsyncCommand, PostsItsCallWithoutPassingOwnership) {
  QueueInvoker invoker;
  Derived object;
  // Lives on the stack and is queued by pointer, so it must outlive the queue's run.
  TAsyncCommand<Base> async(&invoker, &object, &Base::Hit);
  async.Execute();
  EXPECT_TRUE(object.calls.empty());
  ASSERT_EQ(1u, invoker.queue.size());
  // The flag must be false: an invoker that took ownership would delete an object on the stack.
  EXPECT_FALSE(invoker.queue[0].second);
  invoker.RunAll();
  EXPECT_EQ((std::vector<std::string>{"derived"}), object.calls);
}

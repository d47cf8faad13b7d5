// Actions: when a run happens, what its listeners see, and who frees the
// command and the picture.

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/Graphics/I2DGraphics.h"
#include "tests/TestSupport/FunctionCommand.h"

namespace {

using Vexlo::DataModel::Objects::CAction;
using Vexlo::DataModel::Objects::CActionInfo;
using TestSupport::CFunctionCommand;

// Records each event of an action in order: r = running changed, e = enabled
// changed, x = the command ran.
struct ActionFixture : ::testing::Test {
  // Shared by the listeners and the commands, so one sequence shows how their calls interleave.
  std::vector<char> log;
  std::atomic<int> commandsDestroyed{0};
  // The listeners are members of the fixture and are registered by reference. They outlive the
  // actions, which are local to the test bodies.
  CFunctionCommand onRunning{[this] { log.push_back('r'); }};
  CFunctionCommand onEnabled{[this] { log.push_back('e'); }};

  void Watch(CAction& action) {
    action.GetRunningChangedEvent().AddListener(onRunning);
    action.GetEnabledChangedEvent().AddListener(onEnabled);
  }
  // The caller takes over the new command, normally by passing it to an action with the owned flag
  // set. Its destruction raises commandsDestroyed.
  CFunctionCommand* NewCommand() {
    return new CFunctionCommand([this] { log.push_back('x'); }, &commandsDestroyed);
  }
};

TEST_F(ActionFixture, RunsItsCommandBetweenTwoRunningNotifications) {
  CAction action(NewCommand(), true);
  Watch(action);
  bool runningInside = false;
  // The new command refers to the action, so it can only be set once the action exists. The
  // command passed to the constructor is owned and gets deleted by this call.
  action.SetCommand(new CFunctionCommand([&] {
                      runningInside = action.IsRunning();
                      log.push_back('x');
                    }, &commandsDestroyed),
                    true);
  EXPECT_EQ(commandsDestroyed, 1);  // the replaced owned command

  EXPECT_FALSE(action.IsRunning());
  action.Execute();
  EXPECT_TRUE(runningInside);
  EXPECT_FALSE(action.IsRunning());
  EXPECT_EQ(log, (std::vector<char>{'r', 'x', 'r'}));
}

TEST_F(ActionFixture, NestedRunsNotifyOnlyAtTheOutermostRun) {
  CAction action;
  Watch(action);
  int depth = 0;
  std::vector<bool> runningAfterInner;
  // The command runs its own action again until depth is 3. The two inner runs log just an x, and
  // after each of them IsRunning is still true because an outer run has not ended.
  CFunctionCommand reenter([&] {
    log.push_back('x');
    if (++depth < 3) {
      action.Execute();
      runningAfterInner.push_back(action.IsRunning());
    }
  });
  // The command lives on the stack, so it is passed as borrowed; the action must not delete it.
  action.SetCommand(&reenter, false);
  action.Execute();
  EXPECT_EQ(log, (std::vector<char>{'r', 'x', 'x', 'x', 'r'}));
  EXPECT_EQ(runningAfterInner, (std::vector<bool>{true, true}));
  EXPECT_FALSE(action.IsRunning());
}

TEST_F(ActionFixture, DisabledActionDoesNothingAndEnableNotifiesOnlyChanges) {
  CAction action(NewCommand(), true);
  Watch(action);
  // A new action is already enabled, so this call changes nothing and logs nothing. The two e
  // entries come from the first Enable(false) and the later Enable(true), and the run in between
  // leaves no trace.
  action.Enable(true);
  action.Enable(false);
  action.Enable(false);
  action.Execute();
  EXPECT_FALSE(action.IsEnabled());
  action.Enable(true);
  action.Execute();
  EXPECT_EQ(log, (std::vector<char>{'e', 'e', 'r', 'x', 'r'}));
}

TEST_F(ActionFixture, DisablingDuringARunDoesNotStopIt) {
  CAction action;
  Watch(action);
  CFunctionCommand disableSelf([&] {
    action.Enable(false);
    log.push_back('x');
  });
  action.SetCommand(&disableSelf, false);
  action.Execute();
  // The enabled state is tested when a run starts, not again during it: the command finishes and
  // the closing notification is still sent.
  EXPECT_EQ(log, (std::vector<char>{'r', 'e', 'x', 'r'}));
}

TEST_F(ActionFixture, OwnedCommandIsDeletedExactlyOnce) {
  {
    CAction action(NewCommand(), true);
    Watch(action);
    action.Disconnect();
    EXPECT_EQ(commandsDestroyed, 1);
    // Without a command there is no run, so the listeners hear nothing, and the second Disconnect
    // finds nothing left to delete.
    action.Execute();
    action.Disconnect();
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(commandsDestroyed, 1);

  {
    CAction action(NewCommand(), true);
  }
  EXPECT_EQ(commandsDestroyed, 2);
}

TEST_F(ActionFixture, SetCommandKeepsTheCommandAlreadyHeldAndNeverFreesBorrowedOnes) {
  CFunctionCommand* owned = NewCommand();
  CAction action(owned, true);
  // Passing the command already held must not delete it as a replaced one, or the Execute below
  // would run a destroyed object.
  action.SetCommand(owned, true);
  EXPECT_EQ(commandsDestroyed, 0);
  action.Execute();
  EXPECT_EQ(log, (std::vector<char>{'x'}));

  CFunctionCommand borrowed([] {}, &commandsDestroyed);
  action.SetCommand(&borrowed, false);
  // The count of 1 is the owned command, deleted when the borrowed one took its place. Disconnect
  // then lets go of the borrowed command without deleting it, so the count stays.
  EXPECT_EQ(commandsDestroyed, 1);
  action.Disconnect();
  EXPECT_EQ(commandsDestroyed, 1);
}

TEST_F(ActionFixture, RunsWhereverACommandIsExpected) {
  CAction action(NewCommand(), true);
  Vexlo::Core::CEventProvider trigger;
  // An action can be used as a command itself, so it can listen to an event directly; each
  // notification then executes it.
  trigger.AddListener(action);
  trigger.Notify();
  trigger.RemoveListenerAll(&action);
  EXPECT_EQ(log, (std::vector<char>{'x'}));
}

// Counts destructions in an integer of the test, which has to outlive the pictures because they
// hold a reference to it.
class CCountedPicture : public Vexlo::Graphics::I2DGraphics {
public:
  explicit CCountedPicture(int& destroyed) : m_destroyed(destroyed) {}
  ~CCountedPicture() override { ++m_destroyed; }

  // Never drawn here: only its lifetime counts.
  Vexlo::Core::C2DSize GetSize() const override { return {}; }
  Vexlo::Core::IEventProvider& GetSizeChangedEvent() const override { return m_event; }
  void SetSize(const Vexlo::Core::C2DSize&) override {}
  void Draw(Vexlo::Graphics::IDrawSurface&, const Vexlo::Graphics::ISimple2DRegion*) const override {}
  bool HitTest(const Vexlo::Core::C2DPoint&) const override { return false; }
  Vexlo::Core::TArgEventProvider<const Vexlo::Core::C2DRectangle&>& GetInvalidateEvent() const override {
    return m_invalidate;
  }
  bool IsTransparent() const override { return true; }

private:
  int& m_destroyed;
  // Mutable because the const getters return the events as non-const references.
  mutable Vexlo::Core::CEventProvider m_event;
  mutable Vexlo::Core::TArgEventProvider<const Vexlo::Core::C2DRectangle&> m_invalidate;
};

TEST(ActionInfoTest, OwnsItsPictureLikeItsCommandAndKeepsItsTexts) {
  int destroyed = 0;
  {
    auto* first = new CCountedPicture(destroyed);
    CActionInfo info("Undo", nullptr, first, true);
    EXPECT_STREQ(info.GetName(), "Undo");
    // A null description reads back as an empty string, so callers can use the result without a
    // null check.
    EXPECT_STREQ(info.GetDescription(), "");
    // Setting the picture already held keeps it alive, as SetCommand does for commands.
    info.SetGraphics(first, true);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(info.GetGraphics(), first);

    // Declared after info and therefore destroyed before it. By then info holds another picture,
    // so it keeps no pointer to this one.
    CCountedPicture lent(destroyed);
    info.SetGraphics(&lent, false);
    EXPECT_EQ(destroyed, 1);
    // Replaces the lent picture, which info does not own, so the count stays at 1.
    info.SetGraphics(new CCountedPicture(destroyed), true);
    EXPECT_EQ(destroyed, 1);
  }
  EXPECT_EQ(destroyed, 3);  // the owned second picture, then the lent one's own end
}

TEST(ActionInfoTest, ActionsOwnerFillsTheDescription) {
  CAction action;
  action.GetInfo().SetName("Save");
  action.GetInfo().SetDescription("Save the preset");
  // The read-only interface reaches the same info object, so it shows the texts set through the
  // action.
  const Vexlo::DataModel::Objects::IConstAction& readOnly = action;
  EXPECT_STREQ(readOnly.GetInfo().GetName(), "Save");
  EXPECT_STREQ(readOnly.GetInfo().GetDescription(), "Save the preset");
  EXPECT_EQ(readOnly.GetInfo().GetGraphics(), nullptr);
}

}  // namespace

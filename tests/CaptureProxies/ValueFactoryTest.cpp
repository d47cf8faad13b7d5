/*
 * Checks how a value factory stores a value and hands out copies, once for polymorphic function
 * objects and once for C strings. SetValue copies the input into the factory, and CreateValue
 * gives the caller a separate copy to own and delete. The two kinds differ in notification: an
 * object set is announced even for equal content, while text is announced only when its content
 * changes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CaptureProxies/FactoryTestValues.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/ValueFactory.h"

namespace {

using Vexlo::Core::TValueFactory;
using Vexlo::Math::IFunction;

// Counts the notifications of one event.
struct Counter {
  void Count() { ++count; }
  int count = 0;
  // The command is bound to this object's address, so a counter has to stay in place while it is
  // registered.
  Vexlo::Core::TCommand<Counter> command{this, &Counter::Count};
};

TEST(ValueFactoryTest, ObjectCopiesAreTheReadersOwn) {
  TValueFactory<const IFunction&> factory;
  EXPECT_EQ(nullptr, factory.CreateValue());

  Counter changed;
  factory.GetValueChangedEvent().AddListener(changed.command);
  auto source = std::make_unique<FactoryTest::Curve>(0.25);
  factory.SetValue(*source);
  // The factory keeps a copy of its own: the writer may change or drop what
  // it passed.
  source->Set(0.75);
  source.reset();

  std::unique_ptr<IFunction> first(factory.CreateValue());
  std::unique_ptr<IFunction> second(factory.CreateValue());
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  EXPECT_NE(first.get(), second.get());
  EXPECT_NE(factory.GetHeld().GetStored(), first.get());
  // Deleting one reader's copy must not disturb the other or the factory: the second still reads
  // 0.25, and a third can be made.
  first.reset();
  EXPECT_DOUBLE_EQ(0.25, second->GetValue(0.0));
  std::unique_ptr<IFunction> third(factory.CreateValue());
  EXPECT_DOUBLE_EQ(0.25, third->GetValue(0.0));
  EXPECT_EQ(1, changed.count);
}

TEST(ValueFactoryTest, ObjectSetNotifiesEvenForEqualContent) {
  TValueFactory<const IFunction&> factory;
  Counter changed;
  factory.GetValueChangedEvent().AddListener(changed.command);
  const FactoryTest::Curve curve(0.5);

  factory.SetValue(curve);
  const IFunction* held = factory.GetHeld().GetStored();
  factory.SetValue(curve);
  EXPECT_EQ(2, changed.count);
  // Equal content still replaces the held clone, so a pointer from GetStored is good only until
  // the next object set.
  EXPECT_NE(held, factory.GetHeld().GetStored());
  // Setting the held object itself must clone before letting it go.
  factory.SetValue(*factory.GetHeld().GetStored());
  EXPECT_EQ(3, changed.count);
  EXPECT_DOUBLE_EQ(0.5, factory.GetHeld().GetValue().GetValue(0.0));
}

TEST(ValueFactoryTest, TextChangesFollowContent) {
  // Each row sets a held text, then a next one. Null and "" count as different contents, so going
  // from one to the other notifies in both directions.
  struct Case {
    const char* held;
    const char* next;
    bool notifies;
  };
  const Case cases[] = {
      {nullptr, nullptr, false}, {"abc", "abc", false}, {"", "", false},
      {nullptr, "", true},       {"", nullptr, true},   {"abc", nullptr, true},
      {"abc", "abd", true},      {nullptr, "x", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.held ? c.held : "(null)") << " -> "
                                    << (c.next ? c.next : "(null)"));
    TValueFactory<const char*> factory;
    // Set before the counter is attached, so that only the step from held to next is counted.
    factory.SetValue(c.held);
    const char* before = factory.GetHeld().GetStored();
    Counter changed;
    factory.GetValueChangedEvent().AddListener(changed.command);

    factory.SetValue(c.next);

    EXPECT_EQ(c.notifies ? 1 : 0, changed.count);
    if (!c.notifies) {
      EXPECT_EQ(before, factory.GetHeld().GetStored());  // the held array stays
    }
    // Text copies are arrays, hence the char[] form, which frees them with delete[].
    std::unique_ptr<char[]> copy(factory.CreateValue());
    if (c.next == nullptr) {
      EXPECT_EQ(nullptr, copy);
    } else {
      ASSERT_NE(nullptr, copy);
      EXPECT_STREQ(c.next, copy.get());
      EXPECT_NE(factory.GetHeld().GetStored(), copy.get());
    }
  }
}

TEST(ValueFactoryTest, TextIsCopiedOnSet) {
  TValueFactory<const char*> factory;
  char text[] = "gain";
  factory.SetValue(text);
  // The caller's buffer now reads "pain"; copies that still read "gain" show that the factory did
  // not keep the pointer.
  text[0] = 'p';
  std::unique_ptr<char[]> first(factory.CreateValue());
  std::unique_ptr<char[]> second(factory.CreateValue());
  EXPECT_STREQ("gain", first.get());
  EXPECT_NE(first.get(), second.get());
}

}  // namespace

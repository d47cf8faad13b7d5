/*
 * Checks who destroys what in the ownership, reference-counting and singleton helpers. Most tests
 * hand a Tracked object a pointer to a local int, let a holder go out of scope or release it, and
 * compare the int with the destructions expected so far. Braced inner blocks set the moment at
 * which holders die, so the checks after a block see the final count. The threaded tests join
 * their threads before reading totals. The singleton tests count through static members instead,
 * because the holder itself creates the instance.
 */
#include "Vexlo/Core/Ownership.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Holder.h"
#include "Vexlo/Core/RefCountItem.h"
#include "Vexlo/Core/RefCountItemPtr.h"
#include "Vexlo/Core/Singleton.h"
#include "Vexlo/CoreUtilities/DestroyAdapter.h"

using namespace Vexlo::Core;
using Vexlo::CoreUtilities::TDestroyAdapter;

namespace {

// Counts its own destructions so that tests see exactly what was destroyed.
class Tracked {
public:
  explicit Tracked(int* destroyed, int value = 0) : m_destroyed(destroyed), m_value(value) {}
  // Writes through the caller's pointer, so the int must outlive the object. The tests declare it
  // first, which makes it the last local to go.
  virtual ~Tracked() { ++*m_destroyed; }
  // The clone shares the same counter, so destroying a clone counts just like destroying the
  // original.
  virtual Tracked* Clone() const { return new Tracked(m_destroyed, m_value); }
  int Value() const { return m_value; }

private:
  int* m_destroyed;
  int m_value;
};

}  // namespace

TEST(Ownership, DestroysOnlyOwnedNonNullObjects) {
  int destroyed = 0;
  // Lives until the end of the test, after the last check, so its own destructor does not disturb
  // the expected counts.
  Tracked borrowed(&destroyed);
  { TOwnership<Tracked> holder(&borrowed); }
  { TOwnership<Tracked> holder(&borrowed, 0); }
  { TOwnership<Tracked> holder(nullptr, 1); }
  EXPECT_EQ(0, destroyed);
  { TOwnership<Tracked> holder(new Tracked(&destroyed), 1); }
  EXPECT_EQ(1, destroyed);
}

// Set has to compare the pointers before it deletes: setting the same object again with ownership
// must leave it alive, or the holder would keep a dangling pointer.
TEST(Ownership, SetDestroysTheOldOwnedObjectUnlessItIsTheNewOne) {
  int destroyed = 0;
  Tracked* first = new Tracked(&destroyed);
  TOwnership<Tracked> holder(first, 1);
  holder.Set(first, 1);
  EXPECT_EQ(0, destroyed);
  EXPECT_EQ(first, holder.Get());

  // Declared after the holder, so it dies before the holder does. By then the holder has moved on
  // to an owned heap object and no longer refers to this one.
  Tracked borrowed(&destroyed);
  holder.Set(&borrowed, 0);
  EXPECT_EQ(1, destroyed);
  holder.Set(new Tracked(&destroyed), 1);
  EXPECT_EQ(1, destroyed);  // the borrowed one stays alive
  EXPECT_EQ(1, holder.GetOwned());
  EXPECT_EQ(static_cast<void*>(holder.Get()), holder.GetVoid());
}

// Copying clones the object even when the source holder merely borrows it, so the copy's lifetime
// does not depend on the original. An empty source gives an empty copy.
TEST(Ownership, WithCloneCopiesOwnAClone) {
  int destroyed = 0;
  Tracked original(&destroyed, 7);
  {
    TOwnershipWithClone<Tracked> borrowedHolder(&original, 0);
    TOwnershipWithClone<Tracked> copy(borrowedHolder);
    ASSERT_NE(nullptr, copy.Get());
    EXPECT_NE(&original, copy.Get());
    EXPECT_EQ(7, copy.Get()->Value());
    EXPECT_TRUE(copy.IsOwned());

    TOwnershipWithClone<Tracked> empty;
    TOwnershipWithClone<Tracked> emptyCopy(empty);
    EXPECT_EQ(nullptr, emptyCopy.Get());

    copy = empty;  // the clone it owned goes
    EXPECT_EQ(1, destroyed);
    EXPECT_EQ(nullptr, copy.Get());
  }
  EXPECT_EQ(1, destroyed);  // the borrowed original is not destroyed
}

// The running total is 1 from the adapter, then 2 from the two held bases and 1 from the reference
// holder, which makes 4. The adapter around null must add nothing.
TEST(Ownership, DestroyAdapterAndHoldersDestroyWhatTheyHold) {
  int destroyed = 0;
  { std::unique_ptr<IDestroy> owner(new TDestroyAdapter<Tracked>(new Tracked(&destroyed))); }
  EXPECT_EQ(1, destroyed);
  { TDestroyAdapter<Tracked> none(nullptr); }

  // The number in the template argument makes the two bases distinct types; without it the same
  // base could not be inherited twice. Both offer GetHeld, so calls must name the base they mean.
  struct TwoHeld : THolder<Tracked, 0>, THolder<Tracked, 1> {
    explicit TwoHeld(int* d) : THolder<Tracked, 0>(d, 1), THolder<Tracked, 1>(d, 2) {}
  };
  {
    TwoHeld both(&destroyed);
    // The extra parentheses keep the comma between the template arguments from being taken as a
    // separator of macro arguments.
    EXPECT_EQ(1, (both.THolder<Tracked, 0>::GetHeld().Value()));
    EXPECT_EQ(2, (both.THolder<Tracked, 1>::GetHeld().Value()));
    TRefHolder<Tracked> ref(&destroyed, 3);
    EXPECT_EQ(3, ref.GetHeld().Value());
  }
  EXPECT_EQ(4, destroyed);
}

// A new item starts with one reference that belongs to its creator. The count goes 1, 2, 1, 0, and
// the last Release deletes the item together with the Tracked it owns, so item must not be touched
// afterwards.
TEST(RefCountItem, LastReleaseDeletesItemAndObjectOnce) {
  int destroyed = 0;
  auto* item = new RefCountItem<Tracked const&, OwnedPtr<Tracked>>(new Tracked(&destroyed, 5));
  EXPECT_EQ(1, item->GetRefCount());
  EXPECT_EQ(5, item->Get().Value());
  EXPECT_EQ(5, (*item)->Value());
  item->AddRef();
  EXPECT_EQ(2, item->GetRefCount());
  item->Release();
  EXPECT_EQ(0, destroyed);
  item->Release();
  EXPECT_EQ(1, destroyed);

  auto* pointerItem = new MTRefCountItem<Tracked*, OwnedPtr<Tracked>>(new Tracked(&destroyed, 6));
  EXPECT_EQ(6, pointerItem->Get()->Value());
  pointerItem->Release();
  EXPECT_EQ(2, destroyed);
}

TEST(RefCountItem, TextHolderAnswersItsOwnCopy) {
  char source[] = "gain";
  auto* item = new MTRefCountItem<const char*, CCharString>(source);
  // Changing the source after construction shows that the item holds its own text; a stored
  // pointer would now read "pain".
  source[0] = 'p';
  EXPECT_STREQ("gain", item->Get());
  EXPECT_STREQ("gain", static_cast<const char*>(*item));
  item->Release();
}

TEST(RefCountItem, ConcurrentReferencesDeleteExactlyOnce) {
  int destroyed = 0;
  auto* item = new MTRefCountItem<Tracked const&, OwnedPtr<Tracked>>(new Tracked(&destroyed));
  constexpr int kThreads = 4, kRounds = 10000;
  // The references for the threads are taken before any thread starts, which brings the count to 1
  // + 4 = 5. Each thread balances its 10000 pairs and then gives back its own reference, so 1 is
  // left for the creator.
  for (int i = 0; i < kThreads; ++i)
    item->AddRef();
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([item] {
      for (int r = 0; r < kRounds; ++r) {
        item->AddRef();
        item->Release();
      }
      item->Release();
    });
  for (auto& t : threads)
    t.join();
  // Reading the item here is valid because the creator's reference is still held after the joins.
  EXPECT_EQ(1, item->GetRefCount());
  EXPECT_EQ(0, destroyed);
  item->Release();
  EXPECT_EQ(1, destroyed);
}

template <class P>
P* HideFromOptimizer(P* pointer) {
  // An empty assembly statement with the pointer as a read-write register operand. The compiler
  // must assume that the value may have changed, although no instruction touches it.
  asm volatile("" : "+r"(pointer));
  return pointer;
}

TEST(RefCountItemPtr, HoldsOneReferenceAcrossCopiesAndAssignments) {
  int destroyed = 0;
  auto* item = new RefCountItem<Tracked const&, OwnedPtr<Tracked>>(new Tracked(&destroyed));
  {
    RefCountItemPtr<Tracked const&> slot;
    slot = item;
    EXPECT_EQ(2, item->GetRefCount());
    // The creator lets go: the slot keeps it. Called through an opaque
    // pointer: the optimiser cannot see the count and would otherwise warn
    // that the item may be used after its deletion.
    HideFromOptimizer(item)->Release();
    EXPECT_EQ(1, item->GetRefCount());

    slot = slot;  // self-assignment must not drop the last reference
    // The count is 1 here, so an assignment that released the old item before adding the new
    // reference would delete the very item it is about to store.
    slot = *slot.Get();
    EXPECT_EQ(1, item->GetRefCount());
    EXPECT_EQ(0, destroyed);

    RefCountItemPtr<Tracked const&> copy(slot);
    EXPECT_EQ(2, item->GetRefCount());
    // Takes the count from 2 to 1. The copy now holds the last reference, and its destructor at
    // the end of the block deletes the item.
    slot = nullptr;
    EXPECT_FALSE(slot);
    EXPECT_EQ(0, destroyed);
  }
  EXPECT_EQ(1, destroyed);
}

namespace {

// The mutex is recursive, so a thread that already holds the lock may take it again without
// deadlock, as long as each Lock is matched by an Unlock.
struct CountingLock {
  void Lock() { mutex.lock(); }
  void Unlock() { mutex.unlock(); }
  std::recursive_mutex mutex;
};

// The counts are static and never reset, so the checks compare running totals: the second instance
// made in the test brings created to 2.
struct Instance {
  Instance() { ++created; }
  ~Instance() { ++deleted; }
  static inline int created = 0;
  static inline int deleted = 0;
};

struct SharedCounter {
  // Atomic because holders on different threads may construct instances while others read the
  // count.
  static inline std::atomic<int> created{0};
  SharedCounter() { ++created; }
};

}  // namespace

TEST(SingletonInstance, LivesFromFirstAcquireUntilLastAcquiringHolder) {
  using Holder = TSingletonInstance<Instance, CountingLock>;
  {
    Holder neverAcquired;
    auto first = std::make_unique<Holder>();
    Holder second;
    EXPECT_EQ(0, Instance::created);
    Instance* a = first->Acquire();
    // If the second Acquire counted again, resetting first would leave one use outstanding and the
    // instance would outlive second.
    EXPECT_EQ(a, first->Acquire());  // a holder counts once
    EXPECT_EQ(a, second.Acquire());
    EXPECT_EQ(1, Instance::created);
    first.reset();
    EXPECT_EQ(0, Instance::deleted);
  }
  EXPECT_EQ(1, Instance::deleted);

  Holder again;  // a later acquire makes a new instance
  ASSERT_NE(nullptr, again.Acquire());
  EXPECT_EQ(2, Instance::created);
}

TEST(SingletonInstance, CreateCanBeReplacedAndThreadsShareOneInstance) {
  struct Started {
    bool started = false;
  };
  struct StartingHolder : TSingletonInstance<Started, CountingLock> {
    // Acquire reaches this override when it needs an instance, so a derived holder can prepare the
    // object before it is handed out.
    Started* Create() override {
      auto* s = new Started();
      s->started = true;
      return s;
    }
  };
  StartingHolder holder;
  EXPECT_TRUE(holder.Acquire()->started);

  using Holder = TSingletonInstance<SharedCounter, CountingLock>;
  // Holders coming and going on many threads at once must neither race the
  // count nor leak or double-delete an instance (the sanitizers watch).
  std::vector<std::thread> churn;
  for (int i = 0; i < 4; ++i)
    churn.emplace_back([] {
      // When no holder is left for a moment the instance goes, and the next Acquire makes another.
      // How many are created here depends on timing, which is why the baseline is read after the
      // joins.
      for (int r = 0; r < 200; ++r) {
        Holder local;
        ASSERT_NE(nullptr, local.Acquire());
      }
    });
  for (auto& t : churn)
    t.join();

  // Keeps one instance alive through the second batch, so all 8 local holders must get this same
  // pointer and the created count must not move.
  Holder keeper;
  SharedCounter* kept = keeper.Acquire();
  const int createdBefore = SharedCounter::created;
  std::vector<std::thread> threads;
  std::atomic<int> same{0};
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&same, kept] {
      Holder local;
      if (local.Acquire() == kept)
        ++same;
    });
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(8, same.load());
  EXPECT_EQ(createdBefore, SharedCounter::created.load());
}

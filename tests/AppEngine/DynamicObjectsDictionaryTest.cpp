/*
 * Pins down the ownership, event and identifier rules of the dictionary that maps texts to dynamic
 * objects. The last argument of AddObject decides who deletes the object: 1 leaves it to the
 * dictionary, 0 to the caller. Deletions are seen through an object whose destructor sets a flag,
 * and notifications through a recorder that listens to one event for as long as it lives. A
 * recorder is declared after its dictionary, so that it can still detach from the event when the
 * scope ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinModelTestSupport.h"
#include "Vexlo/AppEngine/DynamicObjectsDictionary.h"
#include "Vexlo/Core/Command.h"

namespace {

using Entry = Vexlo::AppEngine::IConstSkinDynamicObjectsDictionary::Entry;
using Vexlo::AppEngine::CDynamicObjectsDictionary;
using Vexlo::CoreUtilities::CMemMessageLog;
using Vexlo::Runtime::CDynamicObject;

// A dynamic object that tells when it is deleted.
class TrackedObject : public CDynamicObject {
 public:
  // The flag has to outlive the object, since the destructor writes through this pointer.
  explicit TrackedObject(bool* deleted) : m_deleted(deleted) {}
  ~TrackedObject() override { *m_deleted = true; }

 private:
  bool* m_deleted;
};

// Records the entries an event hands over, and whether each object was
// still alive then.
class EntryRecorder {
 public:
  explicit EntryRecorder(Vexlo::AppEngine::IConstSkinDynamicObjectsDictionary::EntryEvent& event) : m_event(event) {
    m_event.AddListener(m_command);
  }
  // Detaches the command before it is destroyed with the recorder, so the event may live on.
  ~EntryRecorder() { m_event.RemoveListenerAll(&m_command); }

  void OnEntry(Entry& entry) {
    // The text is copied because the entry's own may be freed after the event. The raw pointer is
    // kept as well, but only to compare addresses.
    ids.emplace_back(entry.id);
    pointers.push_back(entry.id);
    objects.push_back(entry.object);
    // The flag belongs to one tracked object, not to the entry being notified, so only the answer
    // recorded for that object's own entry means anything.
    if (deletedFlag) aliveWhenNotified.push_back(!*deletedFlag);
  }

  std::vector<std::string> ids;
  std::vector<const char*> pointers;
  std::vector<Vexlo::Runtime::IDynamicObject*> objects;
  std::vector<bool> aliveWhenNotified;
  bool* deletedFlag = nullptr;

 private:
  Vexlo::AppEngine::IConstSkinDynamicObjectsDictionary::EntryEvent& m_event;
  // Bound to this recorder's address, so a recorder must stay where it was built.
  Vexlo::Core::TArgCommand<EntryRecorder, Entry&> m_command{this, &EntryRecorder::OnEntry};
};

const char* const kDuplicate = "'a' : this object identifier already exists, use another identifier.";

TEST(DynamicObjectsDictionaryTest, DuplicateIdentifierKeepsTheFirstAndDeletesTheSecondWhenOwned) {
  for (const bool withLog : {true, false}) {
    SCOPED_TRACE(withLog ? "with a log" : "without a log");
    CMemMessageLog log;
    // Without a log the refusal must work the same way and merely go unreported.
    CDynamicObjectsDictionary dictionary(withLog ? &log : nullptr);
    bool firstDeleted = false;
    bool secondDeleted = false;
    auto* first = new TrackedObject(&firstDeleted);
    EntryRecorder added(dictionary.GetObjectAddedEvent());

    EXPECT_TRUE(dictionary.AddObject("a", first, 1));
    // A refused object that was handed over with 1 is deleted inside the call, so the caller must
    // not touch it again. Only the accepted object raises the added event.
    EXPECT_FALSE(dictionary.AddObject("a", new TrackedObject(&secondDeleted), 1));

    EXPECT_TRUE(secondDeleted);
    EXPECT_FALSE(firstDeleted);
    EXPECT_EQ(dictionary.GetObject("a"), first);
    EXPECT_EQ(added.ids, std::vector<std::string>{"a"});
    EXPECT_EQ(SkinModelTest::Messages(log), withLog ? std::vector<std::string>{kDuplicate} : std::vector<std::string>{});
    if (withLog) {
      EXPECT_EQ(log.GetMessageType(0), Vexlo::Core::IMessageLog::kError);
    }
  }
}

TEST(DynamicObjectsDictionaryTest, DetachHandsTheObjectBackWithItsFlag) {
  CDynamicObjectsDictionary dictionary;
  bool deleted = false;
  auto* object = new TrackedObject(&deleted);
  dictionary.AddObject("a", object, 1);
  EntryRecorder removed(dictionary.GetObjectRemovedEvent());

  // Neither 0 nor 1, so the check below shows that a failed detach leaves the flag alone.
  int owned = -1;
  EXPECT_EQ(dictionary.DetachObject("absent", owned), nullptr);
  EXPECT_EQ(dictionary.DetachObject(nullptr, owned), nullptr);
  EXPECT_EQ(owned, -1);
  // A separate string, whose address cannot be that of the dictionary's own copy.
  const std::string id = "a";
  EXPECT_EQ(dictionary.DetachObject(id.c_str(), owned), object);
  EXPECT_EQ(owned, 1);
  // The removed event passes the caller's text on a detach.
  EXPECT_EQ(removed.pointers, std::vector<const char*>{id.c_str()});

  // The entry is already gone, so removing it again must not delete the object. The detach gave
  // ownership back, hence the delete below.
  dictionary.RemoveObject("a");
  EXPECT_FALSE(deleted);
  EXPECT_EQ(dictionary.GetObject("a"), nullptr);
  delete object;
}

TEST(DynamicObjectsDictionaryTest, RemoveDeletesAnOwnedObjectAfterItsListenersRan) {
  CDynamicObjectsDictionary dictionary;
  bool ownedDeleted = false;
  CDynamicObject borrowed;
  dictionary.AddObject("owned", new TrackedObject(&ownedDeleted), 1);
  dictionary.AddObject("borrowed", &borrowed, 0);
  EntryRecorder removed(dictionary.GetObjectRemovedEvent());
  removed.deletedFlag = &ownedDeleted;

  dictionary.RemoveObject("owned");
  dictionary.RemoveObject("borrowed");
  // Absent and null identifiers are ignored without an event, which is why only two entries are
  // recorded.
  dictionary.RemoveObject("absent");
  dictionary.RemoveObject(nullptr);

  EXPECT_TRUE(ownedDeleted);
  EXPECT_EQ(removed.ids, (std::vector<std::string>{"owned", "borrowed"}));
  EXPECT_TRUE(removed.aliveWhenNotified.at(0));
  EXPECT_EQ(removed.objects.at(1), &borrowed);
}

TEST(DynamicObjectsDictionaryTest, ClearNotifiesEveryEntryWithTheDictionarysCopy) {
  CDynamicObjectsDictionary dictionary;
  EntryRecorder removed(dictionary.GetObjectRemovedEvent());
  // Clearing an empty dictionary notifies nobody.
  dictionary.Clear();
  EXPECT_TRUE(removed.ids.empty());

  bool deleted[3] = {false, false, false};
  std::vector<const char*> copies;
  EntryRecorder added(dictionary.GetObjectAddedEvent());
  // Each identifier is a temporary that ends with its statement, so the dictionary has to keep a
  // copy of the text.
  for (int i = 0; i < 3; ++i) dictionary.AddObject(std::to_string(i).c_str(), new TrackedObject(&deleted[i]), 1);

  dictionary.Clear();

  EXPECT_EQ(dictionary.GetCount(), 0);
  // Compared as sets, because the order in which entries are cleared is not part of the check.
  // Equal pointers show that both events pass the same stored text.
  EXPECT_EQ(std::set<std::string>(removed.ids.begin(), removed.ids.end()), (std::set<std::string>{"0", "1", "2"}));
  EXPECT_EQ(std::set<const char*>(removed.pointers.begin(), removed.pointers.end()),
            std::set<const char*>(added.pointers.begin(), added.pointers.end()));
  for (bool each : deleted) EXPECT_TRUE(each);
}

TEST(DynamicObjectsDictionaryTest, DestructionClearsOwnedEntries) {
  bool deleted = false;
  {
    CDynamicObjectsDictionary dictionary;
    dictionary.AddObject("a", new TrackedObject(&deleted), 1);
  }
  EXPECT_TRUE(deleted);
}

TEST(DynamicObjectsDictionaryTest, IdentifiersAreWholeCaseSensitiveTexts) {
  CDynamicObjectsDictionary dictionary;
  CDynamicObject lower, upper, unnamed;
  EXPECT_TRUE(dictionary.AddObject("gain", &lower, 0));
  EXPECT_TRUE(dictionary.AddObject("Gain", &upper, 0));
  // A null identifier is stored as the empty text. Looking it up takes "", because a null lookup
  // finds nothing.
  EXPECT_TRUE(dictionary.AddObject(nullptr, &unnamed, 0));

  EXPECT_EQ(dictionary.GetObject("gain"), &lower);
  EXPECT_EQ(dictionary.GetObject("Gain"), &upper);
  EXPECT_EQ(dictionary.GetObject(""), &unnamed);
  EXPECT_EQ(dictionary.GetObject(nullptr), nullptr);
  // The dictionary resolves no dotted suffix: "gain" being present does not make "gain.default"
  // known.
  EXPECT_EQ(dictionary.GetObject("gain.default"), nullptr);
}

TEST(DynamicObjectsDictionaryTest, IteratorsWalkEveryEntryOnce) {
  CDynamicObjectsDictionary dictionary;
  // The caller owns the iterator and has to delete it; First positions it before the walk.
  auto* empty = dictionary.GetObjects();
  empty->First();
  EXPECT_TRUE(empty->IsDone());
  delete empty;

  CDynamicObject a, b;
  dictionary.AddObject("a", &a, 0);
  dictionary.AddObject("b", &b, 0);
  std::set<Vexlo::Runtime::IDynamicObject*> walked;
  auto* objects = dictionary.GetObjects();
  for (objects->First(); !objects->IsDone(); objects->Next()) walked.insert(&objects->GetCurrent());
  delete objects;
  std::set<const Vexlo::Runtime::IDynamicObject*> walkedConst;
  const CDynamicObjectsDictionary& constDictionary = dictionary;
  auto* constObjects = constDictionary.GetObjects();
  for (constObjects->First(); !constObjects->IsDone(); constObjects->Next())
    walkedConst.insert(&constObjects->GetCurrent());
  constObjects->First();
  // Ends the walk from the first of two entries, so IsDone cannot be true merely because the
  // entries ran out.
  constObjects->Finish();
  EXPECT_TRUE(constObjects->IsDone());
  delete constObjects;

  EXPECT_EQ(walked, (std::set<Vexlo::Runtime::IDynamicObject*>{&a, &b}));
  EXPECT_EQ(walkedConst.size(), 2u);
  EXPECT_EQ(SkinModelTest::Ids(dictionary), (std::set<std::string>{"a", "b"}));
}

}  // namespace

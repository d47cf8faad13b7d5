/*
 * Checks the order in which skin collections create, disconnect and destroy their items. A
 * recording factory, its items and an event recorder write into one shared journal, and the tests
 * compare the journal line by line after each step. A plain collection reacts to SetCount and
 * PreCompile; a FOREACH collection has no count of its own but follows its source collections. The
 * journal must outlive the collections, because a factory still writes to it when it is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Vexlo/AppEngine/SkinCollection.h"
#include "Vexlo/Core/Command.h"

namespace {

using namespace Vexlo::AppEngine;

// Writes every call of a collection, and the events around them, into one
// journal: the order is what the tests check.
struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& line) { lines.push_back(line); }
  // Empties the journal by swapping, so the next check sees only the lines written after this
  // call.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(lines);
    return taken;
  }
};

class RecordingItem : public ISkinCollectionItem {
 public:
  // The journal is held by reference and must outlive the item; the name is the item's own copy.
  RecordingItem(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
  void Disconnect() override { m_journal.Add("disconnect " + m_name); }

 private:
  Journal& m_journal;
  std::string m_name;
};

class RecordingFactory : public ISkinCollectionItemFactory {
 public:
  // Items of a factory with a prefix are named by it: "voice 2".
  RecordingFactory(Journal& journal, std::vector<std::string> attributeNames, std::string prefix = "")
      : m_journal(journal), m_attributeNames(std::move(attributeNames)), m_prefix(std::move(prefix)) {}
  ~RecordingFactory() override { m_journal.Add("factory gone"); }
  int GetCount() const override { return static_cast<int>(m_items.size()); }
  // Growing happens here and shrinking in EndResize. New slots thus exist before CreateItem fills
  // them, and slots to be removed stay addressable until DestroyItem has run. Going from 1 to 3
  // gives delta 2 and two empty slots, 1 and 2.
  void BeginResize(int delta) override {
    m_journal.Add("begin " + std::to_string(delta));
    if (delta > 0) m_items.resize(m_items.size() + delta);
  }
  bool CreateItem(int index, const Vexlo::Containers::IConstNamedAttributes& attributes) override {
    return Create("create", index, attributes);
  }
  bool CreateTemplateItem(int index, const Vexlo::Containers::IConstNamedAttributes& attributes) override {
    return Create("template", index, attributes);
  }
  // Only empties the slot; the vector keeps its size, so the indexes of the remaining calls stay
  // valid until EndResize.
  void DestroyItem(int index) override {
    m_journal.Add("destroy " + std::to_string(index));
    m_items[index].reset();
  }
  ISkinCollectionItem* GetItem(int index) const override { return m_items[index].get(); }
  // A negative delta cuts the emptied slots off the end: 4 items and delta -3 leave 1.
  void EndResize(int delta) override {
    m_journal.Add("end " + std::to_string(delta));
    if (delta < 0) m_items.resize(m_items.size() + delta);
  }

 private:
  // Shared by normal and template items, which differ only in the first word of the line. An
  // attribute that is not set adds nothing to the line, so the journal also shows which attributes
  // were absent.
  bool Create(const char* what, int index, const Vexlo::Containers::IConstNamedAttributes& attributes) {
    std::string line = std::string(what) + " " + std::to_string(index);
    for (const std::string& name : m_attributeNames)
      if (const char* value = attributes.GetValue(name.c_str())) line += " " + name + "=" + value;
    m_journal.Add(line);
    // The slot must exist by now, which BeginResize has seen to.
    m_items[index] = std::make_unique<RecordingItem>(m_journal, m_prefix + std::to_string(index));
    return true;
  }

  Journal& m_journal;
  std::vector<std::string> m_attributeNames;
  std::string m_prefix;
  std::vector<std::unique_ptr<RecordingItem>> m_items;
};

// Journals both count events of a collection.
class EventsRecorder {
 public:
  // Registers the two member commands as listeners, so the recorder must leave before it is
  // destroyed, and it must not be moved while it is registered.
  EventsRecorder(Vexlo::DataModel::IConstCollection& collection, Journal& journal, const std::string& name)
      : m_collection(collection), m_journal(journal), m_name(name) {
    collection.GetCountChangingEvent().AddListener(m_changing);
    collection.GetCountChangedEvent().AddListener(m_changed);
  }
  ~EventsRecorder() { Leave(); }
  void Leave() {
    // Leaving twice is harmless: the destructor calls this again after an explicit Leave, and by
    // then the collection may be gone.
    if (m_left) return;
    m_left = true;
    m_collection.GetCountChangingEvent().RemoveListenerAll(&m_changing);
    m_collection.GetCountChangedEvent().RemoveListenerAll(&m_changed);
  }
  // For a collection that is gone: its events went with it.
  void Forget() { m_left = true; }

 private:
  void OnChanging(int count) { m_journal.Add(m_name + " changing " + std::to_string(count)); }
  void OnChanged() { m_journal.Add(m_name + " changed"); }

  // Only a reference: if the collection goes first, Forget has to be called, or the destructor
  // would reach into a destroyed object.
  Vexlo::DataModel::IConstCollection& m_collection;
  Journal& m_journal;
  std::string m_name;
  bool m_left = false;
  Vexlo::Core::TArgCommand<EventsRecorder, int> m_changing{this, &EventsRecorder::OnChanging};
  Vexlo::Core::TCommand<EventsRecorder> m_changed{this, &EventsRecorder::OnChanged};
};

using Lines = std::vector<std::string>;

TEST(SkinCollection, CountChangesBuildAndDestroyOnlyTheDifference) {
  Journal journal;
  auto collection = std::make_unique<CSkinCollection>("voice");
  collection->SetCount(2);
  // The count is kept until a factory exists.
  collection->SetItemFactory(new RecordingFactory(journal, {"item_id", "slot"}));
  // Recorded only from here on, so the build of the two items below shows no count events. The
  // recorder is on the heap but leaves explicitly further down, before the collection goes.
  auto events = std::make_unique<EventsRecorder>(*collection, journal, "voice");
  // The factory also asks for "slot", but the collection passes the item's name as "item_id"
  // unless told otherwise, so no slot appears.
  EXPECT_EQ(journal.Take(), (Lines{"begin 2", "create 0 item_id=voice[0]", "create 1 item_id=voice[1]", "end 2"}));

  // Items 0 and 1 are left alone; only the difference of 2 is built, between the changing and the
  // changed event.
  collection->SetCount(4);
  EXPECT_EQ(journal.Take(), (Lines{"voice changing 4", "begin 2", "create 2 item_id=voice[2]",
                                   "create 3 item_id=voice[3]", "end 2", "voice changed"}));
  // Setting the same count again touches neither the items nor the listeners.
  collection->SetCount(4);
  EXPECT_TRUE(journal.Take().empty());

  // Every removed item is disconnected before any is destroyed.
  collection->SetCount(1);
  EXPECT_EQ(journal.Take(), (Lines{"voice changing 1", "begin -3", "disconnect 1", "disconnect 2", "disconnect 3",
                                   "destroy 1", "destroy 2", "destroy 3", "end -3", "voice changed"}));

  // A negative count is none, a huge one the limit.
  collection->SetCount(-5);
  EXPECT_EQ(collection->GetCount(), 0);
  collection->SetCount(2147483647);
  EXPECT_EQ(collection->GetCount(), CSkinCollectionBase::kMaxItemCount);
  collection->SetCount(3);
  // The lines of the three jumps (0, the limit, 3) are thrown away; only the resulting counts
  // matter there.
  journal.Take();

  // The disconnection detaches the items and keeps them.
  collection->Disconnect();
  EXPECT_EQ(journal.Take(), (Lines{"disconnect 0", "disconnect 1", "disconnect 2"}));

  // Going, the collection removes its items and tells it before its
  // factory goes.
  events->Leave();
  // A second recorder is needed because the first has to leave while the collection is still
  // alive, and this one should witness the destruction.
  EventsRecorder last(*collection, journal, "voice");
  collection.reset();
  // The collection no longer exists, so the recorder must not try to remove its listeners when the
  // test ends.
  last.Forget();
  // The items are disconnected again although Disconnect was called before, so an item has to cope
  // with more than one disconnection.
  EXPECT_EQ(journal.Take(), (Lines{"voice changing 0", "begin -3", "disconnect 0", "disconnect 1", "disconnect 2",
                                   "destroy 0", "destroy 1", "destroy 2", "end -3", "voice changed",
                                   "factory gone"}));
}

TEST(SkinCollection, TemplateItem) {
  // Declared before the collection and so destroyed after it, as the factory writes "factory gone"
  // on its way out.
  Journal journal;
  CSkinCollection collection("voice");
  collection.SetItemAttributeName("slot");
  // Without a template item nothing is removed.
  collection.RemoveTemplateItem();
  collection.SetItemFactory(new RecordingFactory(journal, {"item_id", "slot"}));
  EXPECT_TRUE(collection.PreCompile());
  // The second call succeeds without making another template item: the journal below holds one
  // creation only.
  EXPECT_TRUE(collection.PreCompile());
  // The chosen attribute name "slot" replaces "item_id", and the template's name has empty
  // brackets in place of an index.
  EXPECT_EQ(journal.Take(), (Lines{"begin 1", "template 0 slot=voice[]", "end 1"}));
  // The template item takes a slot in the factory but does not count as an item of the collection.
  EXPECT_EQ(collection.GetCount(), 0);
  collection.DisconnectTemplateItem();
  collection.RemoveTemplateItem();
  // Disconnecting and removing are separate steps: the removal itself only resizes and destroys,
  // so the caller disconnects first.
  EXPECT_EQ(journal.Take(), (Lines{"disconnect 0", "begin -1", "destroy 0", "end -1"}));
  // A repeated removal finds no template item and leaves the factory alone.
  collection.RemoveTemplateItem();
  EXPECT_TRUE(journal.Take().empty());
}

TEST(SkinCollection, ForEachFollowsTheSmallestCount) {
  Journal journal;
  CSkinCollection voice("voice");
  CSkinCollection bus("bus");
  voice.SetCount(3);
  bus.SetCount(5);
  {
    CForEachSkinCollection alone("none");
    EXPECT_EQ(alone.GetCount(), 0);
  }
  // Declared after its sources and therefore destroyed before them.
  CForEachSkinCollection each("each");
  each.SetItemFactory(new RecordingFactory(journal, {"item_id", "voice_item_id", "bus_item_id"}, "each "));
  each.AddSourceCollection("voice", voice);
  each.AddSourceCollection("bus", bus);
  // The sources have 3 and 5 items, and the smaller count wins.
  EXPECT_EQ(each.GetCount(), 3);
  Lines lines = journal.Take();
  // Five lines mean one build: begin, three creations, end. The source with 5 items was added
  // second and left the count at 3, so it caused no rebuild, and the line of item 2 names the
  // voice item but no bus item.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], "create 2 item_id=each[2] voice_item_id=voice[2]");

  // A source's template item comes before the FOREACH's own.
  voice.SetItemFactory(new RecordingFactory(journal, {"item_id"}, "voice "));
  // Getting a factory makes the voice collection build its three items; those lines are not of
  // interest.
  journal.Take();
  CSkinCollection empty("empty");
  CForEachSkinCollection templated("t");
  templated.SetItemFactory(new RecordingFactory(journal, {"voice_item_id", "empty_item_id"}));
  // This source has no factory and no items, yet its name still reaches the template item as
  // "empty[]".
  templated.AddSourceCollection("empty", empty);
  EXPECT_TRUE(templated.PreCompile());
  EXPECT_EQ(journal.Take(), (Lines{"begin 1", "template 0 empty_item_id=empty[]", "end 1"}));

  // Items beyond a source's new count are disconnected while it changes and
  // destroyed once it has.
  EventsRecorder voiceEvents(voice, journal, "voice");
  EventsRecorder eachEvents(each, journal, "each");
  voice.SetCount(1);
  // The prefixes tell the two collections' disconnections apart. Items 1 and 2 of "each" are
  // disconnected before the voice items they refer to go, and destroyed in its own resize, which
  // runs before the recorder sees "voice changed". In that resize they are disconnected a second
  // time. The first pair of destroy lines belongs to voice, the second to each.
  EXPECT_EQ(journal.Take(),
            (Lines{"disconnect each 1", "disconnect each 2", "voice changing 1", "begin -2", "disconnect voice 1",
                   "disconnect voice 2", "destroy 1", "destroy 2", "end -2", "each changing 1", "begin -2",
                   "disconnect each 1", "disconnect each 2", "destroy 1", "destroy 2", "end -2", "each changed",
                   "voice changed"}));
  EXPECT_EQ(each.GetCount(), 1);

  // Disconnected, it follows nothing more.
  each.Disconnect();
  journal.Take();
  // The source grows back to 3, but the disconnected follower stays at the 1 it had.
  voice.SetCount(3);
  EXPECT_EQ(each.GetCount(), 1);
  voiceEvents.Leave();
  eachEvents.Leave();
}

}  // namespace

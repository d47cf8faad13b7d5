/*
 * Checks how COLLECTION and FOREACH elements become indexed objects in a model, and how these come
 * and go as counts change. Documents are parsed into the fixture's model, then collections are
 * resized through their own interface or through the count parameter published beside them, and
 * items are looked up under ids such as voice[1].gain. A for-each collection follows its source
 * collections, and a saved state can bring removed items back. Limits apply both to a single
 * collection and to a document as a whole. Item factories made elsewhere can be handed to a
 * collection while it is being built.
 */
#include <gtest/gtest.h>

#include <string>

#include "SkinModelFactoryTestSupport.h"
#include "SkinParserTestSupport.h"
#include "Vexlo/AppEngine/ModelState.h"
#include "Vexlo/AppEngine/SkinCollection.h"
#include "Vexlo/AppEngine/SkinModelCollectionItems.h"

namespace {

using namespace Vexlo::AppEngine;
using SkinModelFactoryTest::ModelFile;
using Vexlo::DataModel::ICollection;
using Vexlo::DataModel::IConstCollection;

using WParam = ParamKind::W;

class ModelCollections : public ModelFile {
 protected:
  // Matches a fragment of a message, for texts that begin with something the test does not want to
  // fix.
  bool LoggedContaining(const std::string& part) const {
    for (const std::string& message : Messages())
      if (message.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ModelCollections, ItemsLiveInTheModelAndFollowTheCount) {
  // The content is a template: $item_id$ becomes voice[0] and voice[1], which yields voice[0].gain
  // and voice[1].gain.
  ASSERT_TRUE(Parse("<COLLECTION id=\"voice\" count=\"2\" max_count=\"8\" exposed=\"true\" persistent=\"true\">"
                    "<PARAM id=\"$item_id$.gain\" max=\"4\" persistent=\"true\"/><PARAM id=\"$item_id$.unused\"/>"
                    "</COLLECTION>"))
      << ::testing::PrintToString(Messages());
  auto* voice = Find<ICollection>("voice");
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->GetCount(), 2);
  EXPECT_NE(Find<WParam>("voice[1].gain"), nullptr);
  EXPECT_NE(model->GetPersistentDictionary().GetObject("voice[1].gain"), nullptr);
  // Only what the pre-pass found required is made; the template item is gone.
  EXPECT_EQ(model->GetObjectsDictionary().GetObject("voice[0].unused"), nullptr);
  EXPECT_EQ(model->GetObjectsDictionary().GetObject("voice[].gain"), nullptr);

  // The collection publishes its count as a writable parameter, whose maximum of 8 comes from
  // max_count.
  auto* count = Find<WParam>("voice.count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->GetValue(), 2.0);
  EXPECT_EQ(count->GetInfo().GetMaxValue(), 8.0);
  // Writing the parameter resizes the collection: going from 2 to 4 creates the items voice[2] and
  // voice[3].
  count->SetValue(4.0);
  EXPECT_EQ(voice->GetCount(), 4);
  ASSERT_NE(Find<WParam>("voice[3].gain"), nullptr);
  Find<WParam>("voice[3].gain")->SetValue(3.0);

  // The state carries the count first, then the items' values.
  CModelState state;
  model->SaveState(state);
  // Shrinking destroys the items from voice[1] up together with their objects, and the count
  // parameter follows in the other direction.
  voice->SetCount(1);
  EXPECT_EQ(model->GetObjectsDictionary().GetObject("voice[1].gain"), nullptr);
  EXPECT_EQ(count->GetValue(), 1.0);
  // A value can only land on an item that exists, so the count of 4 must be restored before
  // voice[3].gain can take its 3.0 back.
  model->LoadState(state, false);
  EXPECT_EQ(voice->GetCount(), 4);
  ASSERT_NE(Find<WParam>("voice[3].gain"), nullptr);
  EXPECT_EQ(Find<WParam>("voice[3].gain")->GetValue(), 3.0);
}

TEST_F(ModelCollections, ForEachFollowsItsSources) {
  // The FOREACH stands before the collections it names, so the build has to cope with sources
  // declared later.
  ASSERT_TRUE(Parse("<FOREACH id=\"meter\" collection_id=\"voice;bus\" exposed=\"true\">"
                    "<STRING id=\"$item_id$.name\" default=\"$voice_item_id$\" exposed=\"true\"/></FOREACH>"
                    "<COLLECTION id=\"voice\" count=\"3\"><PARAM id=\"$item_id$.gain\" exposed=\"true\"/></COLLECTION>"
                    "<COLLECTION id=\"bus\" count=\"2\"/>"))
      << ::testing::PrintToString(Messages());
  auto* meter = Find<IConstCollection>("meter");
  ASSERT_NE(meter, nullptr);
  // The shorter source decides: voice has 3 items and bus has 2, so there are 2.
  EXPECT_EQ(meter->GetCount(), 2);
  auto* name = Find<StringKind::W>("meter[1].name");
  ASSERT_NE(name, nullptr);
  // $voice_item_id$ stands for the item of voice at the same index, so the second name reads
  // voice[1].
  EXPECT_STREQ(name->GetValue(), "voice[1]");
  auto* count = Find<ParamKind::R>("meter.count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->GetValue(), 2.0);
  // The count follows the sources and cannot be written: it is found as readable only, unlike the
  // count of a COLLECTION.
  EXPECT_EQ(Find<WParam>("meter.count"), nullptr);

  // With voice at 1 and bus still at 2 the shorter is now 1, so meter[1] goes with its objects.
  Find<ICollection>("voice")->SetCount(1);
  EXPECT_EQ(meter->GetCount(), 1);
  EXPECT_EQ(count->GetValue(), 1.0);
  EXPECT_EQ(model->GetObjectsDictionary().GetObject("meter[1].name"), nullptr);
}

TEST_F(ModelCollections, DocumentCountsAndFailures) {
  struct Case {
    const char* attributes;
    int count;
    // Null where the case makes no claim about the log.
    const char* message;
  } cases[] = {
      {"count=\"10\" max_count=\"4\"", 4, nullptr},
      {"count=\"-1\"", 0, nullptr},
      {"count=\"-5\" min_count=\"-9\"", 0, "c: a negative collection count is refused."},
      {"count=\"2147483647\"", CSkinCollectionBase::kMaxItemCount, "c: the collection count is capped to 4096."},
  };
  // A count of 10 is held to the maximum of 4, and -1 ends at 0. A min_count of -9 would allow -5,
  // but the collection refuses it and stays at 0. 2147483647 is capped to 4096.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    log.Clear();
    model->Clear();
    factory.reset();
    // An out-of-range count is corrected and does not fail the document.
    EXPECT_TRUE(Parse(std::string("<COLLECTION id=\"c\" ") + c.attributes + "/>"));
    ASSERT_NE(Find<ICollection>("c"), nullptr);
    EXPECT_EQ(Find<ICollection>("c")->GetCount(), c.count);
    if (c.message) {
      EXPECT_TRUE(Logged(c.message));
    }
  }

  log.Clear();
  model->Clear();
  factory.reset();
  // Three faulty elements share one document to show that each is reported, so a failure does not
  // stop the parsing of what follows.
  EXPECT_FALSE(Parse("<COLLECTION count=\"1\"><PARAM id=\"p\"/></COLLECTION><FOREACH/>"
                     "<COLLECTION id=\"bad\" count=\"1\"><PARAM_LINK from=\"x\"/></COLLECTION>",
                     false));
  EXPECT_TRUE(Logged("Cannot create collection, id field is empty."));
  EXPECT_TRUE(Logged("Cannot create \"foreach\" collection, collection_id field is empty."));
  // The items' own messages reach the model's log.
  EXPECT_TRUE(LoggedContaining(": invalid link, missing to attribute."));
  // The content of the refused collection must not spill into the model as ordinary objects.
  EXPECT_EQ(model->GetObjectsDictionary().GetObject("p"), nullptr);
}

// Nested counts multiply: the document's items are bounded as a whole.
TEST_F(ModelCollections, NestedCollectionsShareOneBudget) {
  // The document asks for 3 outer and 3 * 4 = 12 inner items, 15 in all, against a budget of 12.
  Factory().SetCollectionItemBudget(std::make_shared<CCollectionItemBudget>(12));
  // The inner items need a name of their own: the outer one is substituted
  // in the whole content.
  EXPECT_TRUE(Parse("<COLLECTION id=\"outer\" count=\"3\">"
                    "<COLLECTION id=\"$item_id$.inner\" item_name=\"inner_id\" count=\"4\">"
                    "<PARAM id=\"$inner_id$.p\" persistent=\"true\"/></COLLECTION></COLLECTION>"))
      << ::testing::PrintToString(Messages());
  // Three inner items are refused, yet the message appears once and not per item.
  EXPECT_EQ(CountLogged("The collections of one document hold at most 12 items: the others are not built."), 1);
  // Three outer items and the first nine inner ones fit.
  EXPECT_NE(Find<WParam>("outer[1].inner[3].p"), nullptr);
  // The nine inner places are spread in order: four in outer[0], four in outer[1] and one in
  // outer[2], so inner[0] is the last that fits there.
  EXPECT_NE(Find<WParam>("outer[2].inner[0].p"), nullptr);
  EXPECT_EQ(Find<WParam>("outer[2].inner[1].p"), nullptr);

  // Items that go give their room back.
  Find<ICollection>("outer")->SetCount(1);
  // After shrinking, one outer and four inner items remain, 5 of the 12. The second outer item
  // needs 5 more and reaches 10, so it is complete this time.
  Find<ICollection>("outer")->SetCount(2);
  EXPECT_NE(Find<WParam>("outer[1].inner[3].p"), nullptr);
}

// What the skin's UI handler does: its own end handler hands an item factory
// of its own to the collection the element made.
class CountingFactory : public ISkinCollectionItemFactory {
 public:
  // Counts living factories, so the test can tell a kept one from a destroyed one.
  explicit CountingFactory(int& alive) : m_alive(alive) { ++m_alive; }
  ~CountingFactory() override { --m_alive; }
  int GetCount() const override { return m_count; }
  // Growth is counted before the items are made and shrinkage only in EndResize, so during a
  // resize the count covers the items being created or destroyed.
  void BeginResize(int delta) override {
    if (delta > 0) m_count += delta;
  }
  bool CreateItem(int, const Vexlo::Containers::IConstNamedAttributes&) override { return true; }
  bool CreateTemplateItem(int, const Vexlo::Containers::IConstNamedAttributes&) override { return true; }
  void DestroyItem(int) override {}
  ISkinCollectionItem* GetItem(int) const override { return nullptr; }
  void EndResize(int delta) override {
    if (delta < 0) m_count += delta;
  }

 private:
  // Refers to a counter of the test, which must outlive the factories.
  int& m_alive;
  int m_count = 0;
};

TEST_F(ModelCollections, ItemFactoriesFromElsewhere) {
  int alive = 0;
  // Called for its effect: the factory must exist before the handler below uses the pointer
  // directly.
  Factory();
  parser.AddEndElementHandler("COLLECTION", new SkinParserTest::CFunctionEndHandler([&] {
    // The recorded content is handed to the caller, who must delete it. The PARAM inside is
    // therefore dropped and not built.
    delete parser.StopContentRecording(nullptr);
    // The collection just opened is still pending and takes ownership of this factory, which is
    // why one stays alive after parsing.
    factory->SetCollectionItemFactory(new CountingFactory(alive));
    return true;
  }));
  ASSERT_TRUE(parser.ParseString("<MODEL><COLLECTION id=\"c\" count=\"3\"><PARAM/></COLLECTION></MODEL>"));
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(Find<ICollection>("c")->GetCount(), 3);
  // Nothing pending: the factory is destroyed.
  factory->SetCollectionItemFactory(new CountingFactory(alive));
  factory->SetForEachItemFactory(new CountingFactory(alive));
  EXPECT_EQ(alive, 1);
  // Clearing the model destroys the collection and with it the item factory. This must happen
  // while alive still exists, since the destructor writes to it.
  model->Clear();
  EXPECT_EQ(alive, 0);
}

}  // namespace

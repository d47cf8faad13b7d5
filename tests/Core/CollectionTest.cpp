/*
 * Exercises the containers that show elements through an interface: owning collections, views that
 * window or join other vectors, value vectors, folders and map iterators. Most tests build a
 * source, look at it through the interface type, change one side and check what the other side
 * sees. Identity is checked by comparing addresses, which tells a view of an element from a copy
 * of it. Lifetime is checked with a shared destruction counter or with reference counts, so tests
 * using the counter reset it just before the part they measure.
 */
#include "Vexlo/Containers/Folder.h"
#include "Vexlo/Containers/IValueVector.h"
#include "Vexlo/Containers/PointersValueVector.h"
#include "Vexlo/Containers/StdConstValueIterator.h"
#include "Vexlo/Containers/VectorAdapter.h"
#include "Vexlo/Containers/ValueVector.h"
#include "Vexlo/Containers/VectorMux.h"
#include "Vexlo/Core/Array.h"
#include "Vexlo/Core/RefCountItem.h"
#include "Vexlo/Core/Dirty.h"
#include "Vexlo/CoreUtilities/Collection.h"

#include <boost/unordered_map.hpp>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Vexlo::Containers::IConstValueVector;
using Vexlo::Containers::IConstVector;
using Vexlo::Containers::IVector;
using Vexlo::Core::CDirty;
using Vexlo::Core::IDirty;
using Vexlo::Containers::IValueVector;
using Vexlo::CoreUtilities::TCollection;
using Vexlo::CoreUtilities::TDynamicCollection;

// An element interface and class for the collections, counting destructions.
class IItem
{
public:
    virtual int Id() const = 0;
    virtual void SetId(int id) = 0;
    virtual ~IItem() = default;
};

// Derives virtually from its interface, so converting a CItem pointer to IItem may adjust the
// address. The collections therefore have to convert each element properly and cannot reinterpret
// their storage.
class CItem : public virtual IItem
{
public:
    // Shared by the whole file and also raised by temporaries. Set it to zero right before the
    // scope being measured.
    static inline int destroyed = 0;
    explicit CItem(int id = 0) : id_(id) {}
    CItem(const CItem& other) : id_(other.id_) {}
    CItem& operator=(const CItem&) = default;
    ~CItem() override { ++destroyed; }
    int Id() const override { return id_; }
    void SetId(int id) override { id_ = id; }

private:
    int id_;
};

using CItems = TCollection<CItem, IItem, IVector<IItem>>;
using CConstItems = TCollection<CItem, IItem, IConstVector<IItem>>;

// Reads through the interface only, so the same helper serves collections, muxes and windows, and
// exercises their GetCount and GetItem together.
std::vector<int> Ids(const IConstVector<IItem>& v)
{
    std::vector<int> ids;
    for (int i = 0; i < v.GetCount(); ++i)
        ids.push_back(v.GetItem(i).Id());
    return ids;
}

// A growable value vector standing in for a source the views follow.
class CDoubles : public virtual IConstValueVector<double>
{
public:
    // Public so that a test can grow the source behind a view's back.
    std::vector<double> values;
    int GetCount() const override { return static_cast<int>(values.size()); }
    double GetValue(int index) const override { return values[index]; }
};

using TextMap = boost::unordered_map<std::string, Vexlo::Core::CCharString>;

// std::string has no GetString, so keys of this map need their own converter.
struct CKeyText
{
    // The result points into the key held by the map, so it is valid only as long as that entry
    // exists.
    template <class Node>
    static const char* Convert(const Node& node) { return node.first.c_str(); }
};
using KeyIterator = Vexlo::Containers::TStdConstValueIterator<TextMap, CKeyText>;
using ValueIterator =
    Vexlo::Containers::TStdConstValueIterator<TextMap, Vexlo::Containers::CStdValueTextConverter>;

TEST(DirtyTest, StartsClearAndFollowsSetAndClear)
{
    CDirty flag;
    IDirty& dirty = flag;
    EXPECT_FALSE(dirty.IsDirty());
    dirty.SetDirty();
    EXPECT_TRUE(dirty.IsDirty());
    // Setting twice must act as a flag and not as a count: the single clear below has to undo
    // both.
    dirty.SetDirty();
    EXPECT_TRUE(dirty.IsDirty());
    dirty.ClearDirty();
    EXPECT_FALSE(dirty.IsDirty());
}

TEST(CollectionTest, CopiesInitialElementsAndDeletesEachOnce)
{
    const CItem initial[3] = {CItem(4), CItem(5), CItem(6)};
    // Reset after the source array exists, so that from here on only the collection's own elements
    // can raise the counter.
    CItem::destroyed = 0;
    {
        CItems items(3, initial);
        EXPECT_EQ(std::vector<int>({4, 5, 6}), Ids(items));
        // Different addresses prove that the collection holds copies and does not refer to the
        // caller's array.
        EXPECT_NE(static_cast<const IItem*>(&initial[0]), &items.GetItem(0));

        IVector<IItem>& writable = items;
        writable.GetItem(1).SetId(50);
        EXPECT_EQ(50, items.GetItem(1).Id());
        EXPECT_EQ(5, initial[1].Id());
        // Still zero, so building the collection made no temporary elements that were destroyed
        // along the way.
        EXPECT_EQ(0, CItem::destroyed);
    }
    // The source array is still alive here, so the three destructions are exactly those of the
    // collection's elements.
    EXPECT_EQ(3, CItem::destroyed);
}

TEST(CollectionTest, EmptyAndDefaultConstructedCollections)
{
    CConstItems empty(0, nullptr);
    EXPECT_EQ(0, empty.GetCount());

    // A count without a source array asks for default-constructed elements, whose id is 0.
    CConstItems defaults(2, nullptr);
    EXPECT_EQ(std::vector<int>({0, 0}), Ids(defaults));
}

TEST(VectorMuxTest, ShowsFirstThenSecondAndSwaps)
{
    const CItem one[1] = {CItem(100)};
    const CItem three[3] = {CItem(0), CItem(1), CItem(2)};
    CConstItems first(1, one);
    CConstItems second(3, three);

    // The mux refers to both vectors and copies nothing, so they must outlive it.
    Vexlo::Containers::TConstVectorMux<IItem> mux(&first, &second);
    EXPECT_EQ(4, mux.GetCount());
    EXPECT_EQ(std::vector<int>({100, 0, 1, 2}), Ids(mux));
    // Index 1 is past the one element of the first vector, so it becomes index 1 - 1 = 0 of the
    // second.
    EXPECT_EQ(&second.GetItem(0), &mux.GetItem(1));

    mux.Swap();
    EXPECT_EQ(4, mux.GetCount());
    EXPECT_EQ(std::vector<int>({0, 1, 2, 100}), Ids(mux));
    // After the swap the three-element vector comes first, and index 3 becomes 3 - 3 = 0 of the
    // other one.
    EXPECT_EQ(&first.GetItem(0), &mux.GetItem(3));
}

TEST(VectorMuxTest, EmptyFirstVectorShowsSecondOnly)
{
    CConstItems first(0, nullptr);
    const CItem two[2] = {CItem(7), CItem(8)};
    CConstItems second(2, two);
    Vexlo::Containers::TConstVectorMux<IItem> mux(&first, &second);
    // Index 0 already belongs to the second vector here, so the choice must rest on the first
    // one's count and not assume that it has an element.
    EXPECT_EQ(std::vector<int>({7, 8}), Ids(mux));
}

TEST(VectorAdapterTest, WindowStartsAtOffset)
{
    const CItem six[6] = {CItem(0), CItem(1), CItem(2), CItem(3), CItem(4), CItem(5)};
    CItems source(6, six);

    // The arguments are source, offset and count: offset 2 with count 3 covers source indices 2, 3
    // and 4.
    Vexlo::Containers::TConstVectorAdapter<IItem, IItem, IConstVector<IItem>> window(
        &source, 2, 3);
    EXPECT_EQ(std::vector<int>({2, 3, 4}), Ids(window));
    EXPECT_EQ(&source.GetItem(2), &window.GetItem(0));

    Vexlo::Containers::TVectorAdapter<IItem, IItem, IVector<IItem>> writable(&source, 1, 2);
    // Window index 1 plus offset 1 is source index 2, so the write must land on that element of
    // the source.
    writable.GetItem(1).SetId(20);
    EXPECT_EQ(20, source.GetItem(2).Id());
    EXPECT_EQ(2, writable.GetCount());
}

TEST(VectorAdapterTest, DefaultViewIsEmpty)
{
    // A view without a source must answer a count of zero instead of asking a source it does not
    // have.
    Vexlo::Containers::TConstVectorAdapter<IItem, IItem, IConstVector<IItem>> view;
    EXPECT_EQ(0, view.GetCount());
    Vexlo::Containers::TConstValueVectorAdapter<double, IConstValueVector<double>> values;
    EXPECT_EQ(0, values.GetCount());
}

TEST(VectorAdapterTest, DirtyFlagWindow)
{
    TCollection<CDirty, IDirty, IVector<IDirty>> flags(4, nullptr);
    // Source index 3 is seen at window index 3 - 2 = 1, and the flag before it stays clear.
    flags.GetItem(3).SetDirty();
    // Names the converter explicitly, because source and target element are the same interface
    // here and need no conversion.
    Vexlo::Containers::TConstVectorAdapter<IDirty, IDirty, IConstVector<IDirty>,
                                           Vexlo::Core::TIdentityConverter<IDirty, IDirty>>
        window(&flags, 2, 2);
    EXPECT_FALSE(window.GetItem(0).IsDirty());
    EXPECT_TRUE(window.GetItem(1).IsDirty());
}

TEST(VectorAdapterTest, WholeSourceViewFollowsGrowth)
{
    CDoubles source;
    source.values = {1.5, 2.5};
    // A count of -1 stands for the whole source. The view then has to ask the source for its size
    // on each call and must not remember the size it saw at construction.
    Vexlo::Containers::TConstValueVectorAdapter<double, IConstValueVector<double>> whole(
        &source, 0, -1);
    EXPECT_EQ(2, whole.GetCount());

    source.values.push_back(3.5);
    ASSERT_EQ(3, whole.GetCount());
    EXPECT_EQ(3.5, whole.GetValue(2));

    // A fixed count stays as given: one value starting at source index 1, which is 2.5.
    Vexlo::Containers::TConstValueVectorAdapter<double, IConstValueVector<double>> part(
        &source, 1, 1);
    EXPECT_EQ(1, part.GetCount());
    EXPECT_EQ(2.5, part.GetValue(0));
}

TEST(VectorAdapterTest, ArrayViewFollowsReallocation)
{
    Vexlo::Core::Array<CItem> events(2);
    events[1].SetId(11);
    // The view is given the array object and not its element storage. That is what lets it survive
    // the resize below, which may move the elements.
    Vexlo::Containers::TConstVectorAdapter<CItem, IItem, Vexlo::Core::Array<CItem>> view(
        &events, 0, -1);
    EXPECT_EQ(2, view.GetCount());
    EXPECT_EQ(11, view.GetItem(1).Id());

    events.SetSize(40);
    events[39].SetId(39);
    EXPECT_EQ(40, view.GetCount());
    EXPECT_EQ(11, view.GetItem(1).Id());
    // Equal addresses show that the view reads the array's current storage and not a block left
    // behind by the resize.
    EXPECT_EQ(&events[39], &view.GetItem(39));
}

TEST(DynamicCollectionTest, ElementsLiveInTheVectorAndAreSeenAsInterface)
{
    CItem::destroyed = 0;
    {
        TDynamicCollection<CItem, IItem> items(2);
        EXPECT_EQ(2, items.GetCount());
        // Elements are edited and resized through the concrete vector, while the collection shows
        // the same objects as IItem.
        items.GetVector()[1].SetId(9);
        items.GetVector().SetSize(3);
        items.GetVector()[2] = CItem(12);

        IVector<IItem>& writable = items;
        writable.GetItem(0).SetId(5);
        EXPECT_EQ(std::vector<int>({5, 9, 12}), Ids(items));
        EXPECT_EQ(&items.GetVector()[2], &items.GetItem(2));
        // The resize and the temporary assigned above may have destroyed items already, so
        // counting starts anew for the three that remain.
        CItem::destroyed = 0;
    }
    EXPECT_EQ(3, CItem::destroyed);
}

// Changing the count in either direction must keep the values below the smaller count. The values
// are halves, which a double holds exactly, so comparing with == is sound.
TEST(ValueVectorTest, DoublesKeepLeadingValuesAcrossCountChanges)
{
    Vexlo::Containers::ValueVector<double, double> values;
    IValueVector<double>& vector = values;
    values.SetCount(3);
    for (int i = 0; i < 3; ++i)
        vector.SetValue(i, 0.5 + i);
    // Growing to 10 may move the values to new storage, and going back to 3 must not disturb the
    // first three.
    values.SetCount(10);
    EXPECT_EQ(10, vector.GetCount());
    values.SetCount(3);
    ASSERT_EQ(3, vector.GetCount());
    EXPECT_EQ(0.5, vector.GetValue(0));
    EXPECT_EQ(1.5, vector.GetValue(1));
    EXPECT_EQ(2.5, vector.GetValue(2));
}

TEST(ValueVectorTest, TextsAreCopiedAndNeverNull)
{
    // Values are stored as CCharString but handed in and out as const char*, so a caller gets a
    // pointer into the vector's own text.
    Vexlo::Containers::ValueVector<const char*, Vexlo::Core::CCharString> texts(3);
    IValueVector<const char*>& vector = texts;
    ASSERT_NE(nullptr, vector.GetValue(0));
    EXPECT_STREQ("", vector.GetValue(0));

    std::string text = "gain";
    vector.SetValue(1, text.c_str());
    // Overwrites the caller's string after the store. A vector that had kept the pointer would no
    // longer answer "gain".
    text = "pan";
    EXPECT_STREQ("gain", vector.GetValue(1));

    // Storing null empties the text, so readers can use the result without a null check.
    vector.SetValue(1, nullptr);
    ASSERT_NE(nullptr, vector.GetValue(1));
    EXPECT_STREQ("", vector.GetValue(1));

    vector.SetValue(2, "long enough to need a bigger buffer than before");
    // The shorter text must end at its own terminator and show nothing of the longer one stored
    // before it.
    vector.SetValue(2, "short");
    EXPECT_STREQ("short", vector.GetValue(2));

    // Growing has to carry the texts over along with the slots.
    texts.SetCount(5);
    EXPECT_STREQ("short", vector.GetValue(2));
}

using CTextItem = Vexlo::Core::RefCountItem<const char*, Vexlo::Core::CCharString>;
using CTextRefs = Vexlo::Containers::ValueVector<Vexlo::Core::IRefCountItem<const char*>&,
                                                 Vexlo::Core::RefCountItemPtr<const char*>>;

// Traces the reference count of two items through storing, replacing, growing and destroying the
// vector.
TEST(ValueVectorTest, CountedReferencesRetainNewBeforeReleasingOld)
{
    auto* first = new CTextItem("first");
    auto* second = new CTextItem("second");
    {
        CTextRefs refs(1);
        Vexlo::Containers::IValueVector<Vexlo::Core::IRefCountItem<const char*>&>& vector = refs;
        vector.SetValue(0, *first);
        // One reference belongs to this test from creation and one to the vector.
        EXPECT_EQ(2, first->GetRefCount());
        EXPECT_EQ(first, &vector.GetValue(0));

        // Storing the item already held must not let it drop to zero.
        first->Release();
        ASSERT_EQ(1, first->GetRefCount());
        // The vector now holds the only reference. Releasing the old item before retaining the new
        // one would take the count from 1 to 0 and destroy the very item being stored. Retaining
        // first takes it to 2 and back to 1.
        vector.SetValue(0, *first);
        ASSERT_EQ(1, first->GetRefCount());
        EXPECT_STREQ("first", vector.GetValue(0).Get());

        second->AddRef();  // keep it observable after the vector goes
        vector.SetValue(0, *second);  // releases the last reference of first
        // Three references: the one from creation, the extra one taken above and the vector's. The
        // item named first must not be used from here on.
        EXPECT_EQ(3, second->GetRefCount());
        EXPECT_STREQ("second", vector.GetValue(0).Get());

        // Growing carries the references over without leaking or losing any.
        refs.SetCount(4);
        EXPECT_EQ(second, &vector.GetValue(0));
    }
    // Destroying the vector gave back exactly its own reference. The two left are the test's, and
    // the two releases below return them.
    EXPECT_EQ(2, second->GetRefCount());
    second->Release();
    second->Release();
}

TEST(ValueVectorTest, WindowOnCountedReferencesAnswersTheItems)
{
    auto* item = new CTextItem("curve");
    CTextRefs refs(3);
    refs.SetValue(2, *item);
    // Leaves the vector as the only owner, so the count of 1 checked at the end is the vector's.
    item->Release();

    using CRefWindow =
        Vexlo::Containers::TConstValueVectorAdapter<Vexlo::Core::IRefCountItem<const char*>&,
                                                   IConstValueVector<Vexlo::Core::IRefCountItem<const char*>&>>;
    // Offset 2 makes window index 0 answer the item stored at index 2. The other two slots were
    // never filled and stay outside the window.
    CRefWindow window(&refs, 2, 1);
    EXPECT_EQ(1, window.GetCount());
    EXPECT_EQ(item, &window.GetValue(0));
    // Neither the window nor reading through it takes a reference, so the vector has to outlive
    // the window.
    EXPECT_EQ(1, item->GetRefCount());
}

TEST(PointersValueVectorTest, AnswersObjectsByReferenceWithoutOwningThem)
{
    CItem::destroyed = 0;
    // Both objects are declared outside the inner scope, so they outlive the vector and any
    // destruction counted in it would be the vector's doing.
    CItem a(1), b(2);
    {
        Vexlo::Containers::TPointersValueVector<IItem> pointers(2);
        // The slots are filled directly through the pointer array. The vector dereferences them
        // when asked for a value, so each slot needs an object before it is read.
        pointers.GetPointers()[0] = &a;
        pointers.GetPointers()[1] = &b;
        const IConstValueVector<const IItem&>& values = pointers;
        EXPECT_EQ(2, values.GetCount());
        EXPECT_EQ(&b, &values.GetValue(1));
        EXPECT_EQ(1, values.GetValue(0).Id());
    }
    EXPECT_EQ(0, CItem::destroyed);
    // Reading the object once more shows that it is intact after the vector has gone.
    EXPECT_EQ(2, b.Id());
}

using CPresetFolder = Vexlo::Containers::Folder<int, int>;

// Replaces the folder's items and does not append: the vector takes the list's size and is
// overwritten from index 0. A folder holding {0, 1} that is given {99} ends up with one item.
void AddItems(CPresetFolder& folder, std::vector<int> items)
{
    auto& vector = folder.GetItemsCollection().GetVector();
    vector.SetSize(static_cast<int>(items.size()));
    for (int i = 0; i < vector.GetSize(); ++i)
        vector[i] = items[i];
}

// Appends a folder and returns a reference into the parent's vector. Adding another folder to the
// same parent may move the elements, so the reference must not be used after that.
CPresetFolder& AddSubFolder(CPresetFolder& folder, const char* name)
{
    auto& vector = folder.GetSubFoldersCollection().GetVector();
    vector.SetSize(vector.GetSize() + 1);
    vector[vector.GetSize() - 1] = CPresetFolder(name);
    return vector[vector.GetSize() - 1];
}

// Goes through the interface and not the concrete vector, so it checks what a user of IFolder
// sees.
std::vector<int> Items(Vexlo::Containers::IFolder<int>& folder)
{
    std::vector<int> items;
    for (int i = 0; i < folder.GetItems().GetCount(); ++i)
        items.push_back(folder.GetItems().GetItem(i));
    return items;
}

TEST(FolderTest, NewFolderHasNameAndNothingInIt)
{
    CPresetFolder named("Leads");
    EXPECT_STREQ("Leads", named.GetName());
    EXPECT_EQ(0, named.GetItems().GetCount());
    EXPECT_EQ(0, named.GetSubFolders().GetCount());

    // A null name must be stored as an empty text, so GetName can be used without a null check.
    CPresetFolder unnamed(nullptr);
    ASSERT_NE(nullptr, unnamed.GetName());
    EXPECT_STREQ("", unnamed.GetName());
}

TEST(FolderTest, CopyIsAnIndependentTree)
{
    CPresetFolder root("Presets");
    AddItems(root, {0, 1});
    AddSubFolder(root, "Bass");
    {
        // Keep no reference across the second insertion: it resizes the vector.
        CPresetFolder& pads = AddSubFolder(root, "Pads");
        AddItems(pads, {4, 5, 6});
        // Grows the list inside pads and not the one pads itself lives in, so the reference stays
        // valid.
        AddItems(AddSubFolder(pads, "Dark"), {7});
    }

    CPresetFolder copy(root);
    CPresetFolder assigned("old");
    // Gives the target a sub-folder of its own. The count of 2 checked below shows that assignment
    // replaces the old content and does not add to it.
    AddSubFolder(assigned, "stale");
    assigned = root;

    // Changing the original afterwards must not reach either copy.
    AddItems(root, {99});
    // Index 1 is "Pads". Changing an item one level down catches a copy that shares its
    // sub-folders and duplicates only the top.
    root.GetSubFoldersCollection().GetVector()[1].GetItemsCollection().GetVector()[0] = 99;

    for (CPresetFolder* c : {&copy, &assigned}) {
        EXPECT_STREQ("Presets", c->GetName());
        EXPECT_EQ(std::vector<int>({0, 1}), Items(*c));
        ASSERT_EQ(2, c->GetSubFolders().GetCount());
        Vexlo::Containers::IFolder<int>& bass = c->GetSubFolders().GetItem(0);
        Vexlo::Containers::IFolder<int>& pads = c->GetSubFolders().GetItem(1);
        EXPECT_STREQ("Bass", bass.GetName());
        EXPECT_EQ(0, bass.GetSubFolders().GetCount());
        EXPECT_STREQ("Pads", pads.GetName());
        EXPECT_EQ(std::vector<int>({4, 5, 6}), Items(pads));
        ASSERT_EQ(1, pads.GetSubFolders().GetCount());
        EXPECT_STREQ("Dark", pads.GetSubFolders().GetItem(0).GetName());
        EXPECT_EQ(std::vector<int>({7}), Items(pads.GetSubFolders().GetItem(0)));
    }
}

TEST(FolderTest, ASubFolderCanTakeItsParentsPlace)
{
    // The source lives in the tree being overwritten, and has more
    // sub-folders than its parent: taking them grows the parent's list.
    CPresetFolder top("Top");
    // This reference stays valid through the loop below, because later folders are added to it and
    // not to its parent.
    CPresetFolder& only = AddSubFolder(top, "Only");
    AddItems(only, {1, 2});
    for (const char* name : {"A", "B", "C"})
        AddSubFolder(only, name);
    // Clearing the target before the source is fully copied would destroy the source too. The
    // reference taken above must not be used after this line, as the list it points into is
    // replaced.
    top = top.GetSubFoldersCollection().GetVector()[0];
    EXPECT_STREQ("Only", top.GetName());
    EXPECT_EQ(std::vector<int>({1, 2}), Items(top));
    // The parent had one sub-folder and now has the three of its former child.
    ASSERT_EQ(3, top.GetSubFolders().GetCount());
    EXPECT_STREQ("C", top.GetSubFolders().GetItem(2).GetName());
}

TEST(StdConstValueIteratorTest, EmptyMapIsDoneAtOnce)
{
    const TextMap empty;
    KeyIterator keys(empty);
    EXPECT_TRUE(keys.IsDone());
    keys.First();
    EXPECT_TRUE(keys.IsDone());
    // Stepping on after the end must stay at the end and not move past it.
    keys.Next();
    EXPECT_TRUE(keys.IsDone());
}

TEST(StdConstValueIteratorTest, KeysAndValuesWalkTogetherInMapOrder)
{
    TextMap map;
    map["a"] = "1";
    map["b"] = "2";
    map["c"] = "3";
    KeyIterator keys(map);
    ValueIterator values(map);
    EXPECT_TRUE(keys.IsDone());  // no current item before First

    // An unordered map gives no fixed order, so the pairs are gathered in a sorted map before they
    // are compared.
    std::map<std::string, std::string> walked;
    int steps = 0;
    for (keys.First(), values.First(); !keys.IsDone(); keys.Next(), values.Next(), ++steps) {
        ASSERT_FALSE(values.IsDone());
        // Two separate iterators pair up correctly only because both walk the same map and nothing
        // changes it in between. If one ran ahead, a key would land beside another key's value.
        walked[keys.GetValue()] = values.GetValue();
    }
    EXPECT_TRUE(values.IsDone());
    // Counted separately, since an entry visited twice would go unnoticed in the sorted map.
    EXPECT_EQ(3, steps);
    EXPECT_EQ((std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}, {"c", "3"}}), walked);

    keys.First();
    // Closed while standing on an item, so it is the call and not the end of the map that makes
    // the iterator done.
    keys.Close();
    EXPECT_TRUE(keys.IsDone());
}

} // namespace

/*
 * Tests how polymorphic objects are stored as members and list items and read back.
 * CTypeSerializer writes a member as isNull, a type id and the content under a name made from that
 * id. Reader puts the result into a raw pointer and leaves ownership to the caller, while
 * HolderReader fills a TOwnershipWithClone that may only borrow its object. A full stream must be
 * complete, whereas an incremental one may carry just the changes. The fixture compares the live
 * object count before and after each test, so a leak or a double deletion fails it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Math/MapDataStream.h"
#include "Vexlo/Core/DynamicVector.h"
#include "Vexlo/Runtime/StaticFactory.h"
#include "Vexlo/Serialization/OwnershipWithCloneTypeDeSerializer.h"
#include "Vexlo/Serialization/RuntimeDeSerializer.h"
#include "Vexlo/Serialization/TypeSerializer.h"
#include "Vexlo/Serialization/VectorSerializer.h"
#include "Vexlo/Serialization/XMLDataObject.h"

using namespace Vexlo::Serialization;
using Vexlo::Core::TDynamicVector;
using Vexlo::Core::TOwnershipWithClone;

namespace {

// A small polymorphic family standing in for the function objects, with a
// live count so that every test sees exactly what was created and destroyed.
class IShape : public virtual ITypeSerializable {
 public:
  static constexpr const char* kInterfaceId = "{5D0C4A53-2B1E-4C77-9F1A-0B8E6A3C1D01}";
  static inline int live = 0;
  IShape() { ++live; }
  // Clone goes through this constructor. The implicit one would not count the copy, and its
  // destruction would then take live too low.
  IShape(const IShape&) { ++live; }
  ~IShape() override { --live; }
  virtual double Size() const = 0;
  virtual IShape* Clone() const = 0;
};

// One number under a key; a full stream without it fails the read.
template <const char* Key>
class TShape : public virtual IShape {
 public:
  explicit TShape(double size = 0) : m_size(size) {}
  bool Serialize(IWriteDataStream& stream) const override { return stream.WriteDouble(Key, m_size); }
  bool DeSerialize(const IReadDataStream& stream) override {
    return stream.ReadDouble(Key, m_size) || stream.IsIncremental();
  }
  double Size() const override { return m_size; }
  IShape* Clone() const override { return new TShape(*this); }
  // There is no general definition, so a further instantiation needs its own specialization like
  // those below in order to link.
  const char* GetTypeId() const override;

 private:
  double m_size;
};

// Named arrays are needed because a string literal cannot be a template argument. The different
// keys also keep the classes apart: on a full stream a circle's content fails to read as a square.
constexpr char kSide[] = "side";
constexpr char kRadius[] = "radius";
using CSquare = TShape<kSide>;
using CCircle = TShape<kRadius>;
template <> const char* CSquare::GetTypeId() const { return "{5D0C4A53-2B1E-4C77-9F1A-0B8E6A3C1D02}"; }
template <> const char* CCircle::GetTypeId() const { return "{5D0C4A53-2B1E-4C77-9F1A-0B8E6A3C1D03}"; }
constexpr const char* kUnregisteredId = "{5D0C4A53-2B1E-4C77-9F1A-0B8E6A3C1D04}";

}  // namespace

// Must give the same id as CSquare::GetTypeId, since the tests compare the id of a created object
// with that of the stored one. It stands outside the unnamed namespace because a specialization
// has to be declared in a namespace that encloses Vexlo::Runtime.
template <> struct Vexlo::Runtime::TClassIdentifier<CSquare> {
  static constexpr const char* Get() { return "{5D0C4A53-2B1E-4C77-9F1A-0B8E6A3C1D02}"; }
};
template <> struct Vexlo::Runtime::TClassIdentifier<CCircle> {
  static constexpr const char* Get() { return "{5D0C4A53-2B1E-4C77-9F1A-0B8E6A3C1D03}"; }
};
// Initializing the flag is what runs Register(). SetUp checks the outcome, because a stored type
// id cannot be turned into an object of an unregistered class.
template <> bool Vexlo::Runtime::TStaticFactory<CSquare, IShape>::registered =
    Vexlo::Runtime::TStaticFactory<CSquare, IShape>::Register();
template <> bool Vexlo::Runtime::TStaticFactory<CCircle, IShape>::registered =
    Vexlo::Runtime::TStaticFactory<CCircle, IShape>::Register();

namespace {

using Reader = TRuntimeDeSerializer<IShape>;
using HolderReader = TOwnershipWithCloneTypeDeSerializer<IShape>;
using Holder = TOwnershipWithClone<const IShape>;

class TypedMemberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE((Vexlo::Runtime::TStaticFactory<CSquare, IShape>::registered));
    ASSERT_TRUE((Vexlo::Runtime::TStaticFactory<CCircle, IShape>::registered));
    // Taken before the test body and compared after its locals are destroyed, so a test has to
    // delete whatever a plain Reader created for it.
    liveBefore = IShape::live;
  }
  void TearDown() override { EXPECT_EQ(IShape::live, liveBefore) << "objects leaked or destroyed twice"; }

  // A stream holding shape under "member", written as the system writes it.
  static void Store(MapDataStream& stream, const IShape* shape) {
    ASSERT_TRUE(stream.WriteObject("member", CTypeSerializer(shape)));
  }
  static std::string ContentName(const IShape& shape) {
    const std::unique_ptr<char[]> name(CreateTypeContentName(shape.GetTypeId()));
    return name.get();
  }

  int liveBefore = 0;
};

TEST_F(TypedMemberTest, RoundTripThroughXmlCreatesTheStoredClass) {
  const CCircle circle(2.5);
  CXmlDataObject document("Root");
  ASSERT_TRUE(document.WriteObject("member", CTypeSerializer(&circle)));

  const IShape* slot = nullptr;
  Reader reader(&slot);
  ASSERT_TRUE(document.ReadObject("member", reader));
  ASSERT_NE(slot, nullptr);
  EXPECT_STREQ(slot->GetTypeId(), circle.GetTypeId());
  EXPECT_EQ(slot->Size(), 2.5);
  delete slot;
}

TEST_F(TypedMemberTest, RuntimeReaderOutcomes) {
  const CSquare square(3);
  const CSquare bigSquare(7);
  const CCircle circle(4);
  struct Case {
    const char* what;
    bool incremental;
    std::function<void(MapDataStream&)> build;  // the stored "member"
    bool result;
    // How the slot must end: cleared, still on the old object, or on a new circle. The size is
    // compared only for the last two.
    enum { kNull, kSameObject, kNewCircle } slot;
    double size;
  } cases[] = {
      {"null member", false, [](MapDataStream& s) { Store(s, nullptr); }, true, Case::kNull, 0},
      {"same class reads in place", false,
       [&](MapDataStream& s) { Store(s, &bigSquare); }, true, Case::kSameObject, 7},
      {"other class", false, [&](MapDataStream& s) { Store(s, &circle); }, true, Case::kNewCircle, 4},
      {"content under plain name", false,
       [&](MapDataStream& s) {
         Store(s, &circle);
         // With the name made from the class id gone, the reader must find the content under the
         // plain name instead.
         s.Child("member").Rename(ContentName(circle), "content");
       },
       true, Case::kNewCircle, 4},
      {"unregistered class", false,
       [&](MapDataStream& s) {
         Store(s, &circle);
         // No class is registered under this id. The read fails and clears the slot, unlike the
         // holder reader, which keeps its object.
         s.Child("member").WriteString("type", kUnregisteredId);
       },
       false, Case::kNull, 0},
      {"unreadable content of a new object", false,
       [&](MapDataStream& s) {
         Store(s, &circle);
         // The circle is created before its content fails to read, so the reader has to destroy it
         // again; the live count shows whether it did.
         s.Child("member").Child(ContentName(circle)).Remove("radius");
       },
       false, Case::kNull, 0},
      {"full stream without isNull", false,
       [&](MapDataStream& s) {
         Store(s, &circle);
         // The type and the content are still there, but a full stream without isNull is refused
         // and the slot left alone.
         s.Child("member").Remove("isNull");
       },
       false, Case::kSameObject, 3},
      {"incremental content only", true,
       [&](MapDataStream& s) { s.Child("member").Child(ContentName(square)).WriteDouble("side", 9); }, true,
       Case::kSameObject, 9},
      {"incremental without anything", true, [&](MapDataStream& s) { s.Child("member"); }, false,
       Case::kSameObject, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapDataStream stream(c.incremental);
    c.build(stream);
    // The old object is a local variable, so the reader must not delete it. When another class is
    // stored, it stays at size 3 beside the new object.
    CSquare current(3);
    const IShape* slot = &current;
    Reader reader(&slot);
    EXPECT_EQ(stream.ReadObject("member", reader), c.result);
    switch (c.slot) {
      case Case::kNull:
        EXPECT_EQ(slot, nullptr);
        break;
      case Case::kSameObject:
        EXPECT_EQ(slot, &current);
        EXPECT_EQ(current.Size(), c.size);
        break;
      case Case::kNewCircle:
        ASSERT_NE(slot, &current);
        EXPECT_STREQ(slot->GetTypeId(), circle.GetTypeId());
        EXPECT_EQ(slot->Size(), c.size);
        EXPECT_EQ(current.Size(), 3) << "the previous object is the owner's business";
        delete slot;
        break;
    }
  }
}

TEST_F(TypedMemberTest, RuntimeReaderWithoutSlotFailsAndCreatedCommandSeesNewObjects) {
  MapDataStream stream;
  const CCircle circle(1);
  Store(stream, &circle);
  Reader noSlot(nullptr);
  EXPECT_FALSE(stream.ReadObject("member", noSlot));

  struct Seen : Vexlo::Core::TIArgCommand<IShape*> {
    // Runs between creating the object and reading its content, so it sees the default size 0 and
    // not the stored 1. A command may keep the pointer but cannot rely on the content yet.
    void Execute(IShape* shape) override {
      created = shape;
      sizeWhenCreated = shape->Size();
    }
    IShape* created = nullptr;
    double sizeWhenCreated = -1;
  } seen;
  const IShape* slot = nullptr;
  Reader reader(&slot, &seen);
  ASSERT_TRUE(stream.ReadObject("member", reader));
  EXPECT_EQ(seen.created, slot);
  EXPECT_EQ(seen.sizeWhenCreated, 0) << "told before the content is read";
  delete slot;
}

TEST_F(TypedMemberTest, CopiedListElementsKeepTheirOwnTargets) {
  const CSquare square(1);
  // Without an outside slot the reader keeps its target itself, and a copy needs its own. If a
  // copy pointed into the original, list elements moved by a reallocation would refer to freed
  // memory.
  Reader element;
  element.Set(&square);
  Reader copy(element);
  copy.Set(nullptr);
  EXPECT_EQ(element.Get(), &square);

  const IShape* slot = &square;
  Reader outside(&slot);
  Reader outsideCopy(outside);
  outsideCopy.Set(nullptr);
  EXPECT_EQ(slot, nullptr) << "a copy of an outside-slot reader reads into that slot";
}

TEST_F(TypedMemberTest, HolderReaderNeverChangesABorrowedObject) {
  const CSquare shared(3);
  const CSquare bigSquare(6);
  const CCircle circle(5);
  struct Case {
    const char* what;
    bool incremental;
    std::function<void(MapDataStream&)> build;
    bool result;
    bool holdsNull;
    double size;  // of the held object afterwards
  } cases[] = {
      {"incremental content only: a clone is updated", true,
       [&](MapDataStream& s) { s.Child("member").Child(ContentName(shared)).WriteDouble("side", 8); }, true,
       false, 8},
      {"incremental null without type", true,
       [&](MapDataStream& s) { s.Child("member").WriteBool("isNull", true); }, true, true, 0},
      {"incremental unreadable content", true,
       [&](MapDataStream& s) { s.Child("member").Child("other"); }, true, false, 3},
      {"full stream, same class", false, [&](MapDataStream& s) { Store(s, &bigSquare); }, true, false, 6},
      {"full stream, other class", false, [&](MapDataStream& s) { Store(s, &circle); }, true, false, 5},
      {"full stream, unregistered class", false,
       [&](MapDataStream& s) {
         Store(s, &circle);
         s.Child("member").WriteString("type", kUnregisteredId);
       },
       false, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapDataStream stream(c.incremental);
    c.build(stream);
    // The 0 marks the object as borrowed. All cases use the same shared object, so changes must go
    // to a clone or a new object, which the holder then owns.
    Holder holder(&shared, 0);
    HolderReader reader(holder);
    EXPECT_EQ(stream.ReadObject("member", reader), c.result);
    EXPECT_EQ(shared.Size(), 3);
    if (c.holdsNull) {
      EXPECT_EQ(holder.Get(), nullptr);
      EXPECT_TRUE(holder.IsOwned());
    } else if (holder.Get() == &shared) {
      EXPECT_FALSE(holder.IsOwned());
      EXPECT_EQ(c.size, 3);
    } else {
      EXPECT_TRUE(holder.IsOwned());
      EXPECT_EQ(holder->Size(), c.size);
    }
  }
}

TEST_F(TypedMemberTest, HolderReaderReplacesAnOwnedObjectOnlyOnSuccess) {
  const CCircle circle(5);
  MapDataStream stream;
  Store(stream, &circle);
  // The 1 makes the holder own the square, so replacing it must also delete it, which the live
  // count checks.
  Holder holder(new CSquare(1), 1);
  HolderReader reader(holder);
  ASSERT_TRUE(stream.ReadObject("member", reader));
  EXPECT_STREQ(holder->GetTypeId(), circle.GetTypeId());

  stream.Child("member").WriteString("type", kUnregisteredId);
  const IShape* before = holder.Get();
  // The same reader now meets an unregistered class, and the holder must keep the circle it got
  // from the first read.
  EXPECT_FALSE(stream.ReadObject("member", reader));
  EXPECT_EQ(holder.Get(), before);
  EXPECT_TRUE(holder.IsOwned());
}

TEST_F(TypedMemberTest, ListStoresCountAndNumberedItems) {
  // Eleven items reach a two-digit index, which pins the unpadded name item10. The 12 stored
  // values are the count and the items.
  TDynamicVector<double> values(11);
  for (int i = 0; i < 11; ++i) values[i] = i * 0.5;
  MapDataStream stream;
  ASSERT_TRUE(stream.WriteObject("list", TVectorSerializer<TDynamicVector<double>>(values, "item")));
  const MapDataStream& list = stream.Child("list");
  EXPECT_EQ(list.Get<int32_t>("itemCount"), 11);
  EXPECT_EQ(list.Get<double>("item0"), 0.0);
  EXPECT_EQ(list.Get<double>("item10"), 5.0);
  EXPECT_EQ(list.ValueCount(), 12);

  TDynamicVector<double> read(5);
  TDynamicVectorDeSerializer<TDynamicVector<double>> reader(read, "item");
  ASSERT_TRUE(stream.ReadObject("list", reader));
  ASSERT_EQ(read.GetSize(), 11);
  EXPECT_EQ(read[7], 3.5);

  // A shorter list must shrink the vector as well: the stored count decides the size, whatever it
  // was before.
  values.SetSize(3);
  ASSERT_TRUE(stream.WriteObject("list", TVectorSerializer<TDynamicVector<double>>(values, "item")));
  ASSERT_TRUE(stream.ReadObject("list", reader));
  EXPECT_EQ(read.GetSize(), 3);
}

TEST_F(TypedMemberTest, ListOfPolymorphicPointersStoresNullsAsIsNullOnly) {
  const CSquare square(2);
  const IShape* items[] = {&square, nullptr};
  TDynamicVector<const IShape*> pointers(2, items);
  MapDataStream stream;
  ASSERT_TRUE(stream.WriteObject("functions", TVectorSerializer<TDynamicVector<const IShape*>>(pointers, "item")));
  MapDataStream& list = stream.Child("functions");
  EXPECT_EQ(list.Child("item1").ValueCount(), 1);
  EXPECT_TRUE(list.Child("item1").Get<bool>("isNull"));

  // Read into list elements, through a resize that reallocates them.
  TDynamicVector<Reader> readers(1);
  // Growing from one element to two moves the Readers to new storage, which works only because
  // each keeps its own target.
  TDynamicVectorDeSerializer<TDynamicVector<Reader>> reader(readers, "item");
  ASSERT_TRUE(stream.ReadObject("functions", reader));
  ASSERT_EQ(readers.GetSize(), 2);
  ASSERT_NE(readers[0].Get(), nullptr);
  EXPECT_EQ(readers[0].Get()->Size(), 2);
  EXPECT_EQ(readers[1].Get(), nullptr);
  delete readers[0].Get();
}

TEST_F(TypedMemberTest, ListReadFailures) {
  TDynamicVector<double> stored(3);
  stored[0] = 1, stored[1] = 2, stored[2] = 3;
  struct Case {
    const char* what;
    bool incremental;
    const char* removed;  // from the stored list
    bool resizing;
    bool result;
    int size;
    double second;
  } cases[] = {
      {"full, missing item", false, "item1", false, false, 4, -1},
      {"incremental, missing item", true, "item1", false, true, 4, -1},
      {"full, missing count", false, "itemCount", true, false, 4, -1},
      {"incremental, missing count: items still read", true, "itemCount", true, false, 4, 2},
      {"full, missing item with count", false, "item1", true, false, 3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapDataStream stream(c.incremental);
    ASSERT_TRUE(stream.WriteObject("list", TVectorSerializer<TDynamicVector<double>>(stored, "item")));
    stream.Child("list").Remove(c.removed);
    // Four elements for three stored items, preset to -1: the final size shows whether the stored
    // count was applied, and a -1 marks an element that was not read.
    TDynamicVector<double> read(4);
    for (int i = 0; i < 4; ++i) read[i] = -1;
    TVectorDeSerializer<TDynamicVector<double>> plain(read, "item");
    TDynamicVectorDeSerializer<TDynamicVector<double>> resizing(read, "item");
    // The plain reader keeps the vector's size, while the resizing one takes it from itemCount.
    // Without that count a full stream reads no items; an incremental one still reads them into
    // the existing elements but reports failure.
    IDeSerialize& reader = c.resizing ? static_cast<IDeSerialize&>(resizing) : plain;
    EXPECT_EQ(stream.ReadObject("list", reader), c.result);
    EXPECT_EQ(read.GetSize(), c.size);
    EXPECT_EQ(read[1], c.second);
    // Where item1 was removed, item2 lies beyond the gap, so a 3 here shows that reading goes on
    // after a missing item.
    if (!c.resizing || c.incremental) {
      EXPECT_EQ(read[2], 3.0);
    }
  }
}

// A stored count sizes the vector before any element is read: one above
// the list's limit must be refused before it allocates.
TEST_F(TypedMemberTest, ListCountsAboveTheLimitAreRefused) {
  struct Case {
    const char* what;
    int32_t count;
    int32_t limit;
    bool result;
    int size;
  } cases[] = {
      {"a billion, default limit", 1000000000, kMaxStoredListCount, false, 2},
      {"one above the default limit", kMaxStoredListCount + 1, kMaxStoredListCount, false, 2},
      {"the list's own limit", 5, 4, false, 2},
      {"at the list's own limit", 4, 4, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool incremental : {false, true}) {
      MapDataStream stream(incremental);
      MapDataStream& list = stream.Child("list");
      list.WriteInt("itemCount", c.count);
      // Four items are written whatever the count claims, and the vector's size tells a refused
      // count from a missing item. With a limit of 4, a count of 5 must leave the two old elements
      // untouched, while a count of 4 is still allowed and read.
      for (int i = 0; i < 4; ++i) list.WriteDouble(CListValueName("item", i).Get(), i + 10.0);
      TDynamicVector<double> read(2);
      read[0] = -1, read[1] = -2;
      TDynamicVectorDeSerializer<TDynamicVector<double>> reader(read, "item", c.limit);
      EXPECT_EQ(stream.ReadObject("list", reader), c.result);
      ASSERT_EQ(read.GetSize(), c.size);
      EXPECT_EQ(read[0], c.result ? 10.0 : -1.0);
    }
  }
}

}  // namespace

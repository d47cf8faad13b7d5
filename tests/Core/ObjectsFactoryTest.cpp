/*
 * Tests object creation by a pair of texts, class identifier and interface identifier, on three
 * levels: a factory for one pair, a registry built inside a test, and the process-wide registry
 * filled by static initialisers before the tests run. Objects come back as void pointers that
 * already point at the interface, so callers cast to exactly that interface and delete the object
 * themselves. The last part checks that the identifiers used as keys are well formed and differ
 * from one another.
 */
#include "Vexlo/Runtime/ObjectsFactory.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "Vexlo/Runtime/DynamicObject.h"
#include "Vexlo/Runtime/InterfaceIds.h"
#include "Vexlo/Runtime/StaticFactory.h"
#include "Vexlo/Runtime/TypeInfo.h"

using namespace Vexlo::Runtime;

namespace {

// A class seen through its second base, so that a factory handing out the
// object's address instead of the interface's would show.
struct CPadding {
  virtual ~CPadding() = default;
  // With the virtual destructor this gives the first base a size of its own, so the IShape part of
  // CSquare doesn't start at the object's address.
  long padding = 7;
};
struct IShape {
  static constexpr const char* kInterfaceId = "{9A1F0C2E-5B3D-4e6a-8C7B-0D1E2F3A4B5C}";
  // The tests delete shapes through this interface, which needs a virtual destructor.
  virtual ~IShape() = default;
  virtual int Corners() const = 0;
};
struct CSquare : CPadding, IShape {
  static constexpr const char* kClassId = "{3C5D7E9F-1A2B-4c3d-9E8F-7A6B5C4D3E2F}";
  int Corners() const override { return 4; }
};

// Stands for a creatable class of another subsystem, registered by a static
// initialiser of a unit linked into this executable.
struct CTriangle : IShape {
  static constexpr const char* kClassId = "{6E4F2A1B-8C9D-4e0f-A1B2-C3D4E5F60718}";
  int Corners() const override { return 3; }
};

// Answers a fixed object for any pair, to tell registered factories apart.
class CTaggedFactory : public IObjectFactory {
 public:
  explicit CTaggedFactory(int tag) : m_tag(tag) {}
  void* CreateObject(const char*, const char*) const override { return new int(m_tag); }
  // A single identifier stands for the pair made of it twice.
  void* CreateObject(const char* id) const override { return CreateObject(id, id); }

 private:
  int m_tag;
};

// Takes ownership of an int made by CTaggedFactory, frees it and returns its tag. Null gives -1,
// so tags must not use that value.
int TakeInt(void* object) {
  int* value = static_cast<int*>(object);
  const int result = value != nullptr ? *value : -1;
  delete value;
  return result;
}

}  // namespace

// Defining the member runs Register during static initialisation and keeps its result. The
// specialisation has to stand before the first use of the member in this file, because that use
// would otherwise instantiate the general definition.
template <>
bool Vexlo::Runtime::TStaticFactory<CTriangle, IShape>::registered =
    Vexlo::Runtime::TStaticFactory<CTriangle, IShape>::Register();

TEST(ObjectFactory, CreatesOnlyForItsOwnPairExactly) {
  TObjectFactory<CSquare, IShape> factory;
  // A void pointer carries no type, so this cast adjusts nothing. The factory must convert to
  // IShape before it returns; a plain CSquare address would make Corners go through the wrong
  // base.
  IShape* shape = static_cast<IShape*>(factory.CreateObject(CSquare::kClassId, IShape::kInterfaceId));
  ASSERT_NE(nullptr, shape);
  EXPECT_EQ(4, shape->Corners());
  delete shape;

  // The table below keeps a pointer into this string, so it must outlive the loop and stay
  // unchanged after the table is built.
  std::string upperClass = CSquare::kClassId;
  for (char& c : upperClass) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const struct {
    const char* classId;
    const char* interfaceId;
  } refused[] = {
      {upperClass.c_str(), IShape::kInterfaceId},  // letter case differs ("4c3d")
      {CSquare::kClassId, CSquare::kClassId},      // another interface
      {IShape::kInterfaceId, IShape::kInterfaceId},
      {CTriangle::kClassId, IShape::kInterfaceId},  // another class
      {CSquare::kClassId, "{9A1F0C2E-5B3D-4e6a-8C7B-0D1E2F3A4B5C} "},
      {nullptr, IShape::kInterfaceId},
      {CSquare::kClassId, nullptr},
  };
  for (const auto& pair : refused) {
    EXPECT_EQ(nullptr, factory.CreateObject(pair.classId, pair.interfaceId))
        << (pair.classId ? pair.classId : "(null)") << " / "
        << (pair.interfaceId ? pair.interfaceId : "(null)");
  }
  // One identifier means (id, id): a class made as another interface never matches.
  EXPECT_EQ(nullptr, factory.CreateObject(CSquare::kClassId));
}

TEST(ObjectsFactory, RegistersEachPairOnceAndKeepsTheFirstFactory) {
  CObjectsFactory registry;
  // The registry gets the addresses of local objects, so it must not delete them, and they have to
  // exist for as long as it creates through them.
  CTaggedFactory first(1), second(2);
  const char* classId = "{00000000-0000-0000-0000-00000000000a}";
  const char* interfaceId = "{00000000-0000-0000-0000-00000000000b}";

  EXPECT_TRUE(registry.Register(classId, interfaceId, &first));
  EXPECT_FALSE(registry.Register(classId, interfaceId, &second));
  // The tag shows which factory answered: 1 means that the refused second registration didn't
  // replace the first.
  EXPECT_EQ(1, TakeInt(registry.CreateObject(classId, interfaceId)));

  // The pair is ordered, and letter case is part of the identifier.
  EXPECT_TRUE(registry.Register(interfaceId, classId, &second));
  EXPECT_TRUE(registry.Register("{00000000-0000-0000-0000-00000000000A}", interfaceId, &second));
  EXPECT_EQ(2, TakeInt(registry.CreateObject(interfaceId, classId)));
  // Asked again after the swapped pair and the upper-case identifier were registered, to show that
  // neither took over the original entry.
  EXPECT_EQ(1, TakeInt(registry.CreateObject(classId, interfaceId)));

  // A null factory is refused and leaves no entry, so IsRegistered doesn't report a pair that
  // can't create anything.
  EXPECT_FALSE(registry.Register(classId, classId, nullptr));
  EXPECT_FALSE(registry.IsRegistered(classId, classId));
}

TEST(ObjectsFactory, AnswersNullForPairsWithoutFactory) {
  CObjectsFactory registry;
  TObjectFactory<CSquare, IShape> factory;
  ASSERT_TRUE(registry.Register(CSquare::kClassId, IShape::kInterfaceId, &factory));

  EXPECT_TRUE(registry.IsRegistered(CSquare::kClassId, IShape::kInterfaceId));
  EXPECT_FALSE(registry.IsRegistered(IShape::kInterfaceId, CSquare::kClassId));
  // With one identifier the lookup is for the class paired with itself, which wasn't registered.
  EXPECT_EQ(nullptr, registry.CreateObject(CSquare::kClassId));
  EXPECT_EQ(nullptr, registry.CreateObject(nullptr, nullptr));
  // The key joins the two texts with "-"; a split elsewhere is another pair.
  std::string joined = std::string(CSquare::kClassId) + "-" + IShape::kInterfaceId;
  // Joined with an empty second text, the key ends in an extra "-" and so differs from the
  // registered one.
  EXPECT_EQ(nullptr, registry.CreateObject(joined.c_str(), ""));

  IShape* shape =
      static_cast<IShape*>(registry.CreateObject(CSquare::kClassId, IShape::kInterfaceId));
  ASSERT_NE(nullptr, shape);
  EXPECT_EQ(4, shape->Corners());
  delete shape;
}

// These go through the process-wide registry as filled by the static
// initialisers linked into this executable: the core's primitive types and a
// class registered by a unit of the test program.
TEST(ProcessObjectsFactory, CreatesPrimitiveTypesByIdentifier) {
  // The inner parentheses keep the comma between the template arguments from splitting the macro's
  // argument.
  EXPECT_TRUE((TStaticFactory<float, float>::registered));
  EXPECT_TRUE((TStaticFactory<double, double>::registered));
  EXPECT_TRUE((TStaticFactory<char, char>::registered));

  // Written out as text and not through the constant, so that a changed identifier fails here.
  float* f = static_cast<float*>(CreateObject("{D7393EC0-18C1-4733-B0B0-26C5E5CBFBE9}",
                                              "{D7393EC0-18C1-4733-B0B0-26C5E5CBFBE9}"));
  ASSERT_NE(nullptr, f);
  // Reading the value also checks that the new object is initialised: a float created without an
  // initialiser would hold an indeterminate value.
  EXPECT_EQ(0.0f, *f);
  delete f;

  double* d = static_cast<double*>(
      CObjectsFactory::GetInstance().CreateObject("{78341601-E4A6-4c98-88F4-79B2619C9AE1}"));
  ASSERT_NE(nullptr, d);
  EXPECT_EQ(0.0, *d);
  delete d;

  char* c = static_cast<char*>(CObjectsFactory::GetInstance().CreateObject(kCharTypeId));
  ASSERT_NE(nullptr, c);
  EXPECT_EQ('\0', *c);
  delete c;

  EXPECT_TRUE(IsObjectFactoryRegistered(kCharTypeId, kCharTypeId));
  // Float and double are each registered with themselves, but mixing their identifiers makes a
  // pair that has no factory.
  EXPECT_FALSE(IsObjectFactoryRegistered(kFloatTypeId, kDoubleTypeId));
  EXPECT_EQ(nullptr, CreateObject(kFloatTypeId, kDoubleTypeId));
  // Stored as "...-43b3-...": the upper-case spelling is not the same identifier.
  EXPECT_EQ(nullptr, CreateObject("{48317915-FFB3-43B3-BE98-21A9441D79C3}",
                                  "{48317915-FFB3-43B3-BE98-21A9441D79C3}"));
}

TEST(ProcessObjectsFactory, CreatesAClassRegisteredByAnotherUnit) {
  EXPECT_TRUE((TStaticFactory<CTriangle, IShape>::registered));
  IShape* shape = static_cast<IShape*>(CreateObject(CTriangle::kClassId, IShape::kInterfaceId));
  ASSERT_NE(nullptr, shape);
  EXPECT_EQ(3, shape->Corners());
  delete shape;

  // Registering the same pair again, as a second static initialiser would.
  EXPECT_FALSE((TStaticFactory<CTriangle, IShape>::Register()));
  // This local object is gone after the test while the process-wide registry lives on, so the
  // registration has to be refused: an accepted one would leave a dangling pointer. Creating a
  // float afterwards shows that the original factory still answers.
  CTaggedFactory other(9);
  EXPECT_FALSE(RegisterObjectFactory(kFloatTypeId, kFloatTypeId, &other));
  float* f = static_cast<float*>(CreateObject(kFloatTypeId, kFloatTypeId));
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(0.0f, *f);
  delete f;
}

namespace {

// Only the types listed here have their identifiers and names checked below, so a new interface
// needs its own row to be covered.
const IRTTypeInfo* const kAllTypeInfos[] = {
    &TTypeInfo<Vexlo::DataModel::Objects::IConstAction>::GetInstance(),
    &TTypeInfo<Vexlo::DataModel::Objects::IConstParamInfo>::GetInstance(),
    &TTypeInfo<Vexlo::DataModel::TICaptureObject<double, Vexlo::DataModel::Objects::IConstParamInfo>>::GetInstance(),
    &TTypeInfo<Vexlo::DataModel::TICaptureObject<const Vexlo::Math::IFunction&,
                                                 Vexlo::DataModel::Objects::IConstCurveInfo>>::GetInstance(),
    &TTypeInfo<Vexlo::DataModel::TICaptureObject<const Vexlo::Math::IBinaryFunction&,
                                                 Vexlo::DataModel::Objects::IConstSurfaceInfo>>::GetInstance(),
    &TTypeInfo<Vexlo::DataModel::TICaptureObject<const char*, Vexlo::DataModel::Objects::IConstStringInfo>>::GetInstance(),
    &TTypeInfo<Vexlo::DataModel::TICaptureObject<const Vexlo::DataModel::Objects::IDynamicPropertyValue&,
                                                 Vexlo::DataModel::Objects::IConstCustomPropertyInfo>>::GetInstance(),
    &TTypeInfo<Vexlo::DataModel::TIConstCaptureObject<double, Vexlo::DataModel::Objects::IConstParamInfo>>::GetInstance(),
    &TTypeInfo<Vexlo::DataModel::TIConstCaptureObject<const Vexlo::Math::IFunction&,
                                                      Vexlo::DataModel::Objects::IConstCurveInfo>>::GetInstance(),
    &TTypeInfo<Vexlo::DataModel::TIConstCaptureObject<const Vexlo::Math::IBinaryFunction&,
                                                      Vexlo::DataModel::Objects::IConstSurfaceInfo>>::GetInstance(),
    &TTypeInfo<Vexlo::DataModel::TIConstCaptureObject<const char*, Vexlo::DataModel::Objects::IConstStringInfo>>::GetInstance(),
    &TTypeInfo<Vexlo::DataModel::TIConstCaptureObject<const Vexlo::DataModel::Objects::IDynamicPropertyValue&,
                                                      Vexlo::DataModel::Objects::IConstCustomPropertyInfo>>::GetInstance(),
    &TTypeInfo<Vexlo::Core::IEventProvider>::GetInstance(),
    &TTypeInfo<Vexlo::DataModel::IConstCollection>::GetInstance(),
    &TTypeInfo<Vexlo::DataModel::ICollection>::GetInstance(),
    &TTypeInfo<Vexlo::DataModel::IConstObjectsGroup>::GetInstance(),
    &TTypeInfo<Vexlo::DataModel::IObjectsGroup>::GetInstance(),
    &TTypeInfo<IDynamicObject>::GetInstance(),
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with hexadecimal digits of either case.
bool IsGuidText(const char* text) {
  static const char kPattern[] = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
  // The array size counts the terminator, so the text must have exactly 38 characters. Checking
  // this first also keeps text[i] in range in the loop.
  if (std::strlen(text) != sizeof kPattern - 1) return false;
  for (std::size_t i = 0; kPattern[i] != 0; ++i) {
    // An 'x' in the pattern accepts one hexadecimal digit; braces and dashes must match exactly.
    // The cast is needed because isxdigit is undefined for negative char values.
    if (kPattern[i] == 'x' ? !std::isxdigit(static_cast<unsigned char>(text[i]))
                           : text[i] != kPattern[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Objects are asked for interfaces by these identifiers: two interfaces
// sharing one, or a malformed one, would hand out the wrong interface.
TEST(TypeInfo, InterfaceIdentifiersAreDistinctGuidTexts) {
  // One set of identifiers serves both loops, so the plain constants are also checked against
  // those of the type infos. An insert that reports false has met a duplicate.
  std::set<std::string> ids, names;
  for (const char* id : {InterfaceIds::kIRefreshTime, InterfaceIds::kIValueChangedEventProvider,
                         InterfaceIds::kIWidget, kFloatTypeId, kDoubleTypeId, kCharTypeId}) {
    EXPECT_TRUE(IsGuidText(id)) << id;
    EXPECT_TRUE(ids.insert(id).second) << id;
  }
  for (const IRTTypeInfo* info : kAllTypeInfos) {
    EXPECT_TRUE(IsGuidText(info->GetTypeId())) << info->GetTypeName();
    EXPECT_TRUE(ids.insert(info->GetTypeId()).second) << info->GetTypeId();
    EXPECT_TRUE(names.insert(info->GetTypeName()).second) << info->GetTypeName();
  }
  // Distinctness alone wouldn't notice a changed name or identifier, so one name and one
  // identifier are compared with their exact text.
  EXPECT_STREQ("Runtime::IDynamicObject", TTypeInfo<IDynamicObject>::kTypeName);
  EXPECT_STREQ("{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}",
               (TTypeInfo<Vexlo::DataModel::TICaptureObject<
                    double, Vexlo::DataModel::Objects::IConstParamInfo>>::kTypeId));
}

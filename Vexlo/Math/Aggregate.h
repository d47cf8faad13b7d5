#pragma once
// Aggregates: functions of one variable built from an ordered list of
// children, which may be null. A chain applies the children one after the
// other; an operation folds their values with a library function.
//
// Stored form: the children as the list "functions" with the item name
// "item" (itemCount, item0, item1, ...), each child a polymorphic value.

#include "Vexlo/Containers/ICount.h"
#include "Vexlo/Core/DynamicVector.h"
#include "Vexlo/Math/BinaryFunctions.h"
#include "Vexlo/Math/FunctionsLibrary.h"
#include "Vexlo/Math/IFunction.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/RuntimeDeSerializer.h"
#include "Vexlo/Serialization/VectorSerializer.h"

namespace Vexlo::Math {

// One ownership flag covers every child: 1 owns them all, 0 borrows them.
template <class I>
class TNFunctionsAggregate : public I, public Containers::ICount {
 public:
  using Children = Core::TDynamicVector<const I*>;

  // count null children.
  TNFunctionsAggregate(int count, int owned) : m_children(count), m_owned(owned) { ClearFrom(0); }

  // A deep copy that owns its children; null children stay null.
  TNFunctionsAggregate(const TNFunctionsAggregate& other) : I(other), m_children(other.GetCount()), m_owned(1) {
    for (int i = 0; i < GetCount(); ++i) m_children[i] = CloneOf(other.m_children[i]);
  }
  TNFunctionsAggregate& operator=(const TNFunctionsAggregate&) = delete;

  bool Serialize(Serialization::IWriteDataStream& stream) const override {
    return stream.WriteObject("functions", Serialization::TVectorSerializer<Children>(m_children, "item"));
  }

  ~TNFunctionsAggregate() override { DestroyFrom(0); }

  bool DeSerialize(const Serialization::IReadDataStream& stream) override {
    // A partial read must never change a borrowed (possibly shared) object.
    if (m_owned == 0 && stream.IsIncremental()) {
      for (int i = 0; i < GetCount(); ++i) m_children[i] = CloneOf(m_children[i]);
      m_owned = 1;
    }
    const bool ownedBefore = m_owned == 1;
    const int countBefore = GetCount();

    Readers readers(countBefore);
    if (ownedBefore)
      for (int i = 0; i < countBefore; ++i) readers[i].Set(m_children[i]);
    Serialization::TDynamicVectorDeSerializer<Readers> listReader(readers, "item");
    const bool read = stream.ReadObject("functions", listReader);

    if (read)
      TakeRead(readers, ownedBefore, countBefore);
    else
      DropRead(readers, stream.IsIncremental());
    return read || stream.IsIncremental();
  }

  int GetCount() const override { return m_children.GetSize(); }

  // Children from count on are destroyed (when owned); new ones are null.
  void SetCount(int count) override {
    if (count < 0) count = 0;
    const int before = GetCount();
    if (count == before) return;
    DestroyFrom(count);
    m_children.SetSize(count, count < before);
    ClearFrom(before);
  }

  const I* GetChild(int index) const { return m_children[index]; }
  // Not checked; an owned previous child that differs is destroyed.
  void SetChild(int index, const I* child) {
    const I* old = m_children[index];
    if (m_owned == 1 && old && old != child) delete old;
    m_children[index] = child;
  }
  int GetOwned() const { return m_owned; }

  // A copy of the concrete class.
  virtual TNFunctionsAggregate* CloneAggregate() const = 0;

 protected:
  const Children& GetChildren() const { return m_children; }

 private:
  using Readers = Core::TDynamicVector<Serialization::TRuntimeDeSerializer<I>>;

  static const I* CloneOf(const I* object) { return object ? object->Clone() : nullptr; }

  // Destroys (when owned) and clears the children from index on.
  void DestroyFrom(int index) {
    for (int i = index; i < GetCount(); ++i) {
      if (m_owned == 1) delete m_children[i];
      m_children[i] = nullptr;
    }
  }
  // Storage kept by the vector may still hold earlier pointers.
  void ClearFrom(int index) {
    for (int i = index; i < GetCount(); ++i) m_children[i] = nullptr;
  }

  void TakeRead(const Readers& readers, bool ownedBefore, int countBefore) {
    const int count = readers.GetSize();
    if (ownedBefore) DestroyFrom(count);
    m_children.SetSize(count, count < countBefore);
    ClearFrom(countBefore);
    for (int i = 0; i < count; ++i) {
      const I* read = readers[i].Get();
      const I* old = m_children[i];
      if (read) {
        if (ownedBefore && old && old != read) delete old;
        m_children[i] = read;
      } else if (!ownedBefore) {
        // A child stored as null keeps its place; the aggregate owns every
        // child from now on, so a borrowed one becomes an own clone.
        m_children[i] = CloneOf(old);
      }
    }
    m_owned = 1;
  }

  void DropRead(const Readers& readers, bool incremental) {
    for (int i = 0; i < readers.GetSize(); ++i) {
      const I* read = readers[i].Get();
      if (read && !IsChild(read)) delete read;
    }
    if (incremental) return;
    DestroyFrom(0);
    m_children.SetSize(0, true);
  }

  bool IsChild(const I* object) const {
    for (int i = 0; i < GetCount(); ++i)
      if (m_children[i] == object) return true;
    return false;
  }

  Children m_children;
  int m_owned;
};

// A chain: the last child applied to ... the first child's value at x; null
// children are skipped, and an empty chain is the identity.
class CFunctionsComposition : public TNFunctionsAggregate<IFunction> {
 public:
  static constexpr const char* kClassId = "{C6B18AB7-10C4-46c3-975E-91255060ECA9}";

  explicit CFunctionsComposition(int count = 0, int owned = 0) : TNFunctionsAggregate(count, owned) {}
  CFunctionsComposition(const CFunctionsComposition& other) = default;

  const char* GetTypeId() const override { return kClassId; }
  double GetValue(double x) const override {
    const Children& children = GetChildren();
    for (int i = 0; i < children.GetSize(); ++i)
      if (children[i]) x = children[i]->GetValue(x);
    return x;
  }
  IFunction* Clone() const override { return CloneAggregate(); }
  TNFunctionsAggregate* CloneAggregate() const override { return new CFunctionsComposition(*this); }
};

template <BinaryScalarFunction Op>
struct TFunctionsOperationClassId;
template <> struct TFunctionsOperationClassId<&FunctionsLibrary::Sum> {
  static constexpr const char* kValue = "{B8280134-87FF-44ae-809E-1B645160B214}";
};
template <> struct TFunctionsOperationClassId<&FunctionsLibrary::Difference> {
  static constexpr const char* kValue = "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}";
};
template <> struct TFunctionsOperationClassId<&FunctionsLibrary::Product> {
  static constexpr const char* kValue = "{3D5E106B-C306-476c-8817-24E755168A5C}";
};
template <> struct TFunctionsOperationClassId<&FunctionsLibrary::Division> {
  static constexpr const char* kValue = "{41B8F3B2-540C-4c85-B874-FFA435C71129}";
};

// A fold from left to right: Op(Op(f0(x), f1(x)), f2(x)) ...; a null first
// child counts as 0, later null children are skipped, an empty list is 0.
template <BinaryScalarFunction Op>
class TFunctionsOperation : public TNFunctionsAggregate<IFunction> {
 public:
  static constexpr const char* kClassId = TFunctionsOperationClassId<Op>::kValue;

  explicit TFunctionsOperation(int count = 0, int owned = 0) : TNFunctionsAggregate(count, owned) {}
  TFunctionsOperation(const TFunctionsOperation& other) = default;

  const char* GetTypeId() const override { return kClassId; }
  double GetValue(double x) const override {
    const Children& children = GetChildren();
    if (children.GetSize() == 0) return 0.0;
    double result = children[0] ? children[0]->GetValue(x) : 0.0;
    for (int i = 1; i < children.GetSize(); ++i)
      if (children[i]) result = Op(result, children[i]->GetValue(x));
    return result;
  }
  IFunction* Clone() const override { return CloneAggregate(); }
  TNFunctionsAggregate* CloneAggregate() const override { return new TFunctionsOperation(*this); }
};

using CFunctionsSum = TFunctionsOperation<&FunctionsLibrary::Sum>;
using CFunctionsDifference = TFunctionsOperation<&FunctionsLibrary::Difference>;
using CFunctionsProduct = TFunctionsOperation<&FunctionsLibrary::Product>;
using CFunctionsDivision = TFunctionsOperation<&FunctionsLibrary::Division>;

// Reads the registration flags of the chain and the four operations (see
// MathFactories.h).
bool AreAggregateFactoriesRegistered();

}  // namespace Vexlo::Math

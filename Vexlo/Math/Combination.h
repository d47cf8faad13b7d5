#pragma once
// Combinations: combineFunction(func1(...), func2(...)) over two operands of
// the same kind. The formula compiler builds every operator with two
// operands this way, with the library function of the operator.
//
// Stored form: "func1", "func2", "combineFunction", each a polymorphic value.

#include "Vexlo/Math/BinaryFunctions.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IConstant.h"
#include "Vexlo/Math/IFunction.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/RuntimeDeSerializer.h"
#include "Vexlo/Serialization/TypeSerializer.h"

namespace Vexlo::Math {

// What a combination recognises among its members, so that GetValue does the
// arithmetic of the common operators and reads variables and numbers itself
// instead of asking them through a virtual call; anything else is kOther and
// asked. The results are those of the members.
enum class ECombinationPart : unsigned char {
  kOther,
  kSum,
  kDifference,
  kProduct,
  kDivision,
  kFirstVariable,
  kSecondVariable,
  kNumber,
};

// One ownership flag covers all three members: 1 owns them, 0 borrows them.
template <class I>
class TNFunctionsCombination : public I {
 public:
  // Members are not checked: callers pass objects.
  TNFunctionsCombination(const I* func1, const I* func2, const IBinaryFunction* combineFunction, int owned)
      : m_func1(func1), m_func2(func2), m_combineFunction(combineFunction), m_owned(owned) {}
  TNFunctionsCombination(const TNFunctionsCombination&) = delete;
  TNFunctionsCombination& operator=(const TNFunctionsCombination&) = delete;

  bool Serialize(Serialization::IWriteDataStream& stream) const override {
    bool written = stream.WriteObject("func1", Serialization::CTypeSerializer(m_func1));
    written = stream.WriteObject("func2", Serialization::CTypeSerializer(m_func2)) && written;
    written = stream.WriteObject("combineFunction", Serialization::CTypeSerializer(m_combineFunction)) && written;
    return written;
  }

  ~TNFunctionsCombination() override {
    if (m_owned != 1) return;
    delete m_func1;
    delete m_func2;
    delete m_combineFunction;
  }

  bool DeSerialize(const Serialization::IReadDataStream& stream) override {
    // A partial read must never change a borrowed (possibly shared) object.
    if (m_owned == 0 && stream.IsIncremental()) {
      m_func1 = CloneOf(m_func1);
      m_func2 = CloneOf(m_func2);
      m_combineFunction = CloneOf(m_combineFunction);
      m_owned = 1;
    }
    const bool ownedBefore = m_owned == 1;
    const bool incremental = stream.IsIncremental();

    const I* func1 = ownedBefore ? m_func1 : nullptr;
    const I* func2 = ownedBefore ? m_func2 : nullptr;
    const IBinaryFunction* combineFunction = ownedBefore ? m_combineFunction : nullptr;

    Serialization::TRuntimeDeSerializer<I> read1(&func1);
    const bool read1Ok = stream.ReadObject("func1", read1);
    if (!read1Ok && !incremental) func1 = CreateDefaultFunction();

    Serialization::TRuntimeDeSerializer<I> read2(&func2);
    const bool read2Ok = stream.ReadObject("func2", read2);
    if (!read2Ok && !incremental) func2 = CreateDefaultFunction();

    Serialization::TRuntimeDeSerializer<IBinaryFunction> read3(&combineFunction);
    const bool read3Ok = stream.ReadObject("combineFunction", read3);
    if (!read3Ok && !incremental) combineFunction = GetAverageBinaryFunction().Clone();

    Take(m_func1, func1, ownedBefore);
    Take(m_func2, func2, ownedBefore);
    Take(m_combineFunction, combineFunction, ownedBefore);
    m_owned = 1;
    Classify();
    return (read1Ok && read2Ok && read3Ok) || incremental;
  }

  const I* GetFunc1() const { return m_func1; }
  const I* GetFunc2() const { return m_func2; }
  const IBinaryFunction* GetCombineFunction() const { return m_combineFunction; }
  int GetOwned() const { return m_owned; }

 protected:
  // A new default operand, owned by the caller.
  virtual const I* CreateDefaultFunction() const = 0;
  // Learns the parts again once the members changed.
  virtual void Classify() {}

  template <class T>
  static const T* CloneOf(const T* object) {
    return object ? object->Clone() : nullptr;
  }

  // Members of the three concrete classes, cloned deeply.
  const I* CloneFunc1() const { return CloneOf(m_func1); }
  const I* CloneFunc2() const { return CloneOf(m_func2); }
  const IBinaryFunction* CloneCombineFunction() const { return CloneOf(m_combineFunction); }

  const I* m_func1;
  const I* m_func2;
  const IBinaryFunction* m_combineFunction;

 private:
  // A read result takes the member's place. Null means that the stored
  // member was marked as null: the member stays, and since the combination
  // owns all its members from now on, a borrowed one becomes an own clone.
  template <class T>
  static void Take(const T*& member, const T* read, bool ownedBefore) {
    if (read) {
      if (ownedBefore && member && member != read) delete member;
      member = read;
    } else if (!ownedBefore) {
      member = CloneOf(member);
    }
  }

  int m_owned;
};

// combineFunction(func1(), func2()).
class CConstantsCombination : public TNFunctionsCombination<IConstant> {
 public:
  static constexpr const char* kClassId = "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}";

  // Two new constants 0 combined by their average, all owned.
  CConstantsCombination();
  CConstantsCombination(const IConstant* func1, const IConstant* func2, const IBinaryFunction* combineFunction,
                        int owned)
      : TNFunctionsCombination(func1, func2, combineFunction, owned) {}

  const char* GetTypeId() const override { return kClassId; }
  double GetValue() const override;
  IConstant* Clone() const override;

 protected:
  const IConstant* CreateDefaultFunction() const override;
};

// combineFunction(func1(x), func2(x)).
class CFunctionsCombination : public TNFunctionsCombination<IFunction> {
 public:
  static constexpr const char* kClassId = "{FA439331-DF20-4e00-8922-1FEEE83F9B39}";

  // The shared identity twice, combined by the shared average, borrowed.
  CFunctionsCombination();
  CFunctionsCombination(const IFunction* func1, const IFunction* func2, const IBinaryFunction* combineFunction,
                        int owned)
      : TNFunctionsCombination(func1, func2, combineFunction, owned) {
    Classify();
  }

  const char* GetTypeId() const override { return kClassId; }
  double GetValue(double x) const override;
  IFunction* Clone() const override;

 protected:
  const IFunction* CreateDefaultFunction() const override;
  void Classify() override;

 private:
  ECombinationPart m_part1 = ECombinationPart::kOther;
  ECombinationPart m_part2 = ECombinationPart::kOther;
  ECombinationPart m_operator = ECombinationPart::kOther;
};

// combineFunction(func1(x, y), func2(x, y)).
class CBinaryFunctionsCombination : public TNFunctionsCombination<IBinaryFunction> {
 public:
  static constexpr const char* kClassId = "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}";

  // The shared average three times, borrowed.
  CBinaryFunctionsCombination();
  CBinaryFunctionsCombination(const IBinaryFunction* func1, const IBinaryFunction* func2,
                              const IBinaryFunction* combineFunction, int owned)
      : TNFunctionsCombination(func1, func2, combineFunction, owned) {
    Classify();
  }

  const char* GetTypeId() const override { return kClassId; }
  double GetValue(double x, double y) const override;
  IBinaryFunction* Clone() const override;

 protected:
  const IBinaryFunction* CreateDefaultFunction() const override;
  void Classify() override;

 private:
  ECombinationPart m_part1 = ECombinationPart::kOther;
  ECombinationPart m_part2 = ECombinationPart::kOther;
  ECombinationPart m_operator = ECombinationPart::kOther;
};

// Reads the registration flags of the combinations and compositions (see
// MathFactories.h).
bool AreCombinationFactoriesRegistered();

}  // namespace Vexlo::Math

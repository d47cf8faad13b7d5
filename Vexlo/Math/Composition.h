#pragma once
// Compositions: an outer function of one variable applied to the value of an
// inner object. The formula compiler builds unary minus, logical not and
// one-argument library calls this way in constant and two-variable formulas.
//
// Members are never null: a member that a full stream lacks, or that it
// stores as null, takes the class's default.

#include "Vexlo/Core/Ownership.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IConstant.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::Math {

// function(constFunction()). Stored form: "function", "constFunction".
class CConstantComposition : public IConstant {
 public:
  static constexpr const char* kClassId = "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}";

  // Owns a clone of the identity and a constant 0.
  CConstantComposition();
  // One flag for both members.
  CConstantComposition(const IFunction* function, const IConstant* constFunction, int owned);
  CConstantComposition(const CConstantComposition& other) = default;  // the holders clone

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  ~CConstantComposition() override = default;
  const char* GetTypeId() const override { return kClassId; }
  double GetValue() const override;
  IConstant* Clone() const override;
  // False also on an incremental stream that lacks a member.
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  Core::TOwnershipWithClone<const IFunction>& Function() { return m_function; }
  Core::TOwnershipWithClone<const IConstant>& ConstFunction() { return m_constFunction; }

 private:
  Core::TOwnershipWithClone<const IFunction> m_function;
  Core::TOwnershipWithClone<const IConstant> m_constFunction;
};

// function(binaryFunction(x, y)). Stored form: "function", "binaryFunction".
class CBinaryFunctionComposition : public IBinaryFunction {
 public:
  static constexpr const char* kClassId = "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}";

  // Borrows the shared identity and the shared average.
  CBinaryFunctionComposition();
  CBinaryFunctionComposition(const IFunction* function, const IBinaryFunction* binaryFunction, int owned);
  CBinaryFunctionComposition(const CBinaryFunctionComposition& other) = default;

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  ~CBinaryFunctionComposition() override = default;
  const char* GetTypeId() const override { return kClassId; }
  double GetValue(double x, double y) const override;
  IBinaryFunction* Clone() const override;
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  Core::TOwnershipWithClone<const IFunction>& Function() { return m_function; }
  Core::TOwnershipWithClone<const IBinaryFunction>& BinaryFunction() { return m_binaryFunction; }

 private:
  Core::TOwnershipWithClone<const IFunction> m_function;
  Core::TOwnershipWithClone<const IBinaryFunction> m_binaryFunction;
};

// Reads the registration flags of the two compositions.
bool AreCompositionFactoriesRegistered();

}  // namespace Vexlo::Math

#pragma once
// Function objects that forward to another function object, so that the
// function can be exchanged after the proxy was built into a larger object
// (formulas calling a function bound later by name). A proxy is never
// empty: given nothing, it forwards to a shared library instance.

#include "Vexlo/Core/Ownership.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::Math {

// Forwards to an IFunction; by default the shared identity, borrowed.
class CFunctionProxy : public IFunction {
 public:
  static constexpr const char* kClassId = "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}";
  using Holder = Core::TOwnershipWithClone<const IFunction>;

  // owned: 1 when the proxy takes the target over, 0 when it borrows it.
  explicit CFunctionProxy(const IFunction* target = nullptr, int owned = 0);
  // The copy owns a clone of the target, also of a borrowed one.
  CFunctionProxy(const CFunctionProxy& other) = default;
  CFunctionProxy& operator=(const CFunctionProxy& other) = default;

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  ~CFunctionProxy() override = default;
  const char* GetTypeId() const override { return kClassId; }
  double GetValue(double x) const override { return m_value->GetValue(x); }
  IFunction* Clone() const override { return new CFunctionProxy(*this); }
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  // Exchanges the target; an owned previous target is destroyed unless it is
  // the new one. Null restores the default target.
  void SetTarget(const IFunction* target, int owned);
  const Holder& GetHolder() const { return m_value; }

 private:
  Holder m_value;
};

// Forwards to an IBinaryFunction; by default the shared average, borrowed.
class CBinaryFunctionProxy : public IBinaryFunction {
 public:
  static constexpr const char* kClassId = "{3F409A8F-20F5-4531-80DA-99441215C125}";
  using Holder = Core::TOwnershipWithClone<const IBinaryFunction>;

  explicit CBinaryFunctionProxy(const IBinaryFunction* target = nullptr, int owned = 0);
  CBinaryFunctionProxy(const CBinaryFunctionProxy& other) = default;
  CBinaryFunctionProxy& operator=(const CBinaryFunctionProxy& other) = default;

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  ~CBinaryFunctionProxy() override = default;
  const char* GetTypeId() const override { return kClassId; }
  double GetValue(double x, double y) const override { return m_value->GetValue(x, y); }
  IBinaryFunction* Clone() const override { return new CBinaryFunctionProxy(*this); }
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  void SetTarget(const IBinaryFunction* target, int owned);
  const Holder& GetHolder() const { return m_value; }

 private:
  Holder m_value;
};

// Reads the registration flags of both proxies (see MathFactories.h).
bool AreFunctionProxyFactoriesRegistered();

}  // namespace Vexlo::Math

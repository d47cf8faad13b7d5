#pragma once
// Function objects that hold one number: numeric literals of formulas,
// placeholders whose value is set from outside, defaults of curves and
// surfaces. Stored form: the double "value".

#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IConstant.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::Math {

class CConstant : public IConstant {
 public:
  static constexpr const char* kClassId = "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}";

  explicit CConstant(double value = 0.0) : m_value(value) {}

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  ~CConstant() override = default;
  const char* GetTypeId() const override { return kClassId; }
  double GetValue() const override { return m_value; }
  IConstant* Clone() const override { return new CConstant(m_value); }
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  void SetValue(double value) { m_value = value; }

 private:
  double m_value;
};

// The same value for every x.
class CConstantFunction : public IFunction {
 public:
  static constexpr const char* kClassId = "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}";

  explicit CConstantFunction(double value = 0.0) : m_value(value) {}
  CConstantFunction(const CConstantFunction& other) : m_value(other.m_value) {}

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  ~CConstantFunction() override = default;
  const char* GetTypeId() const override { return kClassId; }
  double GetValue(double /*x*/) const override { return m_value; }
  IFunction* Clone() const override { return new CConstantFunction(*this); }
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  double SetValue(double value) { return m_value = value; }
  double GetConstantValue() const { return m_value; }

 private:
  double m_value;
};

// The same value for every x and y.
class CConstantBinaryFunction : public IBinaryFunction {
 public:
  static constexpr const char* kClassId = "{D21815E0-885C-4996-B493-90E08E953055}";

  explicit CConstantBinaryFunction(double value = 0.0) : m_value(value) {}

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  ~CConstantBinaryFunction() override = default;
  const char* GetTypeId() const override { return kClassId; }
  double GetValue(double /*x*/, double /*y*/) const override { return m_value; }
  IBinaryFunction* Clone() const override { return new CConstantBinaryFunction(m_value); }
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  void SetValue(double value) { m_value = value; }

 private:
  double m_value;
};

// Reads the registration flags of the three classes (see MathFactories.h).
bool AreConstantFactoriesRegistered();

}  // namespace Vexlo::Math

#pragma once
// The one-variable library as function objects: one stateless class per
// scalar function, so that a curve built from the library is stored as a
// class identifier alone and re-created from it.

#include "Vexlo/Math/FunctionsLibrary.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::Math {

// Every library function with its class identifier, in registration order.
// The identifiers are stored in documents: never change them.
#define VEXLO_MATH_UNARY_LIBRARY(ENTRY)                            \
  ENTRY(Identity, "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}")         \
  ENTRY(Negate, "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}")           \
  ENTRY(Square, "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}")           \
  ENTRY(SquareRoot, "{9BA5267D-D300-4315-8C25-BDF46423F139}")       \
  ENTRY(Exp, "{40211AEA-B310-4254-BE94-B7E5B99CE707}")              \
  ENTRY(Log, "{7367BBAB-A156-48b9-A512-4F1912C56839}")              \
  ENTRY(NormExp, "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}")          \
  ENTRY(NormLog, "{94E073D9-BACD-49be-B08C-A70980F5E84E}")          \
  ENTRY(NormExp1, "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}")         \
  ENTRY(NormLog1, "{10DF14BD-357A-4458-905B-369AD2FD8B21}")         \
  ENTRY(NormExp2, "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}")         \
  ENTRY(NormLog2, "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}")         \
  ENTRY(NormExp3, "{F9CA1474-22AE-400b-AFC8-D9A077738A81}")         \
  ENTRY(NormLog3, "{7F4CF089-3DF2-40e4-83F3-736603B40160}")         \
  ENTRY(TodB, "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}")             \
  ENTRY(FromdB, "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}")           \
  ENTRY(Not, "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}")              \
  ENTRY(Cos, "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}")              \
  ENTRY(Sin, "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}")              \
  ENTRY(Tan, "{4E0F4888-B561-4e5a-9563-315B667D1E18}")              \
  ENTRY(Cosh, "{83C7C189-D7BB-4b92-899F-892D82545E44}")             \
  ENTRY(Sinh, "{07429AE8-D018-4df8-B2F3-C9534773818F}")             \
  ENTRY(Tanh, "{37350F24-0D6A-43ac-BAF2-EC78838DA237}")             \
  ENTRY(Floor, "{D40F8690-718C-4618-8C0F-0557C0DE4093}")            \
  ENTRY(Ceil, "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}")             \
  ENTRY(Round, "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}")            \
  ENTRY(Abs, "{7D162F87-5903-4052-9DE6-1A40211A5812}")

using UnaryScalarFunction = double (*)(double);

// The class identifier of the library class over F.
template <UnaryScalarFunction F>
struct TUnaryFunctionClassId;

#define VEXLO_MATH_UNARY_CLASS_ID(name, id)                          \
  template <>                                                        \
  struct TUnaryFunctionClassId<&FunctionsLibrary::name> {            \
    static constexpr const char* kValue = id;                        \
  };
VEXLO_MATH_UNARY_LIBRARY(VEXLO_MATH_UNARY_CLASS_ID)
#undef VEXLO_MATH_UNARY_CLASS_ID

// No data: all instances of one class are interchangeable, and GetValue is
// one direct call (curves are evaluated while drawing and on every change).
template <UnaryScalarFunction F>
class TFunction : public virtual IFunction {
 public:
  static constexpr const char* kClassId = TUnaryFunctionClassId<F>::kValue;

  bool Serialize(Serialization::IWriteDataStream& /*stream*/) const override { return true; }
  ~TFunction() override = default;
  const char* GetTypeId() const override { return kClassId; }
  double GetValue(double x) const override { return F(x); }
  IFunction* Clone() const override { return new TFunction(); }
  bool DeSerialize(const Serialization::IReadDataStream& /*stream*/) override { return true; }
};

// Shared instances: created on first use, never freed. Borrow them (holders
// keep them as not owned) and clone them to get an object of your own.
const IFunction& GetIdentityFunction();
const IFunction& GetNegateFunction();
const IFunction& GetSquareFunction();
const IFunction& GetSquareRootFunction();
const IFunction& GetExpFunction();
const IFunction& GetLogFunction();
const IFunction& GetNormExpFunction();
const IFunction& GetNormLogFunction();
const IFunction& GetNormExp1Function();
const IFunction& GetNormLog1Function();
const IFunction& GetNormExp2Function();
const IFunction& GetNormLog2Function();
const IFunction& GetNormExp3Function();
const IFunction& GetNormLog3Function();
const IFunction& GetNotFunction();
const IFunction& GetCosFunction();
const IFunction& GetSinFunction();
const IFunction& GetTanFunction();
const IFunction& GetCoshFunction();
const IFunction& GetSinhFunction();
const IFunction& GetTanhFunction();
const IFunction& GetFloorFunction();
const IFunction& GetCeilFunction();
const IFunction& GetRoundFunction();
const IFunction& GetAbsFunction();

// Reads the registration flags of the library classes (see MathFactories.h).
bool AreUnaryFunctionFactoriesRegistered();

}  // namespace Vexlo::Math

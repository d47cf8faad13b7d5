#pragma once
// The two-variable library as function objects: one stateless class per
// scalar function, stored as its class identifier alone.

#include "Vexlo/Math/FunctionsLibrary.h"
#include "Vexlo/Math/IBinaryFunction.h"

namespace Vexlo::Math {

// Every library function with its class identifier, in registration order.
// The identifiers are stored in documents: never change them.
#define VEXLO_MATH_BINARY_LIBRARY(ENTRY)                                \
  ENTRY(Average, "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}")               \
  ENTRY(Max, "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}")                   \
  ENTRY(Min, "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}")                   \
  ENTRY(Sum, "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}")                   \
  ENTRY(Difference, "{B32E9916-D75D-4a9f-B240-C07B49A87E16}")            \
  ENTRY(Product, "{6CD1764A-CCA1-4872-B522-E5D286388A08}")               \
  ENTRY(Power, "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}")                 \
  ENTRY(Division, "{B5669294-5F80-4c67-B405-5D4B61363532}")              \
  ENTRY(Module, "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}")                \
  ENTRY(Distance, "{9704DD1D-629D-45ea-AB62-D54657D47EC9}")              \
  ENTRY(Equality, "{63B8D979-D152-438a-87B6-B48231AA2B6E}")              \
  ENTRY(NotEqual, "{BA4B3571-18B4-41af-90BE-C43889CFB186}")              \
  ENTRY(LowerThan, "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}")             \
  ENTRY(LowerThanEqual, "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}")        \
  ENTRY(GreaterThan, "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}")           \
  ENTRY(GreaterThanEqual, "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}")      \
  ENTRY(And, "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}")                   \
  ENTRY(Or, "{31547569-62DE-4f2d-817B-E272ACD7E188}")                    \
  ENTRY(Modulo, "{531FD5C1-F795-41af-8E20-BB3B4C1DAEA4}")                \
  ENTRY(X, "{665E9CCB-3130-40d1-A010-CF45501EF826}")                     \
  ENTRY(Y, "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}")

using BinaryScalarFunction = double (*)(double, double);

// The class identifier of the library class over F.
template <BinaryScalarFunction F>
struct TBinaryFunctionClassId;

#define VEXLO_MATH_BINARY_CLASS_ID(name, id)                         \
  template <>                                                        \
  struct TBinaryFunctionClassId<&FunctionsLibrary::name> {           \
    static constexpr const char* kValue = id;                        \
  };
VEXLO_MATH_BINARY_LIBRARY(VEXLO_MATH_BINARY_CLASS_ID)
#undef VEXLO_MATH_BINARY_CLASS_ID

// No data; GetValue is one direct call (surfaces are evaluated per point).
template <BinaryScalarFunction F>
class TBinaryFunction : public IBinaryFunction {
 public:
  static constexpr const char* kClassId = TBinaryFunctionClassId<F>::kValue;

  bool Serialize(Serialization::IWriteDataStream& /*stream*/) const override { return true; }
  ~TBinaryFunction() override = default;
  const char* GetTypeId() const override { return kClassId; }
  double GetValue(double x, double y) const override { return F(x, y); }
  IBinaryFunction* Clone() const override { return new TBinaryFunction(); }
  bool DeSerialize(const Serialization::IReadDataStream& /*stream*/) override { return true; }
};

// Shared instances: created on first use, never freed. Borrow them (holders
// keep them as not owned) and clone them to get an object of your own.
const IBinaryFunction& GetAverageBinaryFunction();
const IBinaryFunction& GetMaxBinaryFunction();
const IBinaryFunction& GetMinBinaryFunction();
const IBinaryFunction& GetSumBinaryFunction();
const IBinaryFunction& GetDifferenceBinaryFunction();
const IBinaryFunction& GetProductBinaryFunction();
const IBinaryFunction& GetPowerBinaryFunction();
const IBinaryFunction& GetDivisionBinaryFunction();
const IBinaryFunction& GetEqualityBinaryFunction();
const IBinaryFunction& GetNotEqualBinaryFunction();
const IBinaryFunction& GetLowerThanBinaryFunction();
const IBinaryFunction& GetLowerThanEqualBinaryFunction();
const IBinaryFunction& GetGreaterThanBinaryFunction();
const IBinaryFunction& GetGreaterThanEqualBinaryFunction();
const IBinaryFunction& GetAndBinaryFunction();
const IBinaryFunction& GetOrBinaryFunction();
const IBinaryFunction& GetModuloBinaryFunction();
const IBinaryFunction& GetXBinaryFunction();
const IBinaryFunction& GetYBinaryFunction();

// Reads the registration flags of the library classes (see MathFactories.h).
bool AreBinaryFunctionFactoriesRegistered();

}  // namespace Vexlo::Math

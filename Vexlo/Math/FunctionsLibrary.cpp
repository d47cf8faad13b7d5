#include "Vexlo/Math/FunctionsLibrary.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Vexlo::Math::FunctionsLibrary {

namespace {

// ln n and 1 / ln n as stored constants: stored documents were computed with
// exactly these, so they are not recomputed at run time.
constexpr double kLn2 = 0.6931471805599453;
constexpr double kInvLn2 = 1.4426950408889634;
constexpr double kLn11 = 2.3978952727983707;
constexpr double kInvLn11 = 0.4170323914242463;
constexpr double kLn101 = 4.61512051684126;
constexpr double kInvLn101 = 0.21667906533553166;
constexpr double kLn1001 = 6.90875477931522;
constexpr double kInvLn1001 = 0.1447438839476537;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Truncation toward zero into 32 bits. Values outside the range saturate and
// NaN gives 0: a plain cast would be undefined behaviour there, and formulas
// are fed whatever a user types.
int32_t TruncateToInt32(double value) {
  if (std::isnan(value))
    return 0;
  if (value >= 2147483648.0)
    return std::numeric_limits<int32_t>::max();
  if (value <= -2147483649.0)
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

double Truth(bool condition) { return condition ? 1.0 : 0.0; }

}  // namespace

double Identity(double x) { return x; }
double Negate(double x) { return -x; }
double Square(double x) { return x * x; }
double SquareRoot(double x) { return x < 0.0 ? 0.0 : std::sqrt(x); }
double Exp(double x) { return std::exp(x); }
double Log(double x) { return std::log(x); }

double NormExp(double x) { return std::exp(x * kLn2) - 1.0; }
double NormLog(double x) { return std::log(x + 1.0) * kInvLn2; }
double NormExp1(double x) { return (std::exp(x * kLn11) - 1.0) * 0.1; }
double NormLog1(double x) { return std::log(x * 10.0 + 1.0) * kInvLn11; }
double NormExp2(double x) { return (std::exp(x * kLn101) - 1.0) * 0.01; }
double NormLog2(double x) { return std::log(x * 100.0 + 1.0) * kInvLn101; }
double NormExp3(double x) { return (std::exp(x * kLn1001) - 1.0) * 0.001; }
double NormLog3(double x) { return std::log(x * 1000.0 + 1.0) * kInvLn1001; }

double TodB(double x) { return std::log10(x) * 20.0; }
double FromdB(double x) { return std::pow(10.0, x * 0.05); }
double Not(double x) { return Truth(x == 0.0); }
double Cos(double x) { return std::cos(x); }
double Sin(double x) { return std::sin(x); }
double Tan(double x) { return std::tan(x); }
double Cosh(double x) { return std::cosh(x); }
double Sinh(double x) { return std::sinh(x); }
double Tanh(double x) { return std::tanh(x); }
double Floor(double x) { return std::floor(x); }
double Ceil(double x) { return std::ceil(x); }

double Round(double x) {
  // NaN stays NaN instead of turning into a plausible-looking 0.
  if (std::isnan(x))
    return x;
  // Adding 0.5 before truncating is the stored behaviour: the largest double
  // below 0.5 rounds to 1. Both zeros give +0.
  const double shifted = x > 0.0 ? x + 0.5 : x - 0.5;
  return static_cast<double>(TruncateToInt32(shifted));
}

double Abs(double x) { return std::fabs(x); }

double Average(double x, double y) { return (x + y) * 0.5; }
double Max(double x, double y) { return x > y ? x : y; }
double Min(double x, double y) { return x < y ? x : y; }
double Sum(double x, double y) { return x + y; }
double Difference(double x, double y) { return x - y; }
double Product(double x, double y) { return x * y; }
double Power(double x, double y) { return std::pow(x, y); }
double Division(double x, double y) { return x / y; }
double Module(double x, double y) { return std::sqrt(y * y + x * x); }
double Distance(double x, double y) { return std::fabs(x - y); }
double Equality(double x, double y) { return Truth(x == y); }
double NotEqual(double x, double y) { return Truth(x != y); }
double LowerThan(double x, double y) { return Truth(x < y); }
double LowerThanEqual(double x, double y) { return Truth(x <= y); }
double GreaterThan(double x, double y) { return Truth(x > y); }
double GreaterThanEqual(double x, double y) { return Truth(x >= y); }
double And(double x, double y) { return Truth(x != 0.0 && y != 0.0); }
double Or(double x, double y) { return Truth(x != 0.0 || y != 0.0); }

double Modulo(double x, double y) {
  if (std::isnan(x) || std::isnan(y))
    return kNaN;
  const int32_t a = TruncateToInt32(x);
  const int32_t b = TruncateToInt32(y);
  // Integer division by zero traps, and so does INT32_MIN % -1 on x86; the
  // remainder by -1 is 0 for every a anyway.
  if (b == 0)
    return kNaN;
  if (b == -1)
    return 0.0;
  return static_cast<double>(a % b);
}

double X(double x, double /*y*/) { return x; }
double Y(double /*x*/, double y) { return y; }

double Normalize(double x, double min, double max) {
  const double offset = x - min;
  if (max == min)
    return offset;
  return offset / (max - min);
}

double Denormalize(double x, double min, double max) { return (max - min) * x + min; }

}  // namespace Vexlo::Math::FunctionsLibrary

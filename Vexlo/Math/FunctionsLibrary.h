#pragma once
// The scalar functions behind the library function objects. They are also
// called directly (decibel conversion, value mapping of links), so they are
// plain functions: addresses of these are the template arguments of
// TFunction and TBinaryFunction.

namespace Vexlo::Math::FunctionsLibrary {

// One variable.
double Identity(double x);
double Negate(double x);
double Square(double x);
double SquareRoot(double x);  // 0 for negative x, never NaN
double Exp(double x);
double Log(double x);
// NormExpN / NormLogN bend [0, 1] onto itself (0 -> 0, 1 -> 1), each the
// inverse of the other; a larger N bends more.
double NormExp(double x);
double NormLog(double x);
double NormExp1(double x);
double NormLog1(double x);
double NormExp2(double x);
double NormLog2(double x);
double NormExp3(double x);
double NormLog3(double x);
double TodB(double x);
double FromdB(double x);
double Not(double x);  // exactly 1.0 or 0.0
double Cos(double x);
double Sin(double x);
double Tan(double x);
double Cosh(double x);
double Sinh(double x);
double Tanh(double x);
double Floor(double x);
double Ceil(double x);
double Round(double x);  // half away from zero, through a 32-bit integer
double Abs(double x);

// Two variables: x is the left operand, y the right one.
double Average(double x, double y);
double Max(double x, double y);  // x only when x > y, else y
double Min(double x, double y);  // x only when x < y, else y
double Sum(double x, double y);
double Difference(double x, double y);
double Product(double x, double y);
double Power(double x, double y);
double Division(double x, double y);
double Module(double x, double y);  // length of the vector (x, y)
double Distance(double x, double y);
// Comparisons and logic answer exactly 1.0 or 0.0.
double Equality(double x, double y);
double NotEqual(double x, double y);
double LowerThan(double x, double y);
double LowerThanEqual(double x, double y);
double GreaterThan(double x, double y);
double GreaterThanEqual(double x, double y);
double And(double x, double y);
double Or(double x, double y);
double Modulo(double x, double y);  // remainder of the 32-bit integer parts
double X(double x, double y);
double Y(double x, double y);

// (x - min) / (max - min); x - min when max equals min.
double Normalize(double x, double min, double max);
// x * (max - min) + min.
double Denormalize(double x, double min, double max);

}  // namespace Vexlo::Math::FunctionsLibrary

#include "Vexlo/DataModel/Objects/MultipleLinkFunctions.h"

#include <cstring>

namespace Vexlo::DataModel::Objects {

namespace {

// The extreme under better (a, b): true when a should replace b. An empty
// walk gives 0 instead of reading a first value that is not there.
template <class Better>
double Extreme(ILinkedValueIterator& values, Better better) {
  values.First();
  if (values.IsDone())
    return 0.0;
  double result = values.GetCurrent().GetValue();
  for (; !values.IsDone(); values.Next()) {
    const double value = values.GetCurrent().GetValue();
    if (better(value, result))
      result = value;
  }
  return result;
}

// Holds while every neighbouring pair keeps the order; stops at the first
// pair that breaks it.
template <class Breaks>
double InOrder(ILinkedValueIterator& values, Breaks breaks) {
  values.First();
  if (values.IsDone())
    return 1.0;
  double previous = values.GetCurrent().GetValue();
  for (values.Next(); !values.IsDone(); values.Next()) {
    const double value = values.GetCurrent().GetValue();
    if (breaks(previous, value))
      return 0.0;
    previous = value;
  }
  return 1.0;
}

}  // namespace

namespace MultipleLinkFunctions {

double Max(ILinkedValueIterator& values) {
  return Extreme(values, [](double a, double b) { return a > b; });
}

double Min(ILinkedValueIterator& values) {
  return Extreme(values, [](double a, double b) { return a < b; });
}

double Mean(ILinkedValueIterator& values) {
  double sum = 0.0;
  int count = 0;
  for (values.First(); !values.IsDone(); values.Next()) {
    sum += values.GetCurrent().GetValue();
    ++count;
  }
  return count == 0 ? 0.0 : sum / count;
}

double NegMax(ILinkedValueIterator& values) { return -Max(values); }
double NegMin(ILinkedValueIterator& values) { return -Min(values); }
double NegMean(ILinkedValueIterator& values) { return -Mean(values); }

// Each written as the pair that breaks the order, so that a comparison with
// NaN (always false) lands on the side the order's own wording gives.
double Increasing(ILinkedValueIterator& values) {
  return InOrder(values, [](double before, double value) { return !(value > before); });
}

double NonDecreasing(ILinkedValueIterator& values) {
  return InOrder(values, [](double before, double value) { return value < before; });
}

double Decreasing(ILinkedValueIterator& values) {
  return InOrder(values, [](double before, double value) { return !(value < before); });
}

double NonIncreasing(ILinkedValueIterator& values) {
  return InOrder(values, [](double before, double value) { return value > before; });
}

double Equal(ILinkedValueIterator& values) {
  return InOrder(values, [](double before, double value) { return !(value == before); });
}

}  // namespace MultipleLinkFunctions

LinkCombiningFunction GetLinkCombiningFunctionFromSkinName(const char* name) {
  struct Entry {
    const char* name;
    LinkCombiningFunction function;
  };
  static constexpr Entry kEntries[] = {
      {"max", &MultipleLinkFunctions::Max},           {"min", &MultipleLinkFunctions::Min},
      {"mean", &MultipleLinkFunctions::Mean},         {"-max", &MultipleLinkFunctions::NegMax},
      {"-min", &MultipleLinkFunctions::NegMin},       {"-mean", &MultipleLinkFunctions::NegMean},
      {"<", &MultipleLinkFunctions::Increasing},      {"<=", &MultipleLinkFunctions::NonDecreasing},
      {">", &MultipleLinkFunctions::Decreasing},      {">=", &MultipleLinkFunctions::NonIncreasing},
      {"=", &MultipleLinkFunctions::Equal},
  };
  if (name != nullptr)
    for (const Entry& entry : kEntries)
      if (std::strcmp(entry.name, name) == 0)
        return entry.function;
  return &MultipleLinkFunctions::Mean;
}

}  // namespace Vexlo::DataModel::Objects

#pragma once
// The functions that combine the values of a multiple parameter link's
// sources into one, selected by name from skins. The comparisons answer 1
// for true and 0 for false.

#include "Vexlo/Containers/IConstIterator.h"
#include "Vexlo/Core/Value.h"

namespace Vexlo::DataModel::Objects {

using ILinkedValueIterator = Containers::IConstIterator<Core::TIConstValue<double>>;
// Walks the iterator from its first item; the link's order is kept.
using LinkCombiningFunction = double (*)(ILinkedValueIterator& values);

namespace MultipleLinkFunctions {

// With no value at all these answer 0 (the negated forms -0) and the
// comparisons 1, as an empty sequence breaks no order.
double Max(ILinkedValueIterator& values);
double Min(ILinkedValueIterator& values);
double Mean(ILinkedValueIterator& values);
double NegMax(ILinkedValueIterator& values);
double NegMin(ILinkedValueIterator& values);
double NegMean(ILinkedValueIterator& values);
// A NaN compares as nothing: it breaks the orders that ask every pair to be
// strictly ordered or equal, and none of those that only forbid the
// opposite order.
// Each value strictly above the one before.
double Increasing(ILinkedValueIterator& values);
// No value below the one before.
double NonDecreasing(ILinkedValueIterator& values);
// Each value strictly below the one before.
double Decreasing(ILinkedValueIterator& values);
// No value above the one before.
double NonIncreasing(ILinkedValueIterator& values);
// Every value equal to the one before.
double Equal(ILinkedValueIterator& values);

}  // namespace MultipleLinkFunctions

// The function of a skin's "mux_function" name ("max", "min", "mean",
// "-max", "-min", "-mean", "<", "<=", ">", ">=", "="); a null, absent or
// unknown name gives the mean. Names compare exactly.
LinkCombiningFunction GetLinkCombiningFunctionFromSkinName(const char* name);

}  // namespace Vexlo::DataModel::Objects

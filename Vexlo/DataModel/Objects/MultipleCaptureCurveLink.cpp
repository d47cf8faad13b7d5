/*
 * Fills the fold with clones of the source curves, gives it to the destinations and empties it
 * again; SetFold swaps the kind of fold and asks for a new transfer.
 */
#include "Vexlo/DataModel/Objects/MultipleCaptureCurveLink.h"

namespace Vexlo::DataModel::Objects {

CMultipleCaptureCurveLink::CMultipleCaptureCurveLink()
    : m_fold(new Math::TFunctionsOperation<&Math::FunctionsLibrary::Sum>(0, 1)) {}

CMultipleCaptureCurveLink::~CMultipleCaptureCurveLink() { delete m_fold; }

void CMultipleCaptureCurveLink::SetFold(const CurveFold& fold) {
  CurveFold* copy = fold.CloneAggregate();
  copy->SetCount(0);
  delete m_fold;
  m_fold = copy;
  TransferSetting();
}

void CMultipleCaptureCurveLink::Transfer(IConstCaptureCurve* trigger) {
  m_fold->SetCount(GetSourceCount());
  int index = 0;
  for (const SourceEntry& entry : GetSources())
    m_fold->SetChild(index++, entry.source->GetValue().Clone());
  // The sources are already cloned, so a destination that is also a source cannot alter the result
  // as it is written.
  for (const DestinationEntry& entry : GetDestinations())
    if (!IsSameObject(entry.destination, trigger))
      entry.destination->SetValue(*m_fold);
  m_fold->SetCount(0);
}

}  // namespace Vexlo::DataModel::Objects

#pragma once

#include "Vexlo/DataModel/BaseCaptureObjectLink.h"

namespace Vexlo::DataModel {

// The plain link: the destination takes the source's value as it is. The
// destination's SetValue keeps its own copy, so a curve, surface, text or
// property value is never shared between the two.
template <class TConst, class T>
class TCaptureObjectLink : public TBaseCaptureObjectLink<TConst, T> {
 public:
  using TBaseCaptureObjectLink<TConst, T>::TBaseCaptureObjectLink;
  ~TCaptureObjectLink() override = default;

 protected:
  void Transfer() override {
    TConst* source = this->GetSource();
    T* destination = this->GetDestination();
    if (source != nullptr && destination != nullptr)
      destination->SetValue(source->GetValue());
  }
};

}  // namespace Vexlo::DataModel

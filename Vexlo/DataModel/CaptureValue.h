#pragma once

#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/Value.h"

namespace Vexlo::DataModel {

// A value whose edits come in gestures (begin, changes, end). Every base is
// virtual so that the read-only and writable forms, combined by the objects
// that implement both, share one value and one capture state.
template <class T>
class TIConstCaptureValue : public virtual Core::TIConstValue<T>, public virtual Core::IConstCapture {
public:
  ~TIConstCaptureValue() override = default;
};

template <class T>
class TICaptureValue : public virtual Core::TIValue<T>,
                       public virtual TIConstCaptureValue<T>,
                       public virtual Core::ICapture {
public:
  ~TICaptureValue() override = default;
};

}  // namespace Vexlo::DataModel

#pragma once

#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/ValueFactory.h"
#include "Vexlo/DataModel/IObjectInfo.h"

namespace Vexlo::DataModel {

// Value factories with the capture state of a capture object: readers copy
// the value, writers may bracket their edits in capture gestures.
template <class T>
class TIConstCaptureValueFactory : public virtual Core::TIConstValueFactory<T>,
                                   public virtual Core::IConstCapture {
public:
  ~TIConstCaptureValueFactory() override = default;
};

template <class T>
class TICaptureValueFactory : public virtual Core::TIValueFactory<T>,
                              public virtual TIConstCaptureValueFactory<T>,
                              public virtual Core::ICapture {
public:
  ~TICaptureValueFactory() override = default;
};

// A factory that also carries the description of its value; TConstInfo is
// the description interface of the value's kind.
template <class T, class TConstInfo>
class TIConstCaptureObjectFactory : public virtual TIConstCaptureValueFactory<T> {
public:
  ~TIConstCaptureObjectFactory() override = default;
  virtual const TConstInfo& GetInfo() const = 0;
  // The same description, for code that handles every kind alike.
  virtual const IConstObjectInfo& GetObjectInfo() const = 0;
};

template <class T, class TConstInfo>
class TICaptureObjectFactory : public virtual TIConstCaptureObjectFactory<T, TConstInfo>,
                               public virtual TICaptureValueFactory<T> {
public:
  ~TICaptureObjectFactory() override = default;
};

}  // namespace Vexlo::DataModel

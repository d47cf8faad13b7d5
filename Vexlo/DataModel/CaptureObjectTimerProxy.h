#pragma once

#include "Vexlo/Core/RefreshTime.h"
#include "Vexlo/DataModel/CaptureObject.h"

namespace Vexlo::DataModel {

// A proxy publishes another object's value on its own thread: the source's
// notifications only mark what changed, and UpdateValue, on the proxy's
// thread, copies it into the cache and notifies there.
class IProxyValueUpdate {
public:
  virtual void UpdateValue() = 0;
  // While disabled the cache stays as it is; pending changes wait.
  virtual void EnableUpdates(bool enable) = 0;
  virtual ~IProxyValueUpdate() = default;
};

template <class TConst>
class TIConstCaptureObjectProxy : public virtual TConst, public virtual IProxyValueUpdate {
public:
  ~TIConstCaptureObjectProxy() override = default;
};

// A proxy whose updates come from a periodic timer.
template <class TConst>
class TIConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectProxy<TConst>,
                                       public virtual Core::IRefreshTime {
public:
  ~TIConstCaptureObjectTimerProxy() override = default;
};

// The writable forms: writes reach the source at once, on the caller's
// thread.
template <class TConst, class T>
class TICaptureObjectProxy : public virtual TIConstCaptureObjectProxy<TConst>, public virtual T {
public:
  ~TICaptureObjectProxy() override = default;
};

template <class TConst, class T>
class TICaptureObjectTimerProxy : public virtual TICaptureObjectProxy<TConst, T>,
                                  public virtual TIConstCaptureObjectTimerProxy<TConst> {
public:
  ~TICaptureObjectTimerProxy() override = default;
};

}  // namespace Vexlo::DataModel

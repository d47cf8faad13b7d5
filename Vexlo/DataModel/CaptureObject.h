#pragma once

#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/DataModel/CaptureValue.h"
#include "Vexlo/DataModel/IObjectInfo.h"
#include "Vexlo/Runtime/InterfaceIds.h"

namespace Vexlo::DataModel {

// A published value with its description: what skins, dialogs and scripts
// bind to. TInfo is the description interface of the value's kind.
template <class T, class TInfo>
class TIConstCaptureObject : public virtual TIConstCaptureValue<T> {
public:
  ~TIConstCaptureObject() override = default;
  virtual const TInfo& GetInfo() const = 0;
  // The same description, for code that handles every kind alike.
  virtual const IConstObjectInfo& GetObjectInfo() const = 0;
};

template <class T, class TInfo>
class TICaptureObject : public virtual TIConstCaptureObject<T, TInfo>, public virtual TICaptureValue<T> {
public:
  ~TICaptureObject() override = default;
};

// A capture object that observes other objects: Disconnect cuts it from them
// so that it may outlive them.
template <class T, class TInfo>
class TIConstCaptureObjectWrapper : public virtual Core::IDisconnect,
                                    public virtual TIConstCaptureObject<T, TInfo> {
public:
  ~TIConstCaptureObjectWrapper() override = default;
};

template <class T, class TInfo>
class TICaptureObjectWrapper : public virtual TIConstCaptureObjectWrapper<T, TInfo>,
                               public virtual TICaptureObject<T, TInfo> {
public:
  ~TICaptureObjectWrapper() override = default;
};

}  // namespace Vexlo::DataModel

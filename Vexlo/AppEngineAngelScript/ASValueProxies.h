#pragma once
// Proxies of the value objects (parameters, strings, curves, surfaces) and
// of actions. A read-only proxy keeps the object's read-only capture
// interface; a writable one also the writable interface, through which it
// sets the value (its read target is then the read-only part of the same
// interface). Neither is owned; both are null after Disconnect.

#include "Vexlo/AppEngineAngelScript/ASProxyBlock.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Objects/IAction.h"
#include "Vexlo/DataModel/Objects/ICurveInfo.h"
#include "Vexlo/DataModel/Objects/IParamInfo.h"
#include "Vexlo/DataModel/Objects/IStringInfo.h"
#include "Vexlo/DataModel/Objects/ISurfaceInfo.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::AppEngineAngelScript {

// The kinds of the two proxies of one value type.
template <class T>
struct TValueProxyKinds;
template <>
struct TValueProxyKinds<double> {
  static constexpr EProxyKind kConst = kConstParamProxy, kWritable = kParamProxy;
};
template <>
struct TValueProxyKinds<const char*> {
  static constexpr EProxyKind kConst = kConstStringProxy, kWritable = kStringProxy;
};
template <>
struct TValueProxyKinds<const Math::IFunction&> {
  static constexpr EProxyKind kConst = kConstCurveProxy, kWritable = kCurveProxy;
};
template <>
struct TValueProxyKinds<const Math::IBinaryFunction&> {
  static constexpr EProxyKind kConst = kConstSurfaceProxy, kWritable = kSurfaceProxy;
};

template <class T, class TInfo>
class TASConstCaptureProxy : public CASProxyBase {
 public:
  using IRead = DataModel::TIConstCaptureObject<T, TInfo>;

  TASConstCaptureProxy(CASProxyBlock& block, const IRead* read)
      : TASConstCaptureProxy(block, read, TValueProxyKinds<T>::kConst) {}
  void Disconnect() override { m_read = nullptr; }
  const IRead* GetRead() const { return m_read; }

 protected:
  TASConstCaptureProxy(CASProxyBlock& block, const IRead* read, EProxyKind kind)
      : CASProxyBase(block, kind), m_read(read) {}

 private:
  const IRead* m_read;
};

template <class T, class TInfo>
class TASCaptureProxy : public TASConstCaptureProxy<T, TInfo> {
 public:
  using IWrite = DataModel::TICaptureObject<T, TInfo>;

  TASCaptureProxy(CASProxyBlock& block, IWrite* write)
      : TASConstCaptureProxy<T, TInfo>(block, write, TValueProxyKinds<T>::kWritable), m_write(write) {}
  void Disconnect() override {
    TASConstCaptureProxy<T, TInfo>::Disconnect();
    m_write = nullptr;
  }
  IWrite* GetWrite() const { return m_write; }

 private:
  IWrite* m_write;
};

using CASConstCaptureParamProxy = TASConstCaptureProxy<double, DataModel::Objects::IConstParamInfo>;
using CASCaptureParamProxy = TASCaptureProxy<double, DataModel::Objects::IConstParamInfo>;
using CASConstCaptureStringProxy = TASConstCaptureProxy<const char*, DataModel::Objects::IConstStringInfo>;
using CASCaptureStringProxy = TASCaptureProxy<const char*, DataModel::Objects::IConstStringInfo>;
using CASConstCaptureCurveProxy = TASConstCaptureProxy<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using CASCaptureCurveProxy = TASCaptureProxy<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using CASConstCaptureSurfaceProxy =
    TASConstCaptureProxy<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
using CASCaptureSurfaceProxy = TASCaptureProxy<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;

// Runs the action through its command interface; what an unavailable
// action does is the action's business.
class CASConstActionProxy : public CASProxyBase {
 public:
  CASConstActionProxy(CASProxyBlock& block, DataModel::Objects::IConstAction* action)
      : CASProxyBase(block, kActionProxy), m_action(action) {}
  void Disconnect() override { m_action = nullptr; }
  DataModel::Objects::IConstAction* GetAction() const { return m_action; }

 private:
  DataModel::Objects::IConstAction* m_action;
};

}  // namespace Vexlo::AppEngineAngelScript

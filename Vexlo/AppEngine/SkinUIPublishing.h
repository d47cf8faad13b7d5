#pragma once
// Sub-objects that skin elements publish under their "id": a property of a
// widget, a cell or a 3D object, read and written through two plain
// functions over its owner, as a parameter of the skin model. Elements
// publish through CSkinUIElementsHandler::PublishProperty, which makes the
// parameter only when the skin refers to its name.

#include <memory>

#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/DataModel/CaptureValueWrapperInstances.h"

namespace Vexlo::AppEngine {

class IPublishedAccess {
 public:
  virtual double Get() const = 0;
  virtual void Set(double value) = 0;
  virtual ~IPublishedAccess() = default;
};

template <class Owner>
class TPublishedAccess : public IPublishedAccess {
 public:
  using Getter = double (*)(Owner& owner);
  using Setter = void (*)(Owner& owner, double value);
  TPublishedAccess(Owner& owner, Getter getter, Setter setter) : m_owner(owner), m_getter(getter), m_setter(setter) {}
  double Get() const override { return m_getter(m_owner); }
  void Set(double value) override {
    if (m_setter)
      m_setter(m_owner, value);
  }

 private:
  Owner& m_owner;
  Getter m_getter;
  Setter m_setter;
};

// The wrappers own their access. Once disconnected (the model disconnects
// them before the skin deletes its widgets) they never reach the owner
// again and read their description's default.
class CPublishedParam : public DataModel::TParamWrapper<IPublishedAccess, double> {
  using Base = DataModel::TParamWrapper<IPublishedAccess, double>;

 public:
  // The capture events, when given, are the owner's own edit gestures
  // (a 3D view's mouse gestures), seen as the parameter's.
  CPublishedParam(IPublishedAccess* access, Core::IEventProvider* changed,
                  Core::IEventProvider* captureBegin = nullptr, Core::IEventProvider* captureEnd = nullptr)
      : Base(access, &IPublishedAccess::Get, &IPublishedAccess::Set, nullptr, nullptr, changed, captureBegin,
             captureEnd),
        m_access(access) {}

 private:
  std::unique_ptr<IPublishedAccess> m_access;
};

class CPublishedConstParam : public DataModel::TConstParamWrapper<IPublishedAccess, double> {
  using Base = DataModel::TConstParamWrapper<IPublishedAccess, double>;

 public:
  CPublishedConstParam(IPublishedAccess* access, Core::IEventProvider* changed)
      : Base(access, &IPublishedAccess::Get, changed), m_access(access) {}

 private:
  std::unique_ptr<IPublishedAccess> m_access;
};

}  // namespace Vexlo::AppEngine

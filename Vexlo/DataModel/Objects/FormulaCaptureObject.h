#pragma once
// Capture objects defined by a formula over other objects of a skin: a bare
// name in the formula reads the parameter of that identifier, a call of an
// unknown one-argument function the curve, of a two-argument one the
// surface. The object keeps each name bound to its object: a change of a
// bound object is pushed into the formula and notified as a change of the
// formula object, and the gestures of the bound objects merge into one
// gesture of the formula object. Single-threaded: everything runs on the
// thread on which the bound objects notify.

#include <memory>

#include <boost/unordered_map.hpp>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/CoreUtilities/CharEquals.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Objects/CaptureCurve.h"
#include "Vexlo/DataModel/Objects/CaptureSurface.h"
#include "Vexlo/DataModel/Objects/ConstantToCaptureParamAdapter.h"
#include "Vexlo/Math/IParametrizedFunction.h"

namespace Vexlo::DataModel::Objects {

// F is the formula's result type; TBase the read-only object that publishes
// the result (not owned by it); TWrapper adds Disconnect. The instances are
// (IConstant, CConstantToCaptureParamAdapter, the parameter wrapper),
// (IFunction, CConstCaptureCurve, the curve wrapper) and (IBinaryFunction,
// CConstCaptureSurface, the surface wrapper).
template <class F, class TBase, class TWrapper>
class TParametrizedCaptureObject : public TBase, public virtual TWrapper {
 public:
  using ParamObject = TIConstCaptureObject<double, IConstParamInfo>;
  using CurveObject = TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;
  using SurfaceObject = TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>;

  // Takes the formula over.
  explicit TParametrizedCaptureObject(Math::TIParametrizedFunction<F>* formula);
  ~TParametrizedCaptureObject() override;
  TParametrizedCaptureObject(const TParametrizedCaptureObject&) = delete;
  TParametrizedCaptureObject& operator=(const TParametrizedCaptureObject&) = delete;

  // True while any bound object is in a gesture.
  bool IsCaptured() const override { return m_capturedCount > 0; }
  // Unbinds every name without notifying, also in the middle of a gesture.
  // The formula keeps the values last pushed into it.
  void Disconnect() override;

  // Binds the name to the object (not owned), replacing an earlier binding of
  // the name, and pushes the object's value into the formula at once. A null
  // or empty name binds nothing. The object must stay alive until the name
  // is rebound or this object disconnected.
  void SetParamVariable(const char* name, ParamObject& parameter);
  void SetCurveVariable(const char* name, CurveObject& curve);
  void SetSurfaceVariable(const char* name, SurfaceObject& surface);

 private:
  // The binding of one name to one object: listens to the object's change
  // and gesture events for as long as it lives.
  template <class TObject>
  class THandler {
   public:
    THandler(TParametrizedCaptureObject& owner, const char* name, TObject& object);
    ~THandler();
    THandler(const THandler&) = delete;
    THandler& operator=(const THandler&) = delete;

    const char* GetName() const { return m_name.GetString(); }
    // Gives back this binding's share of the owner's gesture.
    void ReleaseGesture();

   private:
    void OnVariableCaptured();
    void OnVariableReleased();
    void OnVariableChanged();

    TParametrizedCaptureObject* m_owner;
    Core::CCharString m_name;
    TObject* m_object;
    Core::TCommand<THandler> m_capturedCommand;
    Core::TCommand<THandler> m_releasedCommand;
    Core::TCommand<THandler> m_changedCommand;
    // Whether this binding counts in the owner's gesture: an end without a
    // counted begin (the object was already dragged when bound) is ignored.
    bool m_inGesture = false;
  };

  // Keyed by the handler's own copy of the name.
  template <class TObject>
  using THandlerMap = boost::unordered_map<const char*, std::unique_ptr<THandler<TObject>>,
                                           CoreUtilities::CCharHash, CoreUtilities::CCharEquals>;

  template <class TObject>
  void Bind(THandlerMap<TObject>& map, const char* name, TObject& object);
  bool Push(const char* name, ParamObject& parameter);
  bool Push(const char* name, CurveObject& curve);
  bool Push(const char* name, SurfaceObject& surface);
  void CaptureBegun();
  void CaptureEnded();
  static void NotifyEvent(Core::IEventProvider& event);

  std::unique_ptr<Math::TIParametrizedFunction<F>> m_formula;
  THandlerMap<ParamObject> m_paramHandlers;
  THandlerMap<CurveObject> m_curveHandlers;
  THandlerMap<SurfaceObject> m_surfaceHandlers;
  int m_capturedCount = 0;
};

extern template class TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter,
                                                 TIConstCaptureObjectWrapper<double, IConstParamInfo>>;
extern template class TParametrizedCaptureObject<
    Math::IFunction, CConstCaptureCurve, TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>>;
extern template class TParametrizedCaptureObject<
    Math::IBinaryFunction, CConstCaptureSurface,
    TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>>;

}  // namespace Vexlo::DataModel::Objects

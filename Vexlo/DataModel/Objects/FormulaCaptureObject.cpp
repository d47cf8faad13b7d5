/*
 * Feeds the named variables of a formula from live parameters, curves and surfaces, and passes
 * their changes and gestures on as those of the formula's result. Each binding is a THandler
 * listening to its object. A change goes through the Push overload for the object's type into the
 * formula and then out as a value-changed event, while gestures are counted in m_capturedCount.
 * The base is handed the formula's function. Bound objects are referred to by pointer and must
 * outlive their bindings.
 */
#include "Vexlo/DataModel/Objects/FormulaCaptureObject.h"

namespace Vexlo::DataModel::Objects {

namespace {

constexpr int kInitialBuckets = 16;

template <class M>
void Configure(M& map) {
  // With at least 16 buckets at a load factor of 1, up to 16 bindings fit without rehashing.
  map.max_load_factor(1.0f);
  map.rehash(kInitialBuckets);
}

}  // namespace

// A null formula is accepted: the base receives a null function, and each Push then returns false,
// so bindings cause no value events.
template <class F, class TBase, class TWrapper>
TParametrizedCaptureObject<F, TBase, TWrapper>::TParametrizedCaptureObject(Math::TIParametrizedFunction<F>* formula)
    : TBase(formula ? formula->GetFunction() : nullptr, false), m_formula(formula) {
  Configure(m_paramHandlers);
  Configure(m_curveHandlers);
  Configure(m_surfaceHandlers);
}

template <class F, class TBase, class TWrapper>
TParametrizedCaptureObject<F, TBase, TWrapper>::~TParametrizedCaptureObject() {
  Disconnect();
}

// Destroying a handler removes its listeners but does not end its gesture, so the count is reset
// here and no capture-end event is sent.
template <class F, class TBase, class TWrapper>
void TParametrizedCaptureObject<F, TBase, TWrapper>::Disconnect() {
  m_capturedCount = 0;
  m_paramHandlers.clear();
  m_curveHandlers.clear();
  m_surfaceHandlers.clear();
}

template <class F, class TBase, class TWrapper>
void TParametrizedCaptureObject<F, TBase, TWrapper>::SetParamVariable(const char* name, ParamObject& parameter) {
  Bind(m_paramHandlers, name, parameter);
}

template <class F, class TBase, class TWrapper>
void TParametrizedCaptureObject<F, TBase, TWrapper>::SetCurveVariable(const char* name, CurveObject& curve) {
  Bind(m_curveHandlers, name, curve);
}

template <class F, class TBase, class TWrapper>
void TParametrizedCaptureObject<F, TBase, TWrapper>::SetSurfaceVariable(const char* name, SurfaceObject& surface) {
  Bind(m_surfaceHandlers, name, surface);
}

// Null and empty names are ignored. A name already in this map has its old binding ended and
// erased before the new one is made. The three maps are separate, so a parameter and a curve under
// the same name do not replace each other.
template <class F, class TBase, class TWrapper>
template <class TObject>
void TParametrizedCaptureObject<F, TBase, TWrapper>::Bind(THandlerMap<TObject>& map, const char* name,
                                                          TObject& object) {
  if (!name || name[0] == '\0') return;
  auto found = map.find(name);
  if (found != map.end()) {
    // A binding replaced in the middle of its object's gesture would
    // otherwise keep this object captured for good.
    found->second->ReleaseGesture();
    map.erase(found);
  }
  // The handler's constructor pushes the object's current value, so a value-changed event can go
  // out here, before the handler is in the map.
  auto handler = std::make_unique<THandler<TObject>>(*this, name, object);
  const char* key = handler->GetName();
  map.emplace(key, std::move(handler));
}

// False, from a missing formula or from the formula's own setter, keeps the handler from
// notifying.
template <class F, class TBase, class TWrapper>
bool TParametrizedCaptureObject<F, TBase, TWrapper>::Push(const char* name, ParamObject& parameter) {
  return m_formula && m_formula->SetParameterValue(name, parameter.GetValue());
}

template <class F, class TBase, class TWrapper>
bool TParametrizedCaptureObject<F, TBase, TWrapper>::Push(const char* name, CurveObject& curve) {
  return m_formula && m_formula->SetFunctionParameter(name, curve.GetValue());
}

template <class F, class TBase, class TWrapper>
bool TParametrizedCaptureObject<F, TBase, TWrapper>::Push(const char* name, SurfaceObject& surface) {
  return m_formula && m_formula->SetBinaryFunctionParameter(name, surface.GetValue());
}

template <class F, class TBase, class TWrapper>
void TParametrizedCaptureObject<F, TBase, TWrapper>::CaptureBegun() {
  // Only the first begin and the last end are published. When two objects' gestures overlap, the
  // count runs 1, 2, 1, 0 and listeners get one begin and one end.
  if (m_capturedCount++ == 0) NotifyEvent(this->GetCaptureBeginEvent());
}

template <class F, class TBase, class TWrapper>
void TParametrizedCaptureObject<F, TBase, TWrapper>::CaptureEnded() {
  if (--m_capturedCount == 0) NotifyEvent(this->GetCaptureEndEvent());
}

// An event that does not implement INotify is passed over silently.
template <class F, class TBase, class TWrapper>
void TParametrizedCaptureObject<F, TBase, TWrapper>::NotifyEvent(Core::IEventProvider& event) {
  // The bases publish their events as plain providers; the notifying side of
  // each is its INotify.
  if (const auto* notify = dynamic_cast<const Core::INotify*>(&event)) notify->Notify();
}

template <class F, class TBase, class TWrapper>
template <class TObject>
TParametrizedCaptureObject<F, TBase, TWrapper>::THandler<TObject>::THandler(TParametrizedCaptureObject& owner,
                                                                             const char* name, TObject& object)
    : m_owner(&owner),
      m_name(name),
      m_object(&object),
      m_capturedCommand(this, &THandler::OnVariableCaptured),
      m_releasedCommand(this, &THandler::OnVariableReleased),
      m_changedCommand(this, &THandler::OnVariableChanged) {
  object.GetCaptureBeginEvent().AddListener(m_capturedCommand);
  object.GetCaptureEndEvent().AddListener(m_releasedCommand);
  object.GetValueChangedEvent().AddListener(m_changedCommand);
  // Brings the formula up to date at once; otherwise the variable would not take the object's
  // value until its next change.
  OnVariableChanged();
}

// The commands are members of the handler, so they must leave the object's events before they are
// destroyed.
template <class F, class TBase, class TWrapper>
template <class TObject>
TParametrizedCaptureObject<F, TBase, TWrapper>::THandler<TObject>::~THandler() {
  m_object->GetCaptureBeginEvent().RemoveListenerAll(&m_capturedCommand);
  m_object->GetCaptureEndEvent().RemoveListenerAll(&m_releasedCommand);
  m_object->GetValueChangedEvent().RemoveListenerAll(&m_changedCommand);
}

template <class F, class TBase, class TWrapper>
template <class TObject>
void TParametrizedCaptureObject<F, TBase, TWrapper>::THandler<TObject>::ReleaseGesture() {
  OnVariableReleased();
}

template <class F, class TBase, class TWrapper>
template <class TObject>
void TParametrizedCaptureObject<F, TBase, TWrapper>::THandler<TObject>::OnVariableCaptured() {
  // A repeated begin from the same object counts once, so that one end is enough to balance it.
  if (m_inGesture) return;
  m_inGesture = true;
  m_owner->CaptureBegun();
}

template <class F, class TBase, class TWrapper>
template <class TObject>
void TParametrizedCaptureObject<F, TBase, TWrapper>::THandler<TObject>::OnVariableReleased() {
  // An end without a counted begin, as when the binding was made in mid-gesture, must not lower
  // the owner's count. ReleaseGesture relies on this too and does nothing for an idle object.
  if (!m_inGesture) return;
  m_inGesture = false;
  m_owner->CaptureEnded();
}

template <class F, class TBase, class TWrapper>
template <class TObject>
void TParametrizedCaptureObject<F, TBase, TWrapper>::THandler<TObject>::OnVariableChanged() {
  // No comparison with the previous value: function objects have no cheap
  // equality, and a formula that ignores the change costs one notification.
  if (m_owner->Push(GetName(), *m_object)) NotifyEvent(m_owner->GetValueChangedEvent());
}

// The template's members are defined in this source file, so a further combination of arguments
// needs its own instantiation here.
template class TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter,
                                          TIConstCaptureObjectWrapper<double, IConstParamInfo>>;
template class TParametrizedCaptureObject<Math::IFunction, CConstCaptureCurve,
                                          TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>>;
template class TParametrizedCaptureObject<
    Math::IBinaryFunction, CConstCaptureSurface,
    TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>>;

}  // namespace Vexlo::DataModel::Objects

// The registration of objects in the skin model: the dynamic object of each,
// its sub-objects, its ownership and the lists it joins.

#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/AppEngine/SkinModelMembers.h"
#include "Vexlo/CoreUtilities/DestroyAdapter.h"

namespace Vexlo::AppEngine {

namespace Members = SkinModelMembers;
using DataModel::Objects::CCaptureParam;

namespace {

// The count given to each CDynamicObject that Register builds. It covers the fullest fill,
// AddValue for a writable object with a refresh time: value-changed provider, R, W and
// IRefreshTime make 4. A group adds at most 3 members and an action 1.
constexpr int kValueMembers = 4;

}  // namespace

// Runs the common steps around three callbacks: fill puts the interfaces into the dynamic object,
// first adds the description sub-objects, others adds the remaining ones. The callbacks run before
// this call returns, so they may capture the caller's locals by reference. A false answer does not
// take back an entry already made in m_objects. An accepted, owned curve proxy goes through its
// entry, info sub-objects, ownership, value-changed sub-object and finally m_proxies.
template <class Object, class Fill, class First, class Others>
bool CSkinModel::Register(const char* id, Object* object, const ISkinModelExposure* filter, int owned, Fill fill,
                          First first, Others others, CListing listing) {
  // Tested before any callback runs, because they reach through object. With null nothing is
  // registered and no ownership is taken.
  if (!object) return false;
  // A refused identifier is not an error: result stays true and the sub-objects are still offered
  // to the filter under their own names, but the object gets no entry and joins no list.
  const bool accepted = !filter || filter->IsExposed(id);
  bool result = true;
  if (accepted) {
    auto* members = new Runtime::CDynamicObject(kValueMembers);
    fill(*members);
    // The 1 gives the dynamic object to the dictionary, while the members that fill adds only
    // borrow object. The two therefore have separate owners, and owned concerns object alone.
    result = m_objects.AddObject(id, members, 1);
  }
  // The description sub-objects also come when the filter refused the
  // identifier: a skin may name gain.info without naming gain.
  if (result) result = first();
  // Taken whatever happened, so that a refused object neither leaks nor is
  // deleted twice.
  if (owned == 1) AddOwnedObject(new CoreUtilities::TDestroyAdapter<Object>(object));
  // A timer proxy is listed before the remaining sub-objects are added, so it stays in m_proxies
  // even if others then fails. A plain proxy is listed only after others has succeeded.
  if (listing.timerProxy && accepted && result) m_proxies.push_back(listing.proxy);
  // This exit must stay below the ownership step: leaving earlier after a failed entry or
  // description would leave an owned object without an owner.
  if (!result) return false;
  result = others();
  // Callers in this file set either disconnect or proxy, or neither, so an object lands in one
  // list at most. The timerProxy test keeps a timer proxy, listed above, from being added a second
  // time.
  if (result && accepted) {
    if (listing.disconnect) m_disconnect.push_back(listing.disconnect);
    if (listing.proxy && !listing.timerProxy) m_proxies.push_back(listing.proxy);
  }
  return result;
}

// Object is the static type the caller passed, and it decides through AddValue which members are
// stored. A form that does not convert to W gets no writable member, so a lookup of W on it finds
// nothing.
template <class Kind, class Object>
bool CSkinModel::RegisterParam(const char* id, Object* object, const ISkinModelExposure* filter, int owned,
                               CListing listing) {
  return Register(
      id, object, filter, owned, [object](Runtime::CDynamicObject& members) { Members::AddValue<Kind>(members, object); },
      [&] { return AddParamInfoSubObject(id, object->GetInfo(), filter); },
      [&] {
        // Only the concrete CCaptureParam takes the writable branch. Writable wrappers and proxies
        // take the other one, although AddValue still stores their W member. With if constexpr the
        // branch not chosen is not instantiated for the given Object.
        if constexpr (std::is_same_v<Object, CCaptureParam>)
          return AddWritableParamSubObjects(id, *object, filter);
        else
          return AddConstParamSubObjects(id, *object, filter);
      },
      listing);
}

// The info sub-objects go in the first step and the value-changed event in the last, so a failure
// in the info sub-objects means the event is not registered either.
template <class Kind, class Object>
bool CSkinModel::RegisterCurve(const char* id, Object* object, const ISkinModelExposure* filter, int owned,
                               CListing listing) {
  return Register(
      id, object, filter, owned, [object](Runtime::CDynamicObject& members) { Members::AddValue<Kind>(members, object); },
      [&] { return AddCurveInfoSubObjects(id, object->GetInfo(), filter); },
      [&] { return AddValueChangedSubObject(id, object->GetValueChangedEvent(), filter); }, listing);
}

// Follows the same order as the curves, with the surface's own helper for the description. The
// identifier is passed on to both helpers, which add their sub-objects under the same filter.
template <class Kind, class Object>
bool CSkinModel::RegisterSurface(const char* id, Object* object, const ISkinModelExposure* filter, int owned,
                                 CListing listing) {
  return Register(
      id, object, filter, owned, [object](Runtime::CDynamicObject& members) { Members::AddValue<Kind>(members, object); },
      [&] { return AddSurfaceInfoSubObjects(id, object->GetInfo(), filter); },
      [&] { return AddValueChangedSubObject(id, object->GetValueChangedEvent(), filter); }, listing);
}

// There is no description step here: first just answers true, and all sub-objects of a string come
// from the last step, after ownership has been settled.
template <class Kind, class Object>
bool CSkinModel::RegisterString(const char* id, Object* object, const ISkinModelExposure* filter, int owned,
                                CListing listing) {
  return Register(
      id, object, filter, owned, [object](Runtime::CDynamicObject& members) { Members::AddValue<Kind>(members, object); },
      [] { return true; }, [&] { return AddStringSubObjects(id, *object, filter); }, listing);
}

// The value-changed event is the one sub-object step for this kind. The info type carried by Kind
// matters only as part of the R and W types.
template <class Kind, class Object>
bool CSkinModel::RegisterCustomProperty(const char* id, Object* object, const ISkinModelExposure* filter, int owned,
                                        CListing listing) {
  return Register(
      id, object, filter, owned, [object](Runtime::CDynamicObject& members) { Members::AddValue<Kind>(members, object); },
      [] { return true; }, [&] { return AddValueChangedSubObject(id, object->GetValueChangedEvent(), filter); },
      listing);
}

// Stores the action under IConstAction alone, without AddValue, so the dynamic object has no
// value-changed member. A wrapper is converted to IConstAction before it is stored, which keeps
// the address right for the lookup that casts back to that interface.
template <class Object>
bool CSkinModel::RegisterAction(const char* id, Object* object, const ISkinModelExposure* filter, int owned,
                                CListing listing) {
  using DataModel::Objects::IConstAction;
  return Register(
      id, object, filter, owned,
      [object](Runtime::CDynamicObject& members) { Members::Add<IConstAction>(members, object); },
      [] { return true; }, [&] { return AddActionSubObjects(id, *object, filter); }, listing);
}

template <class Object>
bool CSkinModel::RegisterGroup(const char* id, Object* object, const ISkinModelExposure* filter, int owned) {
  using DataModel::IConstObjectsGroup;
  using DataModel::IObjectsGroup;
  CListing listing;
  // Set for each group, owned or not, so that an accepted group reaches m_disconnect once all its
  // steps succeed. A null object is harmless at this point, since Register refuses it before
  // reading the listing.
  listing.disconnect = object;
  return Register(
      id, object, filter, owned,
      [object](Runtime::CDynamicObject& members) {
        // Both members below start from this read-only pointer, so a writable group and a
        // read-only one are stored in the same way under these two identifiers.
        IConstObjectsGroup* group = object;
        Members::AddValueChanged(members, group);
        Members::Add<IConstObjectsGroup>(members, group);
        // A writable group ends with 3 members, a read-only one with 2.
        if constexpr (std::is_convertible_v<Object*, IObjectsGroup*>) Members::Add<IObjectsGroup>(members, object);
      },
      [] { return true; }, [&] { return AddValueChangedSubObject(id, object->GetValueChangedEvent(), filter); },
      listing);
}

// Repeats the steps of Register without its callbacks, because a collection has no sub-objects.
// What changes in Register about filtering, ownership or listing has to be matched here by hand.
template <class Object>
bool CSkinModel::RegisterCollection(const char* id, Object* object, const ISkinModelExposure* filter, int owned) {
  using DataModel::ICollection;
  using DataModel::IConstCollection;
  if (!object) return false;
  const bool accepted = !filter || filter->IsExposed(id);
  bool result = true;
  if (accepted) {
    // Two is the most a collection stores: the read-only interface, and the writable one when
    // Object converts to it.
    auto* members = new Runtime::CDynamicObject(2);
    IConstCollection* collection = object;
    Members::Add<IConstCollection>(*members, collection);
    if constexpr (std::is_convertible_v<Object*, ICollection*>) Members::Add<ICollection>(*members, object);
    result = m_objects.AddObject(id, members, 1);
  }
  // Outside the accepted block on purpose: an owned collection is taken over even when the filter
  // refused it or the dictionary did not accept the entry.
  if (owned == 1) AddOwnedObject(new CoreUtilities::TDestroyAdapter<Object>(object));
  // Needs an entry under id as well as success, so a collection the filter refused is owned but
  // not listed for disconnecting.
  if (result && accepted) m_disconnect.push_back(object);
  return result;
}

// Parameters.
bool CSkinModel::AddObject(const char* id, CCaptureParam* object, const ISkinModelExposure* filter, int owned) {
  // An empty listing keeps the object out of both m_disconnect and m_proxies. This overload is the
  // one that leads to the writable sub-objects.
  return RegisterParam<ParamKind>(id, object, filter, owned, {});
}
bool CSkinModel::AddObject(const char* id, ParamKind::WWrapper* object, const ISkinModelExposure* filter, int owned) {
  // The listing reads disconnect, proxy, timerProxy. A wrapper fills the first place and so joins
  // m_disconnect.
  return RegisterParam<ParamKind>(id, object, filter, owned, {object, nullptr, false});
}
bool CSkinModel::AddObject(const char* id, ParamKind::WProxy* object, const ISkinModelExposure* filter, int owned) {
  // A proxy fills the second place and joins m_proxies after its sub-objects.
  return RegisterParam<ParamKind>(id, object, filter, owned, {nullptr, object, false});
}
bool CSkinModel::AddObject(const char* id, ParamKind::WTimerProxy* object, const ISkinModelExposure* filter,
                           int owned) {
  // The true moves the listing ahead of the value sub-objects.
  return RegisterParam<ParamKind>(id, object, filter, owned, {nullptr, object, true});
}
bool CSkinModel::AddObject(const char* id, ParamKind::R* object, const ISkinModelExposure* filter, int owned) {
  // The pointer's static type picks the overload. A wrapper or proxy passed as a plain R* arrives
  // here and joins neither list, so callers must keep the exact form in the pointer type.
  return RegisterParam<ParamKind>(id, object, filter, owned, {});
}
bool CSkinModel::AddObject(const char* id, ParamKind::RWrapper* object, const ISkinModelExposure* filter, int owned) {
  return RegisterParam<ParamKind>(id, object, filter, owned, {object, nullptr, false});
}
bool CSkinModel::AddObject(const char* id, ParamKind::RProxy* object, const ISkinModelExposure* filter, int owned) {
  return RegisterParam<ParamKind>(id, object, filter, owned, {nullptr, object, false});
}
bool CSkinModel::AddObject(const char* id, ParamKind::RTimerProxy* object, const ISkinModelExposure* filter,
                           int owned) {
  return RegisterParam<ParamKind>(id, object, filter, owned, {nullptr, object, true});
}

// Curves.
bool CSkinModel::AddObject(const char* id, CurveKind::W* object, const ISkinModelExposure* filter, int owned) {
  // Registered with its writable member but on no list, unlike the proxy forms that follow.
  return RegisterCurve<CurveKind>(id, object, filter, owned, {});
}
bool CSkinModel::AddObject(const char* id, CurveKind::WProxy* object, const ISkinModelExposure* filter, int owned) {
  return RegisterCurve<CurveKind>(id, object, filter, owned, {nullptr, object, false});
}
bool CSkinModel::AddObject(const char* id, CurveKind::WTimerProxy* object, const ISkinModelExposure* filter,
                           int owned) {
  return RegisterCurve<CurveKind>(id, object, filter, owned, {nullptr, object, true});
}
bool CSkinModel::AddObject(const char* id, CurveKind::R* object, const ISkinModelExposure* filter, int owned) {
  return RegisterCurve<CurveKind>(id, object, filter, owned, {});
}
bool CSkinModel::AddObject(const char* id, CurveKind::RWrapper* object, const ISkinModelExposure* filter, int owned) {
  // In this group only the read-only curve has a wrapper form; it goes to m_disconnect as the
  // parameter wrappers do.
  return RegisterCurve<CurveKind>(id, object, filter, owned, {object, nullptr, false});
}
bool CSkinModel::AddObject(const char* id, CurveKind::RProxy* object, const ISkinModelExposure* filter, int owned) {
  return RegisterCurve<CurveKind>(id, object, filter, owned, {nullptr, object, false});
}
bool CSkinModel::AddObject(const char* id, CurveKind::RTimerProxy* object, const ISkinModelExposure* filter,
                           int owned) {
  return RegisterCurve<CurveKind>(id, object, filter, owned, {nullptr, object, true});
}

// Strings.
bool CSkinModel::AddObject(const char* id, StringKind::W* object, const ISkinModelExposure* filter, int owned) {
  return RegisterString<StringKind>(id, object, filter, owned, {});
}
bool CSkinModel::AddObject(const char* id, StringKind::WWrapper* object, const ISkinModelExposure* filter,
                           int owned) {
  // Strings, like parameters, have a wrapper overload for the writable side as well as for the
  // read-only one.
  return RegisterString<StringKind>(id, object, filter, owned, {object, nullptr, false});
}
bool CSkinModel::AddObject(const char* id, StringKind::WProxy* object, const ISkinModelExposure* filter, int owned) {
  return RegisterString<StringKind>(id, object, filter, owned, {nullptr, object, false});
}
bool CSkinModel::AddObject(const char* id, StringKind::WTimerProxy* object, const ISkinModelExposure* filter,
                           int owned) {
  // As strings have no description step, a timer proxy is listed as soon as its entry is made.
  return RegisterString<StringKind>(id, object, filter, owned, {nullptr, object, true});
}
bool CSkinModel::AddObject(const char* id, StringKind::R* object, const ISkinModelExposure* filter, int owned) {
  return RegisterString<StringKind>(id, object, filter, owned, {});
}
bool CSkinModel::AddObject(const char* id, StringKind::RWrapper* object, const ISkinModelExposure* filter,
                           int owned) {
  return RegisterString<StringKind>(id, object, filter, owned, {object, nullptr, false});
}
bool CSkinModel::AddObject(const char* id, StringKind::RProxy* object, const ISkinModelExposure* filter, int owned) {
  return RegisterString<StringKind>(id, object, filter, owned, {nullptr, object, false});
}
bool CSkinModel::AddObject(const char* id, StringKind::RTimerProxy* object, const ISkinModelExposure* filter,
                           int owned) {
  return RegisterString<StringKind>(id, object, filter, owned, {nullptr, object, true});
}

// Surfaces.
bool CSkinModel::AddObject(const char* id, SurfaceKind::W* object, const ISkinModelExposure* filter, int owned) {
  return RegisterSurface<SurfaceKind>(id, object, filter, owned, {});
}
bool CSkinModel::AddObject(const char* id, SurfaceKind::WProxy* object, const ISkinModelExposure* filter, int owned) {
  // For a surface the plain proxy is listed only if both the info sub-objects and the
  // value-changed event were added.
  return RegisterSurface<SurfaceKind>(id, object, filter, owned, {nullptr, object, false});
}
bool CSkinModel::AddObject(const char* id, SurfaceKind::WTimerProxy* object, const ISkinModelExposure* filter,
                           int owned) {
  return RegisterSurface<SurfaceKind>(id, object, filter, owned, {nullptr, object, true});
}
bool CSkinModel::AddObject(const char* id, SurfaceKind::R* object, const ISkinModelExposure* filter, int owned) {
  return RegisterSurface<SurfaceKind>(id, object, filter, owned, {});
}
bool CSkinModel::AddObject(const char* id, SurfaceKind::RWrapper* object, const ISkinModelExposure* filter,
                           int owned) {
  // The one wrapper form among the surfaces, listed for disconnecting.
  return RegisterSurface<SurfaceKind>(id, object, filter, owned, {object, nullptr, false});
}
bool CSkinModel::AddObject(const char* id, SurfaceKind::RProxy* object, const ISkinModelExposure* filter, int owned) {
  return RegisterSurface<SurfaceKind>(id, object, filter, owned, {nullptr, object, false});
}
bool CSkinModel::AddObject(const char* id, SurfaceKind::RTimerProxy* object, const ISkinModelExposure* filter,
                           int owned) {
  return RegisterSurface<SurfaceKind>(id, object, filter, owned, {nullptr, object, true});
}

// Custom properties.
bool CSkinModel::AddObject(const char* id, CustomPropertyKind::W* object, const ISkinModelExposure* filter,
                           int owned) {
  // Custom properties come without wrapper overloads, so none of them reaches m_disconnect through
  // this group.
  return RegisterCustomProperty<CustomPropertyKind>(id, object, filter, owned, {});
}
bool CSkinModel::AddObject(const char* id, CustomPropertyKind::WProxy* object, const ISkinModelExposure* filter,
                           int owned) {
  return RegisterCustomProperty<CustomPropertyKind>(id, object, filter, owned, {nullptr, object, false});
}
bool CSkinModel::AddObject(const char* id, CustomPropertyKind::WTimerProxy* object, const ISkinModelExposure* filter,
                           int owned) {
  return RegisterCustomProperty<CustomPropertyKind>(id, object, filter, owned, {nullptr, object, true});
}
bool CSkinModel::AddObject(const char* id, CustomPropertyKind::R* object, const ISkinModelExposure* filter,
                           int owned) {
  return RegisterCustomProperty<CustomPropertyKind>(id, object, filter, owned, {});
}
bool CSkinModel::AddObject(const char* id, CustomPropertyKind::RProxy* object, const ISkinModelExposure* filter,
                           int owned) {
  return RegisterCustomProperty<CustomPropertyKind>(id, object, filter, owned, {nullptr, object, false});
}
bool CSkinModel::AddObject(const char* id, CustomPropertyKind::RTimerProxy* object, const ISkinModelExposure* filter,
                           int owned) {
  // Listed before the value-changed sub-object is attempted, as with the other timer proxies.
  return RegisterCustomProperty<CustomPropertyKind>(id, object, filter, owned, {nullptr, object, true});
}

// Actions, collections, event providers and objects groups.
bool CSkinModel::AddObject(const char* id, DataModel::Objects::IConstAction* object, const ISkinModelExposure* filter,
                           int owned) {
  return RegisterAction(id, object, filter, owned, {});
}
bool CSkinModel::AddObject(const char* id, DataModel::Objects::IConstActionWrapper* object,
                           const ISkinModelExposure* filter, int owned) {
  // Differs from the plain action only in the listing: the wrapper goes to m_disconnect once its
  // sub-objects are in place.
  return RegisterAction(id, object, filter, owned, {object, nullptr, false});
}
bool CSkinModel::AddObject(const char* id, DataModel::IConstCollection* object, const ISkinModelExposure* filter,
                           int owned) {
  return RegisterCollection(id, object, filter, owned);
}
bool CSkinModel::AddObject(const char* id, DataModel::ICollection* object, const ISkinModelExposure* filter,
                           int owned) {
  // The writable static type is what makes RegisterCollection store the second member. The same
  // collection passed as IConstCollection would answer only read-only lookups.
  return RegisterCollection(id, object, filter, owned);
}
bool CSkinModel::AddObject(const char* id, Core::IEventProvider* object, const ISkinModelExposure*, int owned) {
  auto* members = new Runtime::CDynamicObject(1);
  // The holder receives owned itself, so an owned provider belongs to its member entry and not to
  // the list behind AddOwnedObject. The provider joins neither m_disconnect nor m_proxies and gets
  // no sub-objects.
  members->AddMember(new Core::TOwnership<Core::IEventProvider>(object, owned),
                     Runtime::TTypeInfo<Core::IEventProvider>::kTypeId);
  return m_objects.AddObject(id, members, 1);
}
bool CSkinModel::AddObject(const char* id, DataModel::IObjectsGroup* object, const ISkinModelExposure* filter,
                           int owned) {
  // Needs no listing argument, since RegisterGroup fills in the disconnect entry itself.
  return RegisterGroup(id, object, filter, owned);
}
bool CSkinModel::AddObject(const char* id, DataModel::IConstObjectsGroup* object, const ISkinModelExposure* filter,
                           int owned) {
  return RegisterGroup(id, object, filter, owned);
}

}  // namespace Vexlo::AppEngine

#pragma once
// How the skin model fills the dynamic objects it registers: each member is
// the object seen through one interface, borrowed, keyed by the interface's
// type identifier.

#include <type_traits>

#include "Vexlo/Core/Ownership.h"
#include "Vexlo/Core/RefreshTime.h"
#include "Vexlo/Core/Value.h"
#include "Vexlo/Runtime/DynamicObject.h"
#include "Vexlo/Runtime/InterfaceIds.h"

namespace Vexlo::AppEngine::SkinModelMembers {

// Lookups cast the member back to exactly I; a read-only object is only
// ever read through it.
template <class I>
void Add(Runtime::CDynamicObject& object, const I* member) {
  object.AddMember(new Core::TOwnership<const I>(member, 0), Runtime::TTypeInfo<I>::kTypeId);
}

inline void AddValueChanged(Runtime::CDynamicObject& object, const Core::IValueChangedEventProvider* member) {
  object.AddMember(new Core::TOwnership<const Core::IValueChangedEventProvider>(member, 0),
                   Runtime::InterfaceIds::kIValueChangedEventProvider);
}

inline void AddRefreshTime(Runtime::CDynamicObject& object, Core::IRefreshTime* member) {
  object.AddMember(new Core::TOwnership<Core::IRefreshTime>(member, 0), Runtime::InterfaceIds::kIRefreshTime);
}

// The members of a value of kind Kind registered as Object: its value-changed
// provider and read-only form, and the writable form and refresh time when
// Object offers them.
template <class Kind, class Object>
void AddValue(Runtime::CDynamicObject& members, Object* object) {
  using R = typename Kind::R;
  using W = typename Kind::W;
  R* readOnly = object;
  AddValueChanged(members, readOnly);
  Add<R>(members, readOnly);
  if constexpr (std::is_convertible_v<Object*, W*>) Add<W>(members, static_cast<W*>(object));
  if constexpr (std::is_convertible_v<Object*, Core::IRefreshTime*>)
    AddRefreshTime(members, static_cast<Core::IRefreshTime*>(object));
}

}  // namespace Vexlo::AppEngine::SkinModelMembers

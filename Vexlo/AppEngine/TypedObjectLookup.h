#pragma once
// Looking a skin object up by identifier as the interface its user needs,
// reporting a missing object or an object of another kind to the
// dictionary's log. The load report shows these messages to skin authors.

#include <type_traits>

#include "Vexlo/AppEngine/SkinDynamicObjectsDictionary.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Runtime/InterfaceIds.h"

namespace Vexlo::AppEngine {

// The word for an interface in the wrong-type message.
template <class I>
struct TTypedObjectKind;

#define VEXLO_TYPED_OBJECT_KIND(word, ...)    \
  template <>                                 \
  struct TTypedObjectKind<__VA_ARGS__> {      \
    static constexpr const char* kWord = word; \
  }

VEXLO_TYPED_OBJECT_KIND("parameter", DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>);
VEXLO_TYPED_OBJECT_KIND("read only parameter",
                        DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo>);
VEXLO_TYPED_OBJECT_KIND("curve",
                        DataModel::TICaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>);
VEXLO_TYPED_OBJECT_KIND("read only curve",
                        DataModel::TIConstCaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>);
VEXLO_TYPED_OBJECT_KIND("surface", DataModel::TICaptureObject<const Math::IBinaryFunction&,
                                                              DataModel::Objects::IConstSurfaceInfo>);
VEXLO_TYPED_OBJECT_KIND("read only surface", DataModel::TIConstCaptureObject<const Math::IBinaryFunction&,
                                                                             DataModel::Objects::IConstSurfaceInfo>);
VEXLO_TYPED_OBJECT_KIND("string", DataModel::TICaptureObject<const char*, DataModel::Objects::IConstStringInfo>);
VEXLO_TYPED_OBJECT_KIND("read only string",
                        DataModel::TIConstCaptureObject<const char*, DataModel::Objects::IConstStringInfo>);
VEXLO_TYPED_OBJECT_KIND("custom property",
                        DataModel::TICaptureObject<const DataModel::Objects::IDynamicPropertyValue&,
                                                   DataModel::Objects::IConstCustomPropertyInfo>);
VEXLO_TYPED_OBJECT_KIND("read only custom property",
                        DataModel::TIConstCaptureObject<const DataModel::Objects::IDynamicPropertyValue&,
                                                        DataModel::Objects::IConstCustomPropertyInfo>);
VEXLO_TYPED_OBJECT_KIND("collection", DataModel::ICollection);
VEXLO_TYPED_OBJECT_KIND("read only collection", DataModel::IConstCollection);
VEXLO_TYPED_OBJECT_KIND("action", DataModel::Objects::IConstAction);
VEXLO_TYPED_OBJECT_KIND("event", Core::IEventProvider);
VEXLO_TYPED_OBJECT_KIND("group", DataModel::IObjectsGroup);
VEXLO_TYPED_OBJECT_KIND("parameter info", DataModel::Objects::IConstParamInfo);

#undef VEXLO_TYPED_OBJECT_KIND

namespace TypedObjectLookupDetail {

inline void LogError(const IConstSkinDynamicObjectsDictionary& dictionary, const char* identifier,
                     const char* first, const char* second = nullptr, const char* third = nullptr) {
  Core::IMessageLog* log = dictionary.GetMessageLog();
  if (!log) return;
  Core::CCharString message(identifier);
  message.AppendText(first);
  if (second) message.AppendText(second);
  if (third) message.AppendText(third);
  log->AddMessage(Core::IMessageLog::kError, message.GetString(), 0);
}

}  // namespace TypedObjectLookupDetail

// The object under identifier as I, or null when there is none or it does
// not offer I; with report set, either failure is logged as an error. A
// lookup of IDynamicObject answers any object.
template <class I>
I* GetTypedObject(const IConstSkinDynamicObjectsDictionary& dictionary, const char* identifier, bool report) {
  Runtime::IDynamicObject* object = identifier ? dictionary.GetObject(identifier) : nullptr;
  if (!object) {
    if (report)
      TypedObjectLookupDetail::LogError(dictionary, identifier, ": Unknown identifier (object does not exist).");
    return nullptr;
  }
  if constexpr (std::is_same_v<I, Runtime::IDynamicObject>) {
    return object;
  } else {
    // The member is the interface itself, stored under I's identifier.
    I* typed = static_cast<I*>(object->GetMember(Runtime::TTypeInfo<I>::kTypeId));
    if (!typed && report)
      TypedObjectLookupDetail::LogError(dictionary, identifier, ": Unknown ", TTypedObjectKind<I>::kWord,
                                        " identifier (wrong object type).");
    return typed;
  }
}

// The lookups by kind. FindParamObject is the lookup of a parameter that
// is only read, as the formula objects and the widgets that show a value
// do it; FindParamCaptureObject the one of a parameter to write.
#define VEXLO_TYPED_OBJECT_FINDER(function, ...)                                                        \
  inline __VA_ARGS__* function(const IConstSkinDynamicObjectsDictionary& dictionary, const char* identifier, \
                               bool report) {                                                           \
    return GetTypedObject<__VA_ARGS__>(dictionary, identifier, report);                                 \
  }

VEXLO_TYPED_OBJECT_FINDER(FindParamObject,
                          DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo>)
VEXLO_TYPED_OBJECT_FINDER(FindParamCaptureObject,
                          DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>)
VEXLO_TYPED_OBJECT_FINDER(FindParamInfoObject, DataModel::Objects::IConstParamInfo)
VEXLO_TYPED_OBJECT_FINDER(FindConstStringObject,
                          DataModel::TIConstCaptureObject<const char*, DataModel::Objects::IConstStringInfo>)
VEXLO_TYPED_OBJECT_FINDER(FindStringObject,
                          DataModel::TICaptureObject<const char*, DataModel::Objects::IConstStringInfo>)
VEXLO_TYPED_OBJECT_FINDER(FindConstCurveObject,
                          DataModel::TIConstCaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>)
VEXLO_TYPED_OBJECT_FINDER(FindConstSurfaceObject,
                          DataModel::TIConstCaptureObject<const Math::IBinaryFunction&,
                                                          DataModel::Objects::IConstSurfaceInfo>)
VEXLO_TYPED_OBJECT_FINDER(FindActionObject, DataModel::Objects::IConstAction)

#undef VEXLO_TYPED_OBJECT_FINDER

}  // namespace Vexlo::AppEngine

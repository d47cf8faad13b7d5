/*
 * Ties interface types to a readable name and an identifier text, using nothing but forward
 * declarations. Each VEXLO_RUNTIME_TYPE_INFO line covers one type, while the constants in
 * InterfaceIds serve interfaces that are known here by identifier alone. The identifiers act as
 * lookup keys for dynamic objects, so code that offers an interface and code that asks for it must
 * both use the same entry.
 */
#pragma once

// Type names and identifiers of the interfaces that dynamic objects are asked
// for. They are declared here, ahead of the interfaces themselves, so that
// any unit can look an interface up by identifier without pulling in its
// definition. The identifiers are stored texts: keep them exactly as written,
// letter case included.

#include "Vexlo/Runtime/TypeInfo.h"

namespace Vexlo::Core {
// An incomplete type is enough to name the interface, to use it as a template argument and to cast
// a void pointer back to it. Calling its methods still needs the real definition.
class IEventProvider;
}  // namespace Vexlo::Core

namespace Vexlo::Math {
class IFunction;
class IBinaryFunction;
}  // namespace Vexlo::Math

namespace Vexlo::DataModel {
class IConstCollection;
class ICollection;
class IConstObjectsGroup;
class IObjectsGroup;
// Only declared, so the type info lines below can name instances of these templates without
// instantiating them. The parameter list has to agree with the definition's.
template <class T, class TInfo>
class TIConstCaptureObject;
template <class T, class TInfo>
class TICaptureObject;
}  // namespace Vexlo::DataModel

namespace Vexlo::DataModel::Objects {
class IConstAction;
class IConstParamInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstStringInfo;
class IConstCustomPropertyInfo;
class IDynamicPropertyValue;
}  // namespace Vexlo::DataModel::Objects

namespace Vexlo::Runtime {
class IDynamicObject;

// Identifiers used as dynamic-object keys by interfaces without a type info.
namespace InterfaceIds {
// Being inline, each constant is one object shared by all units that include the header.
inline constexpr const char* kIRefreshTime = "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}";
inline constexpr const char* kIValueChangedEventProvider =
    "{DC3A7CEB-F679-4717-9E05-43AA308C0208}";
inline constexpr const char* kIWidget = "{38101C8C-BF9A-4DC9-A467-2ED34D14D7CB}";
}  // namespace InterfaceIds

}  // namespace Vexlo::Runtime

// These lines stand at global scope, after the namespaces above have closed, and therefore spell
// every type with its full name.
VEXLO_RUNTIME_TYPE_INFO("IConstAction", "{4C631B07-8FDD-4987-9124-736B79C0F3E0}",
                        Vexlo::DataModel::Objects::IConstAction);
VEXLO_RUNTIME_TYPE_INFO("IConstParamInfo", "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}",
                        Vexlo::DataModel::Objects::IConstParamInfo);

// The comma between the template arguments also separates macro arguments, so this call passes
// four where the call for IConstAction passes three. The macro has to accept a variable number of
// arguments for both to compile.
VEXLO_RUNTIME_TYPE_INFO("ICaptureParam", "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}",
                        Vexlo::DataModel::TICaptureObject<double, Vexlo::DataModel::Objects::IConstParamInfo>);
// The value type is part of the key's type: this entry belongs to the instance over a const
// reference to IFunction. An instance over a pointer or a plain IFunction would be a different
// type that this line does not cover.
VEXLO_RUNTIME_TYPE_INFO("ICaptureCurve", "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}",
                        Vexlo::DataModel::TICaptureObject<const Vexlo::Math::IFunction&,
                                                          Vexlo::DataModel::Objects::IConstCurveInfo>);
VEXLO_RUNTIME_TYPE_INFO("ICaptureSurface", "{98B642F9-935C-4f63-94FD-66A23E6E11B2}",
                        Vexlo::DataModel::TICaptureObject<const Vexlo::Math::IBinaryFunction&,
                                                          Vexlo::DataModel::Objects::IConstSurfaceInfo>);
VEXLO_RUNTIME_TYPE_INFO("ICaptureString", "{1D41C51D-D802-4836-BFC9-14D33EDE6974}",
                        Vexlo::DataModel::TICaptureObject<const char*, Vexlo::DataModel::Objects::IConstStringInfo>);
VEXLO_RUNTIME_TYPE_INFO("ICaptureCustomProperty", "{D6F430BF-27F2-4412-95D9-BFCACAB3FDDD}",
                        Vexlo::DataModel::TICaptureObject<const Vexlo::DataModel::Objects::IDynamicPropertyValue&,
                                                          Vexlo::DataModel::Objects::IConstCustomPropertyInfo>);

// The const capture interfaces repeat the argument pairs of the five above but have identifiers of
// their own. Offering an object under the ICaptureParam key therefore does not make it found under
// the IConstCaptureParam key; each needs its own member.
VEXLO_RUNTIME_TYPE_INFO("IConstCaptureParam", "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}",
                        Vexlo::DataModel::TIConstCaptureObject<double, Vexlo::DataModel::Objects::IConstParamInfo>);
VEXLO_RUNTIME_TYPE_INFO("IConstCaptureCurve", "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}",
                        Vexlo::DataModel::TIConstCaptureObject<const Vexlo::Math::IFunction&,
                                                               Vexlo::DataModel::Objects::IConstCurveInfo>);
VEXLO_RUNTIME_TYPE_INFO("IConstCaptureSurface", "{72BCFC64-1048-4321-BA13-3A56808BD2F3}",
                        Vexlo::DataModel::TIConstCaptureObject<const Vexlo::Math::IBinaryFunction&,
                                                               Vexlo::DataModel::Objects::IConstSurfaceInfo>);
VEXLO_RUNTIME_TYPE_INFO("IConstCaptureString", "{30196F3F-B5D5-4571-930A-83D3F0E32D16}",
                        Vexlo::DataModel::TIConstCaptureObject<const char*,
                                                               Vexlo::DataModel::Objects::IConstStringInfo>);
VEXLO_RUNTIME_TYPE_INFO("IConstCaptureCustomProperty", "{3DBC9638-F75F-40c4-866D-74377031ECC8}",
                        Vexlo::DataModel::TIConstCaptureObject<const Vexlo::DataModel::Objects::IDynamicPropertyValue&,
                                                               Vexlo::DataModel::Objects::IConstCustomPropertyInfo>);

VEXLO_RUNTIME_TYPE_INFO("IEventProvider", "{BC06277B-720E-490E-A863-C52138618F0B}",
                        Vexlo::Core::IEventProvider);
// Here too the const and the modifiable interface are separate keys, for collections as well as
// for groups.
VEXLO_RUNTIME_TYPE_INFO("IConstCollection", "{678763D0-382C-4946-A1B9-5F13ACD72127}",
                        Vexlo::DataModel::IConstCollection);
VEXLO_RUNTIME_TYPE_INFO("ICollection", "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}",
                        Vexlo::DataModel::ICollection);
VEXLO_RUNTIME_TYPE_INFO("IConstObjectsGroup", "{0779F8E6-34E0-4DA5-9307-ECC37BE0FA8A}",
                        Vexlo::DataModel::IConstObjectsGroup);
VEXLO_RUNTIME_TYPE_INFO("IObjectsGroup", "{12663D68-42B5-49C5-B0FD-980E2E9CC844}",
                        Vexlo::DataModel::IObjectsGroup);
// The dynamic object interface has an identifier as well, so it can be a lookup key like the
// others. Its name text is the one here that carries a namespace prefix.
VEXLO_RUNTIME_TYPE_INFO("Runtime::IDynamicObject", "{D8677D56-C42F-4831-BB39-F0F1036244A9}",
                        Vexlo::Runtime::IDynamicObject);

#pragma once

#include "Vexlo/Runtime/ObjectFactory.h"
#include "Vexlo/Runtime/ObjectsFactory.h"

namespace Vexlo::Runtime {

// The registration of T as I. Each creatable pair defines its flag once, in
// the unit of T, from its static initialiser:
//
//   template <> bool Vexlo::Runtime::TStaticFactory<CFoo, IFoo>::registered =
//       Vexlo::Runtime::TStaticFactory<CFoo, IFoo>::Register();
//
// A static library only contributes the units that something references, and
// a unit that the linker leaves out takes its registration with it: the class
// could then silently not be created by identifier, in a plug-in or a test.
// So registrations are never left to chance: every subsystem has an entry
// point that reads the flags of its creatable classes (which pulls their
// units in), called by whatever links the subsystem. The core's primitive
// types are defined in the registry's own unit and come with it.
template <class T, class I>
class TStaticFactory {
 public:
  static bool registered;

  static bool Register() {
    return RegisterObjectFactory(TClassIdentifier<T>::Get(), TInterfaceIdentifier<I>::Get(),
                                 &GetFactory());
  }

  static IObjectFactory& GetFactory() {
    // Function-local: usable from any unit's static initialiser.
    static TObjectFactory<T, I> factory;
    return factory;
  }
};

// Identifiers of the primitive types; each is its own class and interface.
inline constexpr const char* kFloatTypeId = "{D7393EC0-18C1-4733-B0B0-26C5E5CBFBE9}";
inline constexpr const char* kDoubleTypeId = "{78341601-E4A6-4c98-88F4-79B2619C9AE1}";
inline constexpr const char* kCharTypeId = "{48317915-FFB3-43b3-BE98-21A9441D79C3}";

template <> struct TClassIdentifier<float> { static constexpr const char* Get() { return kFloatTypeId; } };
template <> struct TClassIdentifier<double> { static constexpr const char* Get() { return kDoubleTypeId; } };
template <> struct TClassIdentifier<char> { static constexpr const char* Get() { return kCharTypeId; } };
template <> struct TInterfaceIdentifier<float> : TClassIdentifier<float> {};
template <> struct TInterfaceIdentifier<double> : TClassIdentifier<double> {};
template <> struct TInterfaceIdentifier<char> : TClassIdentifier<char> {};

// Defined with the registry (ObjectsFactory.cpp). Exported from the shared
// object even when its other symbols are hidden.
template <> [[gnu::visibility("default")]] bool TStaticFactory<float, float>::registered;
template <> [[gnu::visibility("default")]] bool TStaticFactory<double, double>::registered;
template <> [[gnu::visibility("default")]] bool TStaticFactory<char, char>::registered;

}  // namespace Vexlo::Runtime

#pragma once

namespace Vexlo::Core {

// Converters let a view show the elements of a source through another type.
// The identity ones hand an element on unchanged: an object as an interface
// it implements, a value as itself.
template <class T, class I>
struct TIdentityConverter
{
    static const I& Convert(const T& element) { return element; }
    static I& Convert(T& element) { return element; }
};

template <class T>
struct TValueIdentityConverter
{
    static T Convert(T value) { return value; }
};

} // namespace Vexlo::Core

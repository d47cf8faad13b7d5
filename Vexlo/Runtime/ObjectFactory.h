#pragma once

#include <cstring>

namespace Vexlo::Runtime {

// Creates objects of one class, handed out as one of its interfaces. The
// result points at the asked interface (cast it back to exactly that type);
// null means the factory cannot make that class as that interface.
class IObjectFactory {
 public:
  virtual void* CreateObject(const char* classId, const char* interfaceId) const = 0;
  // For classes created as themselves: id serves as both identifiers.
  virtual void* CreateObject(const char* id) const = 0;
  virtual ~IObjectFactory() = default;
};

// The class identifier of T: by default its static member kClassId. Classes
// that cannot carry the member (primitive types, template instances sharing
// one definition) specialise this instead.
template <class T>
struct TClassIdentifier {
  static constexpr const char* Get() { return T::kClassId; }
};

// The interface identifier of I: by default its static member kInterfaceId.
template <class I>
struct TInterfaceIdentifier {
  static constexpr const char* Get() { return I::kInterfaceId; }
};

// Stateless factory of T as I. Identifiers are compared exactly, letter case
// included: stored identifiers are kept as written, so "{..-413b-..}" and
// "{..-413B-..}" name different classes.
template <class T, class I>
class TObjectFactory : public IObjectFactory {
 public:
  void* CreateObject(const char* classId, const char* interfaceId) const override {
    if (!Matches(classId, TClassIdentifier<T>::Get()) ||
        !Matches(interfaceId, TInterfaceIdentifier<I>::Get())) {
      return nullptr;
    }
    // Through I* first: with several bases the interface does not start at
    // the object's address.
    I* object = new T();
    return object;
  }

  void* CreateObject(const char* id) const override { return CreateObject(id, id); }

 private:
  static bool Matches(const char* asked, const char* own) {
    return asked != nullptr && std::strcmp(asked, own) == 0;
  }
};

}  // namespace Vexlo::Runtime

#pragma once
// Commands that resolve a reference by identifier once every object of a
// skin model exists, and hand the object found to the element that needs it.
// References are never resolved while the model is read: the object named
// may be declared further down. Whoever queues the commands runs each once
// and destroys it; a command owns neither its target nor what it finds.

#include <cstring>
#include <memory>
#include <utility>

#include "Vexlo/AppEngine/TypedObjectLookup.h"
#include "Vexlo/Core/Command.h"

namespace Vexlo::AppEngine {

namespace ConnectCommandDetail {

// An absent text stays absent: a null identifier finds nothing, while an
// empty one may be registered.
inline std::unique_ptr<char[]> Copy(const char* text) {
  if (!text) return nullptr;
  const std::size_t size = std::strlen(text) + 1;
  std::unique_ptr<char[]> copy(new char[size]);
  std::memcpy(copy.get(), text, size);
  return copy;
}

// What the three commands share: where to look, what for, and who receives
// it. Execute answers whether an object was found; the lookup has reported
// the failure otherwise, and the target was not touched.
template <class Target, class I, class Operation>
class TConnectCommandBase : public Core::TIReturnCommand<bool> {
 protected:
  TConnectCommandBase(const IConstSkinDynamicObjectsDictionary* dictionary, Target* target, Operation operation,
                      const char* identifier)
      : m_dictionary(dictionary), m_target(target), m_operation(operation), m_identifier(Copy(identifier)) {}

  I* Find() const { return GetTypedObject<I>(*m_dictionary, m_identifier.get(), true); }
  template <class... A>
  void Call(A&&... arguments) const {
    (m_target->*m_operation)(std::forward<A>(arguments)...);
  }

  const IConstSkinDynamicObjectsDictionary* m_dictionary;
  Target* m_target;
  Operation m_operation;
  std::unique_ptr<char[]> m_identifier;
};

}  // namespace ConnectCommandDetail

// Calls the target's operation with a pointer to the object found as I.
template <class Target, class I>
class TConnectCommand
    : public ConnectCommandDetail::TConnectCommandBase<Target, I, void (Target::*)(I* object)> {
  using Base = ConnectCommandDetail::TConnectCommandBase<Target, I, void (Target::*)(I* object)>;

 public:
  using Operation = void (Target::*)(I* object);

  TConnectCommand(const IConstSkinDynamicObjectsDictionary* dictionary, Target* target, Operation operation,
                  const char* identifier)
      : Base(dictionary, target, operation, identifier) {}

  bool Execute() override {
    I* object = this->Find();
    if (!object) return false;
    this->Call(object);
    return true;
  }
};

// Calls the target's operation with the object found as I, by reference: the
// usual form for the Connect of a widget's connector.
template <class Target, class I>
class TConnectByRefCommand
    : public ConnectCommandDetail::TConnectCommandBase<Target, I, void (Target::*)(I& object)> {
  using Base = ConnectCommandDetail::TConnectCommandBase<Target, I, void (Target::*)(I& object)>;

 public:
  using Operation = void (Target::*)(I& object);

  TConnectByRefCommand(const IConstSkinDynamicObjectsDictionary* dictionary, Target* target, Operation operation,
                       const char* identifier)
      : Base(dictionary, target, operation, identifier) {}

  bool Execute() override {
    I* object = this->Find();
    if (!object) return false;
    this->Call(*object);
    return true;
  }
};

// Calls the target's operation with the object of the identifier, looked up
// as I, and the name under which the target keeps it: the given name, or the
// identifier when there is none.
template <class Target, class I>
class TConnectByRefWithIdCommand
    : public ConnectCommandDetail::TConnectCommandBase<Target, I, void (Target::*)(const char* name, I& object)> {
  using Base =
      ConnectCommandDetail::TConnectCommandBase<Target, I, void (Target::*)(const char* name, I& object)>;

 public:
  using Operation = void (Target::*)(const char* name, I& object);

  TConnectByRefWithIdCommand(const IConstSkinDynamicObjectsDictionary* dictionary, Target* target,
                             Operation operation, const char* identifier, const char* name = nullptr)
      : Base(dictionary, target, operation, identifier), m_name(ConnectCommandDetail::Copy(name)) {}

  bool Execute() override {
    I* object = this->Find();
    if (!object) return false;
    this->Call(m_name ? m_name.get() : this->m_identifier.get(), *object);
    return true;
  }

 private:
  std::unique_ptr<char[]> m_name;
};

}  // namespace Vexlo::AppEngine

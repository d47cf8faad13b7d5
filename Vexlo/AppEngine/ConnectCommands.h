#pragma once
// Commands that resolve a reference by identifier once every object of a
// skin model exists, and hand the object found to the element that needs it.
// References are never resolved while the model is read: the object named
// may be declared further down.

#include <cstring>
#include <memory>

#include "Vexlo/AppEngine/TypedObjectLookup.h"
#include "Vexlo/Core/Command.h"

namespace Vexlo::AppEngine {

// Calls the target's operation with the object of the identifier, looked up
// as I, and the name under which the target keeps it: the given name, or the
// identifier when there is none. Owns copies of both texts; neither the
// target nor the object found is owned. Execute answers whether an object
// was found (the lookup has reported the failure otherwise).
template <class Target, class I>
class TConnectByRefWithIdCommand : public Core::TIReturnCommand<bool> {
 public:
  using Operation = void (Target::*)(const char* name, I& object);

  TConnectByRefWithIdCommand(const IConstSkinDynamicObjectsDictionary* dictionary, Target* target,
                             Operation operation, const char* identifier, const char* name = nullptr)
      : m_dictionary(dictionary),
        m_target(target),
        m_operation(operation),
        m_identifier(Copy(identifier)),
        m_name(Copy(name)) {}

  bool Execute() override {
    I* object = GetTypedObject<I>(*m_dictionary, m_identifier.get(), true);
    if (!object) return false;
    (m_target->*m_operation)(m_name ? m_name.get() : m_identifier.get(), *object);
    return true;
  }

 private:
  // An absent text stays absent: a null identifier finds nothing, while an
  // empty one may be registered.
  static std::unique_ptr<char[]> Copy(const char* text) {
    if (!text) return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    std::unique_ptr<char[]> copy(new char[size]);
    std::memcpy(copy.get(), text, size);
    return copy;
  }

  const IConstSkinDynamicObjectsDictionary* m_dictionary;
  Target* m_target;
  Operation m_operation;
  std::unique_ptr<char[]> m_identifier;
  std::unique_ptr<char[]> m_name;
};

}  // namespace Vexlo::AppEngine

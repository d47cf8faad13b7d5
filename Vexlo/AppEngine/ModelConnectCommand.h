#pragma once
// The connect command of the model section's elements: at the link step it
// looks an identifier up as the interface the element needs (reporting a
// missing or mistyped object) and hands the object found to a binding,
// which the element wrote as a small function over its own object (one
// answering a bool can fail the command).

#include <memory>
#include <type_traits>
#include <utility>

#include "Vexlo/AppEngine/ConnectCommands.h"

namespace Vexlo::AppEngine {

template <class I, class Bind>
class TModelConnectCommand : public Core::TIReturnCommand<bool> {
 public:
  TModelConnectCommand(const IConstSkinDynamicObjectsDictionary& dictionary, const char* identifier, Bind bind)
      : m_dictionary(&dictionary), m_identifier(ConnectCommandDetail::Copy(identifier)), m_bind(std::move(bind)) {}

  bool Execute() override {
    I* object = GetTypedObject<I>(*m_dictionary, m_identifier.get(), true);
    if (!object) return false;
    // A binding may refuse what it was given.
    if constexpr (std::is_same_v<decltype(m_bind(*object)), bool>)
      return m_bind(*object);
    else
      m_bind(*object);
    return true;
  }

 private:
  const IConstSkinDynamicObjectsDictionary* m_dictionary;
  std::unique_ptr<char[]> m_identifier;
  Bind m_bind;
};

template <class I, class Bind>
Core::TIReturnCommand<bool>* MakeModelConnectCommand(const IConstSkinDynamicObjectsDictionary& dictionary,
                                                     const char* identifier, Bind bind) {
  return new TModelConnectCommand<I, Bind>(dictionary, identifier, std::move(bind));
}

}  // namespace Vexlo::AppEngine

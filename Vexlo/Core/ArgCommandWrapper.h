#pragma once

#include <type_traits>

#include "Vexlo/Core/Command.h"

namespace Vexlo::Core {

// Turns an argument command into a plain command by storing the argument it
// is to be run with. With the ownership flag 1 a pointer argument belongs to
// the wrapper: a text is freed as an array, an object through its virtual
// destructor.
template <class C>
class TArgCommandWrapper : public ICommand {
public:
  using ArgType = typename C::ArgType;

  TArgCommandWrapper(const C& command, ArgType argument, int owned = 0)
      : m_command(command), m_argument(argument), m_owned(owned) {}

  // A copy would free an owned argument twice.
  TArgCommandWrapper(const TArgCommandWrapper&) = delete;
  TArgCommandWrapper& operator=(const TArgCommandWrapper&) = delete;

  ~TArgCommandWrapper() override {
    if constexpr (std::is_pointer_v<Stored>) {
      if (m_owned == 1 && m_argument != nullptr) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<Stored>>;
        if constexpr (std::is_same_v<Pointee, char>)
          delete[] m_argument;
        else
          delete m_argument;
      }
    }
  }

  void Execute() override { m_command.Execute(m_argument); }

private:
  // A reference argument stays a reference: the referenced object may be
  // abstract, and the caller keeps it alive, as with every borrowed argument.
  using Stored = std::conditional_t<std::is_reference_v<ArgType>, ArgType,
                                    std::remove_cv_t<ArgType>>;

  C m_command;
  Stored m_argument;
  int m_owned;
};

}  // namespace Vexlo::Core

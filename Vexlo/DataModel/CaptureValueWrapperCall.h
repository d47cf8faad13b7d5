#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace Vexlo::DataModel {

// A member function of Owner or of any of its bases, called on an Owner.
// Published members are often declared in a virtual base of the owner's
// interface (IsEnabled of IConstEnable for an IEnable), and a pointer to such
// a member cannot be converted to a pointer to a member of Owner; applying
// it to the owner object is fine, so the member pointer is kept as it was
// given and called through a function made for its class. Virtual members
// dispatch on the owner's actual class. An empty call (null) is absent.
template <class Owner, class Signature>
class TOwnerCall;

template <class Owner, class R, class... A>
class TOwnerCall<Owner, R(A...)> {
public:
  TOwnerCall() = default;
  TOwnerCall(std::nullptr_t) {}
  template <class Base>
    requires std::is_base_of_v<Base, std::remove_const_t<Owner>>
  TOwnerCall(R (Base::*member)(A...)) {
    Bind(member);
  }
  template <class Base>
    requires std::is_base_of_v<Base, std::remove_const_t<Owner>>
  TOwnerCall(R (Base::*member)(A...) const) {
    Bind(member);
  }

  explicit operator bool() const { return m_call != nullptr; }
  R operator()(Owner& owner, A... args) const { return m_call(m_member, owner, std::forward<A>(args)...); }

private:
  template <class M>
  void Bind(M member) {
    static_assert(sizeof(M) <= sizeof(m_member) && std::is_trivially_copyable_v<M>);
    if (member == nullptr)
      return;
    std::memcpy(m_member, &member, sizeof(M));
    m_call = &Call<M>;
  }

  template <class M>
  static R Call(const unsigned char* stored, Owner& owner, A... args) {
    M member = nullptr;
    std::memcpy(&member, stored, sizeof(M));
    return (owner.*member)(std::forward<A>(args)...);
  }

  R (*m_call)(const unsigned char*, Owner&, A...) = nullptr;
  alignas(void*) unsigned char m_member[2 * sizeof(void*)] = {};
};

}  // namespace Vexlo::DataModel

/*
 * Wraps a member function call in an object that can be stored and run without knowing the
 * target's class. Four abstract interfaces cover calls with and without an argument and a result;
 * the templates derived from them join an object pointer and a member pointer in Execute. Neither
 * pointer is checked, so both must be valid, and the object alive, whenever Execute runs.
 */
#pragma once

#include <utility>

namespace Vexlo::Core {

// Every callback of the system is one of these command objects. None of the
// bound commands below owns the object it calls.

class ICommand {
public:
  virtual void Execute() = 0;
  // Lets a holder delete a command through the interface, as CEventProvider::RemoveListener does.
  virtual ~ICommand() = default;
};

template <class A>
class TIArgCommand {
public:
  using ArgType = A;
  virtual void Execute(A a) = 0;
  virtual ~TIArgCommand() = default;
};

template <class R>
class TIReturnCommand {
public:
  virtual R Execute() = 0;
  virtual ~TIReturnCommand() = default;
};

template <class R, class A>
class TIArgReturnCommand {
public:
  virtual R Execute(A a) = 0;
  virtual ~TIArgReturnCommand() = default;
};

// A virtual member function bound here is dispatched virtually.
template <class T>
class TCommand : public ICommand {
public:
  using Method = void (T::*)();
  TCommand(T* object, Method method) : m_object(object), m_method(method) {}
  void Execute() override { (m_object->*m_method)(); }

private:
  T* m_object;
  Method m_method;
};

// Separate from TCommand because a pointer to a const member function does not convert to a
// non-const one; it also accepts a const object.
template <class T>
class TConstCommand : public ICommand {
public:
  using Method = void (T::*)() const;
  TConstCommand(const T* object, Method method) : m_object(object), m_method(method) {}
  void Execute() override { (m_object->*m_method)(); }

private:
  const T* m_object;
  Method m_method;
};

template <class T, class A>
class TArgCommand : public TIArgCommand<A> {
public:
  using Method = void (T::*)(A);
  TArgCommand(T* object, Method method) : m_object(object), m_method(method) {}
  // With a by-value A, forward moves the parameter into the call, so move-only arguments work;
  // with an lvalue reference it passes the same object on.
  void Execute(A a) override { (m_object->*m_method)(std::forward<A>(a)); }

private:
  T* m_object;
  Method m_method;
};

template <class T, class A>
class TConstArgCommand : public TIArgCommand<A> {
public:
  using Method = void (T::*)(A) const;
  TConstArgCommand(const T* object, Method method) : m_object(object), m_method(method) {}
  void Execute(A a) override { (m_object->*m_method)(std::forward<A>(a)); }

private:
  const T* m_object;
  Method m_method;
};

template <class T, class R>
class TReturnCommand : public TIReturnCommand<R> {
public:
  using Method = R (T::*)();
  TReturnCommand(T* object, Method method) : m_object(object), m_method(method) {}
  // R may be void, since returning a void expression is allowed.
  R Execute() override { return (m_object->*m_method)(); }

private:
  T* m_object;
  Method m_method;
};

template <class T, class R, class A>
class TArgReturnCommand : public TIArgReturnCommand<R, A> {
public:
  using Method = R (T::*)(A);
  TArgReturnCommand(T* object, Method method) : m_object(object), m_method(method) {}
  R Execute(A a) override { return (m_object->*m_method)(std::forward<A>(a)); }

private:
  T* m_object;
  Method m_method;
};

}  // namespace Vexlo::Core

#pragma once
// The object behind a parametrised formula: the compiled function and, for
// each role a free name can play, the map from the name to the objects of
// the compiled function that stand for it, one per occurrence in the text.

#include <memory>
#include <vector>

#include <boost/unordered_map.hpp>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/CoreUtilities/CharEquals.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Math/FunctionProxy.h"
#include "Vexlo/Math/IParametrizedFunction.h"

namespace ParametrizedFunctionDetail {

// Names are matched exactly, letter case included.
struct CNameHash {
  std::size_t operator()(const Vexlo::Core::CCharString& name) const {
    return Vexlo::CoreUtilities::CCharHash()(name.GetString());
  }
};

struct CNameEquals {
  bool operator()(const Vexlo::Core::CCharString& a, const Vexlo::Core::CCharString& b) const {
    return a == b;
  }
};

// The number object of each arity that stands for a bare name.
template <class T>
struct TPlaceholder;
template <>
struct TPlaceholder<Vexlo::Math::IConstant> {
  using Type = Vexlo::Math::CConstant;
};
template <>
struct TPlaceholder<Vexlo::Math::IFunction> {
  using Type = Vexlo::Math::CConstantFunction;
};
template <>
struct TPlaceholder<Vexlo::Math::IBinaryFunction> {
  using Type = Vexlo::Math::CConstantBinaryFunction;
};

}  // namespace ParametrizedFunctionDetail

template <class T>
class TParametrizedFunction : public virtual Vexlo::Math::TIParametrizedFunction<T> {
 public:
  using Placeholder = typename ParametrizedFunctionDetail::TPlaceholder<T>::Type;

  TParametrizedFunction();
  ~TParametrizedFunction() override;
  TParametrizedFunction(const TParametrizedFunction&) = delete;
  TParametrizedFunction& operator=(const TParametrizedFunction&) = delete;

  const T* GetFunction() const override { return m_function.get(); }
  bool SetParameterValue(const char* name, double value) override;
  bool SetFunctionParameter(const char* name, const Vexlo::Math::IFunction& function) override;
  bool SetBinaryFunctionParameter(const char* name, const Vexlo::Math::IBinaryFunction& function) override;
  Vexlo::Containers::IConstValueIterator<const char*>* CreateParameterNamesIterator() const override;
  Vexlo::Containers::IConstValueIterator<const char*>* CreateFunctionParameterNamesIterator() const override;
  Vexlo::Containers::IConstValueIterator<const char*>* CreateBinaryFunctionParameterNamesIterator() const override;

  // Takes the compiled function over, destroying the one held before.
  virtual void SetFunction(T* function);

  // Registering an occurrence of a name while the formula is built. The
  // object belongs to the function being built, never to this map: when the
  // build fails this whole object must go with it.
  void AddParameter(const char* name, Placeholder* placeholder);
  void AddFunctionParameter(const char* name, Vexlo::Math::CFunctionProxy* proxy);
  void AddBinaryFunctionParameter(const char* name, Vexlo::Math::CBinaryFunctionProxy* proxy);

 private:
  template <class E>
  using TNameMap = boost::unordered_map<Vexlo::Core::CCharString, std::vector<E*>,
                                        ParametrizedFunctionDetail::CNameHash,
                                        ParametrizedFunctionDetail::CNameEquals>;

  template <class E>
  static void Add(TNameMap<E>& map, const char* name, E* entry);
  template <class E>
  static const std::vector<E*>* Find(const TNameMap<E>& map, const char* name);
  template <class F, class E>
  static bool Bind(const TNameMap<E>& map, const char* name, const F& function);
  template <class E>
  static Vexlo::Containers::IConstValueIterator<const char*>* CreateNamesIterator(const TNameMap<E>& map);

  TNameMap<Placeholder> m_parameters;
  TNameMap<Vexlo::Math::CFunctionProxy> m_functionParameters;
  TNameMap<Vexlo::Math::CBinaryFunctionProxy> m_binaryFunctionParameters;
  // Last, so that it goes first: the maps only point into it.
  std::unique_ptr<T> m_function;
};

extern template class TParametrizedFunction<Vexlo::Math::IConstant>;
extern template class TParametrizedFunction<Vexlo::Math::IFunction>;
extern template class TParametrizedFunction<Vexlo::Math::IBinaryFunction>;

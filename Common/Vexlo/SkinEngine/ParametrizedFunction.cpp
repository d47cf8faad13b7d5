/*
 * Keeps a compiled formula together with the objects inside it that stand for its free names, so
 * that values and functions can be bound by name later. While a formula is built, each occurrence
 * of a name is appended to the map for its role. Setting a name afterwards looks it up once and
 * updates every object listed there, which changes what the compiled function computes without
 * compiling again. The maps own neither the placeholders nor the proxies.
 */
#include "Common/Vexlo/SkinEngine/ParametrizedFunction.h"

#include "Vexlo/Containers/StdConstValueIterator.h"

using namespace Vexlo::Math;

namespace {

constexpr int kInitialBuckets = 16;

// The load factor is set first because rehash takes it into account when it sizes the table.
template <class M>
void Configure(M& map) {
  map.max_load_factor(1.0f);
  map.rehash(kInitialBuckets);
}

}  // namespace

template <class T>
TParametrizedFunction<T>::TParametrizedFunction() {
  Configure(m_parameters);
  Configure(m_functionParameters);
  Configure(m_binaryFunctionParameters);
}

template <class T>
TParametrizedFunction<T>::~TParametrizedFunction() = default;

// The maps are left as they are, so their entries must point into the function given here.
template <class T>
void TParametrizedFunction<T>::SetFunction(T* function) {
  m_function.reset(function);
}

// The first occurrence of a name creates its list and later ones extend it: "a + a*x" gives one
// key with two entries.
template <class T>
template <class E>
void TParametrizedFunction<T>::Add(TNameMap<E>& map, const char* name, E* entry) {
  map[Vexlo::Core::CCharString(name)].push_back(entry);
}

// A null or unknown name gives null. The result points into the map, so it must not be kept beyond
// the map's entry.
template <class T>
template <class E>
const std::vector<E*>* TParametrizedFunction<T>::Find(const TNameMap<E>& map, const char* name) {
  if (!name) return nullptr;
  auto found = map.find(Vexlo::Core::CCharString(name));
  return found != map.end() ? &found->second : nullptr;
}

template <class T>
void TParametrizedFunction<T>::AddParameter(const char* name, Placeholder* placeholder) {
  Add(m_parameters, name, placeholder);
}

// Each role has a map of its own, so one name can be a number and a function at once, and binding
// one leaves the other alone.
template <class T>
void TParametrizedFunction<T>::AddFunctionParameter(const char* name, CFunctionProxy* proxy) {
  Add(m_functionParameters, name, proxy);
}

template <class T>
void TParametrizedFunction<T>::AddBinaryFunctionParameter(const char* name, CBinaryFunctionProxy* proxy) {
  Add(m_binaryFunctionParameters, name, proxy);
}

// Writes the value into every occurrence, so setting a to 2 in "a + a*x" changes both places. The
// answer is false when the formula has no such number parameter.
template <class T>
bool TParametrizedFunction<T>::SetParameterValue(const char* name, double value) {
  const auto* placeholders = Find(m_parameters, name);
  if (!placeholders) return false;
  for (Placeholder* placeholder : *placeholders) placeholder->SetValue(value);
  return !placeholders->empty();
}

template <class T>
template <class F, class E>
bool TParametrizedFunction<T>::Bind(const TNameMap<E>& map, const char* name, const F& function) {
  const auto* proxies = Find(map, name);
  if (!proxies || proxies->empty()) return false;
  // One clone for every occurrence: the first proxy owns it, the others
  // borrow it. Rebinding the first proxy destroys the previous clone, which
  // the others only borrowed.
  const F* clone = function.Clone();
  // A failed clone leaves the earlier targets of all proxies in place.
  if (!clone) return false;
  bool first = true;
  for (E* proxy : *proxies) {
    // The second argument marks the owner: three occurrences receive 1, 0 and 0, so the shared
    // clone has a single owner.
    proxy->SetTarget(clone, first ? 1 : 0);
    first = false;
  }
  return true;
}

// Binds a clone, so the caller keeps its own function and may destroy it afterwards.
template <class T>
bool TParametrizedFunction<T>::SetFunctionParameter(const char* name, const IFunction& function) {
  return Bind(m_functionParameters, name, function);
}

template <class T>
bool TParametrizedFunction<T>::SetBinaryFunctionParameter(const char* name, const IBinaryFunction& function) {
  return Bind(m_binaryFunctionParameters, name, function);
}

// Walks the keys of the map, so a name used several times in the formula is listed once. Each call
// makes a new iterator for the caller.
template <class T>
template <class E>
Vexlo::Containers::IConstValueIterator<const char*>* TParametrizedFunction<T>::CreateNamesIterator(
    const TNameMap<E>& map) {
  return new Vexlo::Containers::TStdConstValueIterator<TNameMap<E>, Vexlo::Containers::CStdKeyTextConverter>(map);
}

template <class T>
Vexlo::Containers::IConstValueIterator<const char*>* TParametrizedFunction<T>::CreateParameterNamesIterator() const {
  return CreateNamesIterator(m_parameters);
}

template <class T>
Vexlo::Containers::IConstValueIterator<const char*>* TParametrizedFunction<T>::CreateFunctionParameterNamesIterator()
    const {
  return CreateNamesIterator(m_functionParameters);
}

template <class T>
Vexlo::Containers::IConstValueIterator<const char*>*
TParametrizedFunction<T>::CreateBinaryFunctionParameterNamesIterator() const {
  return CreateNamesIterator(m_binaryFunctionParameters);
}

// The template bodies are in this file and the header declares these instantiations extern, so
// another function type needs a line in both places.
template class TParametrizedFunction<IConstant>;
template class TParametrizedFunction<IFunction>;
template class TParametrizedFunction<IBinaryFunction>;

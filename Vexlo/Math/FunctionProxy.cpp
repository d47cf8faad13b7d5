/*
 * Keeps a replaceable target behind each proxy and stores or restores that target as a polymorphic
 * object. Construction and SetTarget share one helper and reading uses another; both put a
 * borrowed library instance where there would be no target. That is what lets GetValue forward
 * without a null check. The one-argument proxy falls back to the identity, the two-argument one to
 * the average.
 */
#include "Vexlo/Math/FunctionProxy.h"

#include "Vexlo/Math/BinaryFunctions.h"
#include "Vexlo/Math/UnaryFunctions.h"
#include "Vexlo/Runtime/StaticFactory.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/OwnershipWithCloneTypeDeSerializer.h"
#include "Vexlo/Serialization/TypeSerializer.h"

// Defined first: the flags are read below.
template <>
bool Vexlo::Runtime::TStaticFactory<Vexlo::Math::CFunctionProxy, Vexlo::Math::IFunction>::registered =
    Vexlo::Runtime::TStaticFactory<Vexlo::Math::CFunctionProxy, Vexlo::Math::IFunction>::Register();
template <>
bool Vexlo::Runtime::TStaticFactory<Vexlo::Math::CBinaryFunctionProxy,
                                    Vexlo::Math::IBinaryFunction>::registered =
    Vexlo::Runtime::TStaticFactory<Vexlo::Math::CBinaryFunctionProxy,
                                   Vexlo::Math::IBinaryFunction>::Register();

namespace Vexlo::Math {

namespace {

constexpr const char* kValueKey = "value";

// The caller's flag counts only for a real target. With a null target and owned 1 the holder still
// gets flag 0, otherwise it would delete the shared instance.
template <class I>
void SetTargetOrDefault(Core::TOwnershipWithClone<const I>& holder, const I* target, int owned,
                        const I& defaultTarget) {
  if (target != nullptr)
    holder.Set(target, owned);
  else
    holder.Set(&defaultTarget, 0);  // shared instances are always borrowed
}

template <class I>
bool WriteTarget(Serialization::IWriteDataStream& stream, const Core::TOwnershipWithClone<const I>& holder) {
  // Only the target goes into the stream, not whether it was owned or borrowed.
  const Serialization::CTypeSerializer target(holder.Get());
  return stream.WriteObject(kValueKey, target);
}

// Three outcomes: a target that was read replaces the old one and gives true; a missing one on a
// full stream gives the default and false; a missing one on an incremental stream keeps the
// current target and gives true.
template <class I>
bool ReadTarget(const Serialization::IReadDataStream& stream, Core::TOwnershipWithClone<const I>& holder,
                const I& defaultTarget) {
  Serialization::TOwnershipWithCloneTypeDeSerializer<I> reader(holder);
  if (stream.ReadObject(kValueKey, reader)) {
    // A target stored as null leaves the holder empty: fall back to the
    // default, a proxy always forwards somewhere.
    if (holder.Get() == nullptr)
      holder.Set(&defaultTarget, 0);
    // A target stored as null counts as read, so the fallback to the default is not reported as a
    // failure.
    return true;
  }
  if (!stream.IsIncremental())
    holder.Set(&defaultTarget, 0);
  // Reached only when nothing was read, so the stream's kind alone decides the result.
  return stream.IsIncremental();
}

}  // namespace

// The holder is default-constructed first and filled here, so a proxy built without arguments
// already has its default target.
CFunctionProxy::CFunctionProxy(const IFunction* target, int owned) {
  SetTargetOrDefault(m_value, target, owned, GetIdentityFunction());
}

void CFunctionProxy::SetTarget(const IFunction* target, int owned) {
  SetTargetOrDefault(m_value, target, owned, GetIdentityFunction());
}

bool CFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const {
  return WriteTarget(stream, m_value);
}

bool CFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream) {
  return ReadTarget(stream, m_value, GetIdentityFunction());
}

// Until a target is bound, the proxy returns the average of its arguments: 2 and 4 give 3.
CBinaryFunctionProxy::CBinaryFunctionProxy(const IBinaryFunction* target, int owned) {
  SetTargetOrDefault(m_value, target, owned, GetAverageBinaryFunction());
}

// With owned 1 the target belongs to the proxy from here on; with 0 the caller must keep it alive
// as long as the proxy forwards to it.
void CBinaryFunctionProxy::SetTarget(const IBinaryFunction* target, int owned) {
  SetTargetOrDefault(m_value, target, owned, GetAverageBinaryFunction());
}

bool CBinaryFunctionProxy::Serialize(Serialization::IWriteDataStream& stream) const {
  return WriteTarget(stream, m_value);
}

// The default passed here must match the one in the constructor and SetTarget, so that a proxy
// restored without a target behaves like a new one.
bool CBinaryFunctionProxy::DeSerialize(const Serialization::IReadDataStream& stream) {
  return ReadTarget(stream, m_value, GetAverageBinaryFunction());
}

}  // namespace Vexlo::Math

bool Vexlo::Math::AreFunctionProxyFactoriesRegistered() {
  using Runtime::TStaticFactory;
  // Reads flags set by the initialisers at the top; before those have run, the result is false.
  return TStaticFactory<CFunctionProxy, IFunction>::registered &&
         TStaticFactory<CBinaryFunctionProxy, IBinaryFunction>::registered;
}

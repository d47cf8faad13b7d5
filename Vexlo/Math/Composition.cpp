/*
 * Evaluates, copies, stores and restores the two compositions, in which the result of an inner
 * object becomes the argument of an outer function. Both members sit in ownership holders, and
 * these decide what is deleted and what a copy clones. DeSerialize reads each member through
 * ReadMember, which puts a default in place where needed, so GetValue can dereference both holders
 * without a check. Initialisers at the top register the classes, and the function at the end
 * reports the outcome.
 */
#include "Vexlo/Math/Composition.h"

#include "Vexlo/Math/BinaryFunctions.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Math/UnaryFunctions.h"
#include "Vexlo/Runtime/StaticFactory.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/OwnershipWithCloneTypeDeSerializer.h"
#include "Vexlo/Serialization/TypeSerializer.h"

// An explicit specialization has to come before the first use of the flag, here
// AreCompositionFactoriesRegistered. Its initialiser calls Register, so registration is a side
// effect of initialising this variable.
template <>
bool Vexlo::Runtime::TStaticFactory<Vexlo::Math::CConstantComposition, Vexlo::Math::IConstant>::registered =
    Vexlo::Runtime::TStaticFactory<Vexlo::Math::CConstantComposition, Vexlo::Math::IConstant>::Register();
template <>
bool Vexlo::Runtime::TStaticFactory<Vexlo::Math::CBinaryFunctionComposition,
                                    Vexlo::Math::IBinaryFunction>::registered =
    Vexlo::Runtime::TStaticFactory<Vexlo::Math::CBinaryFunctionComposition,
                                   Vexlo::Math::IBinaryFunction>::Register();

namespace Vexlo::Math {

using Serialization::CTypeSerializer;
using Serialization::TOwnershipWithCloneTypeDeSerializer;

namespace {

// Reads one member through its holder. A member that a full stream lacks
// takes the default; so does a member stored as null, on any stream, and
// that read counts as a success.
template <class I, class MakeDefault>
bool ReadMember(const Serialization::IReadDataStream& stream, const char* key,
                Core::TOwnershipWithClone<const I>& holder, MakeDefault makeDefault) {
  // The reader works on the caller's holder itself, so a successful read has already replaced the
  // member when ReadObject returns.
  TOwnershipWithCloneTypeDeSerializer<I> reader(holder);
  const bool read = stream.ReadObject(key, reader);
  // The null test is separate because a member stored as null reads successfully yet leaves the
  // holder empty. An incremental stream without the key fails the read but keeps a non-null
  // member, so no default is set.
  if ((!read && !stream.IsIncremental()) || holder.Get() == nullptr) makeDefault();
  return read;
}

}  // namespace

CConstantComposition::CConstantComposition()
    : m_function(GetIdentityFunction().Clone(), 1), m_constFunction(new CConstant(0.0), 1) {}

// Neither pointer is replaced when null, and GetValue dereferences both, so callers must pass
// objects. With owned 1 both pass to the holders and the caller must not delete them.
CConstantComposition::CConstantComposition(const IFunction* function, const IConstant* constFunction, int owned)
    : m_function(function, owned), m_constFunction(constFunction, owned) {}

bool CConstantComposition::Serialize(Serialization::IWriteDataStream& stream) const {
  bool written = stream.WriteObject("function", CTypeSerializer(m_function.Get()));
  // The call stands left of "&& written", so the second member is written even after the first one
  // failed.
  written = stream.WriteObject("constFunction", CTypeSerializer(m_constFunction.Get())) && written;
  return written;
}

// The constant is evaluated first: a negating function over a constant 3 gives -3.
double CConstantComposition::GetValue() const { return m_function->GetValue(m_constFunction->GetValue()); }

IConstant* CConstantComposition::Clone() const { return new CConstantComposition(*this); }

bool CConstantComposition::DeSerialize(const Serialization::IReadDataStream& stream) {
  // Both results go into locals before they are combined; a direct && would skip reading the
  // second member once the first had failed. The identity is shared, hence flag 0, while the
  // constant below is newly allocated and needs flag 1 to be freed.
  const bool functionRead = ReadMember(stream, "function", m_function,
                                       [this] { m_function.Set(&GetIdentityFunction(), 0); });
  const bool constantRead = ReadMember(stream, "constFunction", m_constFunction,
                                       [this] { m_constFunction.Set(new CConstant(0.0), 1); });
  return functionRead && constantRead;
}

CBinaryFunctionComposition::CBinaryFunctionComposition()
    : m_function(&GetIdentityFunction(), 0), m_binaryFunction(&GetAverageBinaryFunction(), 0) {}

CBinaryFunctionComposition::CBinaryFunctionComposition(const IFunction* function,
                                                       const IBinaryFunction* binaryFunction, int owned)
    : m_function(function, owned), m_binaryFunction(binaryFunction, owned) {}

bool CBinaryFunctionComposition::Serialize(Serialization::IWriteDataStream& stream) const {
  bool written = stream.WriteObject("function", CTypeSerializer(m_function.Get()));
  written = stream.WriteObject("binaryFunction", CTypeSerializer(m_binaryFunction.Get())) && written;
  return written;
}

double CBinaryFunctionComposition::GetValue(double x, double y) const {
  return m_function->GetValue(m_binaryFunction->GetValue(x, y));
}

// Copying clones the members through their holders, so the result doesn't depend on the lifetime
// of borrowed ones.
IBinaryFunction* CBinaryFunctionComposition::Clone() const { return new CBinaryFunctionComposition(*this); }

bool CBinaryFunctionComposition::DeSerialize(const Serialization::IReadDataStream& stream) {
  const bool functionRead = ReadMember(stream, "function", m_function,
                                       [this] { m_function.Set(&GetIdentityFunction(), 0); });
  const bool binaryRead = ReadMember(stream, "binaryFunction", m_binaryFunction,
                                     [this] { m_binaryFunction.Set(&GetAverageBinaryFunction(), 0); });
  // Unlike the constant composition, this one reports success for every incremental stream, even
  // if a member was not read. A full stream without "binaryFunction" gives false, though the
  // object stays usable with the average.
  return (functionRead && binaryRead) || stream.IsIncremental();
}

bool AreCompositionFactoriesRegistered() {
  using Runtime::TStaticFactory;
  return TStaticFactory<CConstantComposition, IConstant>::registered &&
         TStaticFactory<CBinaryFunctionComposition, IBinaryFunction>::registered;
}

}  // namespace Vexlo::Math

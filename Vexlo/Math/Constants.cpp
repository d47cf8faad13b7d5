/*
 * Stores and restores the one number held by each of the three constant classes. All of them go
 * through the same two helpers, so their stored forms agree and differ only in the class that owns
 * the value. Registration happens in the initialisers at the top.
 */
#include "Vexlo/Math/Constants.h"

#include "Vexlo/Math/MemberReading.h"
#include "Vexlo/Runtime/StaticFactory.h"
#include "Vexlo/Serialization/DataStream.h"

// Defined first: the flags are read below.
template <>
bool Vexlo::Runtime::TStaticFactory<Vexlo::Math::CConstant, Vexlo::Math::IConstant>::registered =
    Vexlo::Runtime::TStaticFactory<Vexlo::Math::CConstant, Vexlo::Math::IConstant>::Register();
// Each pair of class and interface has its own flag; a further class needs its own definition here
// and its own term in AreConstantFactoriesRegistered.
template <>
bool Vexlo::Runtime::TStaticFactory<Vexlo::Math::CConstantFunction, Vexlo::Math::IFunction>::registered =
    Vexlo::Runtime::TStaticFactory<Vexlo::Math::CConstantFunction, Vexlo::Math::IFunction>::Register();
template <>
bool Vexlo::Runtime::TStaticFactory<Vexlo::Math::CConstantBinaryFunction,
                                    Vexlo::Math::IBinaryFunction>::registered =
    Vexlo::Runtime::TStaticFactory<Vexlo::Math::CConstantBinaryFunction,
                                   Vexlo::Math::IBinaryFunction>::Register();

namespace Vexlo::Math {

namespace {

// Part of the stored form: with another key, documents already written would no longer supply the
// number.
constexpr const char* kValueKey = "value";

bool WriteValue(Serialization::IWriteDataStream& stream, double value) {
  return stream.WriteDouble(kValueKey, value);
}

// The member comes in by reference, so the number read lands directly in the object.
// DeSerializeResult gets the stream as well as the read result and determines what the caller
// sees.
bool ReadValue(const Serialization::IReadDataStream& stream, double& value) {
  return DeSerializeResult(stream, ReadPlainMember(stream, kValueKey, value));
}

}  // namespace

bool CConstant::Serialize(Serialization::IWriteDataStream& stream) const {
  return WriteValue(stream, m_value);
}
bool CConstant::DeSerialize(const Serialization::IReadDataStream& stream) {
  return ReadValue(stream, m_value);
}

bool CConstantFunction::Serialize(Serialization::IWriteDataStream& stream) const {
  return WriteValue(stream, m_value);
}
bool CConstantFunction::DeSerialize(const Serialization::IReadDataStream& stream) {
  return ReadValue(stream, m_value);
}

bool CConstantBinaryFunction::Serialize(Serialization::IWriteDataStream& stream) const {
  return WriteValue(stream, m_value);
}
bool CConstantBinaryFunction::DeSerialize(const Serialization::IReadDataStream& stream) {
  return ReadValue(stream, m_value);
}

}  // namespace Vexlo::Math

// The qualified name puts the body in the scope of Vexlo::Math, so the class names need no prefix
// although the namespace is closed above.
bool Vexlo::Math::AreConstantFactoriesRegistered() {
  using Runtime::TStaticFactory;
  // One failed registration makes the whole result false.
  return TStaticFactory<CConstant, IConstant>::registered &&
         TStaticFactory<CConstantFunction, IFunction>::registered &&
         TStaticFactory<CConstantBinaryFunction, IBinaryFunction>::registered;
}

#pragma once
// Values for the factory tests: a custom property value with content and a
// curve, both of which report the thread that destroys them, so that tests
// can show which thread frees a value.

#include <atomic>
#include <cstring>
#include <thread>

#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"
#include "Vexlo/Math/IFunction.h"

namespace FactoryTest {

// Counts the destructions of values per thread kind; a test sets watched to
// the thread it wants to check.
struct DestructionLog {
  std::atomic<int> total{0};
  std::atomic<int> onWatched{0};
  std::atomic<std::thread::id> watched{};

  void Record() {
    total.fetch_add(1);
    if (std::this_thread::get_id() == watched.load())
      onWatched.fetch_add(1);
  }
};

inline DestructionLog& Log() {
  static DestructionLog log;
  return log;
}

class Property : public Vexlo::DataModel::Objects::IDynamicPropertyValue {
 public:
  static constexpr const char* kClassId = "{5A1E0F3C-7D24-4B8E-9C61-2F4D8A0B6E17}";

  explicit Property(int content = 0) : m_content(content) {}
  Property(const Property& other) : IDynamicPropertyValue(), m_content(other.m_content) {}
  ~Property() override { Log().Record(); }

  void* GetMember(const char* key) override { return Own(key) ? this : nullptr; }
  const void* GetMember(const char* key) const override { return Own(key) ? this : nullptr; }
  IDynamicPropertyValue* Clone() const override { return new Property(*this); }
  bool IsEqual(const IDynamicPropertyValue& other) const override {
    auto* same = static_cast<const Property*>(other.GetMember(kClassId));
    return same != nullptr && same->m_content == m_content;
  }
  const char* GetTypeId() const override { return kClassId; }
  bool Serialize(Vexlo::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Vexlo::Serialization::IReadDataStream&) override { return true; }

  int Content() const { return m_content; }
  void SetContent(int content) { m_content = content; }

 private:
  static bool Own(const char* key) { return key != nullptr && std::strcmp(key, kClassId) == 0; }
  int m_content;
};

class Curve : public Vexlo::Math::IFunction {
 public:
  explicit Curve(double value = 0.0) : m_value(value) {}
  Curve(const Curve& other) : IFunction(), m_value(other.m_value) {}
  ~Curve() override { Log().Record(); }

  double GetValue(double) const override { return m_value; }
  IFunction* Clone() const override { return new Curve(*this); }
  const char* GetTypeId() const override { return "FactoryTest.Curve"; }
  bool Serialize(Vexlo::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Vexlo::Serialization::IReadDataStream&) override { return true; }

  void Set(double value) { m_value = value; }

 private:
  double m_value;
};

}  // namespace FactoryTest

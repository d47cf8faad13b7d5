#pragma once

namespace Vexlo::Runtime {

// Run-time name and identifier of an interface; both are static texts.
class IRTTypeInfo {
 public:
  virtual const char* GetTypeName() const = 0;
  virtual const char* GetTypeId() const = 0;
  virtual ~IRTTypeInfo() = default;
};

// Name and identifier of interface I, given by a specialisation
// (VEXLO_RUNTIME_TYPE_INFO). There is no general definition: asking for an
// interface that has none fails to compile instead of answering a wrong id.
template <class I>
struct TTypeIdentity;

template <class I>
class TTypeInfo : public IRTTypeInfo {
 public:
  static constexpr const char* kTypeName = TTypeIdentity<I>::kName;
  static constexpr const char* kTypeId = TTypeIdentity<I>::kId;

  static const TTypeInfo& GetInstance() {
    static const TTypeInfo instance;
    return instance;
  }

  const char* GetTypeName() const override { return kTypeName; }
  const char* GetTypeId() const override { return kTypeId; }
};

}  // namespace Vexlo::Runtime

// Gives an interface its type name and identifier. Use it at global scope;
// the interface comes last because template arguments may contain commas.
#define VEXLO_RUNTIME_TYPE_INFO(typeName, typeId, ...)         \
  template <>                                                  \
  struct Vexlo::Runtime::TTypeIdentity<__VA_ARGS__> {          \
    static constexpr const char* kName = typeName;             \
    static constexpr const char* kId = typeId;                 \
  }

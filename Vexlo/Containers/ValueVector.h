#pragma once

#include "Vexlo/Containers/IValueVector.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/DynamicVector.h"
#include "Vexlo/Core/RefCountItemPtr.h"

namespace Vexlo::Containers {

// How a value T is read from and written into its storage S. Plain values
// are stored as they are.
template <class T, class S>
struct TValueStorage
{
    static T Get(const S& stored) { return stored; }
    static void Set(S& stored, T value) { stored = value; }
};

// Texts are stored as string copies; a stored text is never null.
template <>
struct TValueStorage<const char*, Core::CCharString>
{
    static const char* Get(const Core::CCharString& stored) { return stored.GetString(); }
    static void Set(Core::CCharString& stored, const char* text)
    {
        stored.AssignString(text, true);
    }
};

// Counted references: the pointer takes the new reference before it releases
// the old one, so storing the item already held is safe.
template <class X>
struct TValueStorage<Core::IRefCountItem<X>&, Core::RefCountItemPtr<X>>
{
    static Core::IRefCountItem<X>& Get(const Core::RefCountItemPtr<X>& stored)
    {
        return *stored.Get();
    }
    static void Set(Core::RefCountItemPtr<X>& stored, Core::IRefCountItem<X>& item)
    {
        stored = &item;
    }
};

// A value vector whose elements are held in the storage type S.
template <class T, class S>
class ValueVector : public virtual IValueVector<T>
{
public:
    explicit ValueVector(int count = 0) : values_(count) {}

    int GetCount() const override { return values_.GetSize(); }
    T GetValue(int index) const override { return TValueStorage<T, S>::Get(values_[index]); }
    void SetValue(int index, T value) override { TValueStorage<T, S>::Set(values_[index], value); }

    // Keeps the leading values; giving up spare room is allowed.
    virtual void SetCount(int count) { values_.SetSize(count, true); }

private:
    Core::TDynamicVector<S, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> values_;
};

} // namespace Vexlo::Containers

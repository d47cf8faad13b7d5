#pragma once

namespace Vexlo::Core {

// A changed flag; collections of them tell an owner which of its elements
// changed since it last looked.
class IDirty
{
public:
    virtual bool IsDirty() const = 0;
    virtual void ClearDirty() = 0;
    virtual void SetDirty() = 0;
    virtual ~IDirty() = default;
};

class CDirty : public virtual IDirty
{
public:
    bool IsDirty() const override { return dirty_; }
    void ClearDirty() override { dirty_ = false; }
    void SetDirty() override { dirty_ = true; }

private:
    bool dirty_ = false;
};

} // namespace Vexlo::Core

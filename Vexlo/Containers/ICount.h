#pragma once

namespace Vexlo::Containers {

// Anything that can say how many elements it holds. Indices handed to the
// vectors built on it are never checked: callers stay below the count.
class IConstCount
{
public:
    virtual int GetCount() const = 0;
    virtual ~IConstCount() = default;
};

class ICount : public virtual IConstCount
{
public:
    virtual void SetCount(int count) = 0;
};

} // namespace Vexlo::Containers

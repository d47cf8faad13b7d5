#pragma once
// Something with a size in pixels that may change on its own (an editor view,
// a window): readers ask for the size and listen for its changes.

#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Geometry.h"

namespace Vexlo::Graphics {

class IConst2DSize
{
public:
    virtual Core::C2DSize GetSize() const = 0;
    // Notified after the size changed, never for a size equal to the last.
    virtual Core::IEventProvider& GetSizeChangedEvent() const = 0;
    virtual ~IConst2DSize() = default;
};

} // namespace Vexlo::Graphics

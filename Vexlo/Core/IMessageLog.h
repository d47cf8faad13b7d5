#pragma once

#include <cstdint>

namespace Vexlo::Core {

// Collects the messages of a long operation (a skin load) so that they can be
// reported together afterwards.
class IMessageLog
{
public:
    enum EMessageType : int32_t
    {
        kError = 0,
        kWarning = 1,
        kInformation = 2
    };

    // A message whose level lies above the log's threshold is dropped. A null
    // text counts as the empty text.
    virtual void AddMessage(int32_t type, const char* text, uint32_t level) = 0;
    virtual ~IMessageLog() = default;
    virtual void Clear() = 0;
    virtual void RemoveMessages(int32_t type) = 0;
    virtual uint32_t GetCount() const = 0;
    virtual uint32_t GetMessagesCount(int32_t type) const = 0;
};

} // namespace Vexlo::Core

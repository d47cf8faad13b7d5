#pragma once

#include <cstdint>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/DynamicVector.h"
#include "Vexlo/Core/IMessageLog.h"

namespace Vexlo::CoreUtilities {

// A message log kept in memory, in the order of addition, so that a load
// report can be built from it afterwards.
class CMemMessageLog : public virtual Core::IMessageLog
{
public:
    CMemMessageLog() = default;

    void AddMessage(int32_t type, const char* text, uint32_t level) override;
    void Clear() override;
    void RemoveMessages(int32_t type) override;
    uint32_t GetCount() const override;
    uint32_t GetMessagesCount(int32_t type) const override;

    // The stored messages in the order of addition, index below GetCount.
    int32_t GetMessageType(int index) const { return records_[index].type; }
    const char* GetMessageText(int index) const { return records_[index].text.GetString(); }
    uint32_t GetMessageLevel(int index) const { return records_[index].level; }

private:
    struct CRecord
    {
        int32_t type = 0;
        Core::CCharString text;
        uint32_t level = 0;
    };

    // Every message is kept: nothing lowers the threshold.
    uint32_t threshold_ = UINT32_MAX;
    // Grows geometrically: a load of a hostile skin may log many thousands
    // of messages, which growing by one each would copy over and over.
    Core::TDynamicVector<CRecord, Core::CExpGrowthStrategy, Core::TEqualOperatorCopier> records_;
};

} // namespace Vexlo::CoreUtilities

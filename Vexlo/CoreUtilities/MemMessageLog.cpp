/*
 * Appends messages to a growable array and removes or counts them by linear scan; the level
 * threshold applies both when adding and when counting.
 */
#include "Vexlo/CoreUtilities/MemMessageLog.h"

namespace Vexlo::CoreUtilities {

void CMemMessageLog::AddMessage(int32_t type, const char* text, uint32_t level)
{
    if (level > threshold_)
        return;
    const int index = records_.GetSize();
    records_.SetSize(index + 1);
    CRecord& record = records_[index];
    record.type = type;
    record.text.AssignString(text, true);
    record.level = level;
}

void CMemMessageLog::Clear()
{
    records_.SetSize(0, true);
}

void CMemMessageLog::RemoveMessages(int32_t type)
{
    // Compacts in place and keeps the order: with types 1, 2, 1, 3, removing 1 copies 2 to slot 0
    // and 3 to slot 1, then cuts the size to 2.
    int kept = 0;
    for (int i = 0; i < records_.GetSize(); ++i) {
        if (records_[i].type == type)
            continue;
        // Until the first removal both indexes agree, and a record would be assigned to itself.
        if (kept != i)
            records_[kept] = records_[i];
        ++kept;
    }
    records_.SetSize(kept, true);
}

uint32_t CMemMessageLog::GetCount() const
{
    uint32_t count = 0;
    for (int i = 0; i < records_.GetSize(); ++i) {
        if (records_[i].level <= threshold_)
            ++count;
    }
    return count;
}

uint32_t CMemMessageLog::GetMessagesCount(int32_t type) const
{
    uint32_t count = 0;
    for (int i = 0; i < records_.GetSize(); ++i) {
        if (records_[i].type == type && records_[i].level <= threshold_)
            ++count;
    }
    return count;
}

} // namespace Vexlo::CoreUtilities

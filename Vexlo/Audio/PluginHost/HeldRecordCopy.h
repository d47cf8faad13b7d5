#pragma once
// Copies one value of a known kind from a stream to another, for the state
// records that hosting keeps for plug-ins that are not loaded: each value is
// taken over exactly as it was read, so saving the record again loses
// nothing. Each answers false when the value is missing from the source.

#include <cstdint>
#include <memory>

#include "Vexlo/Serialization/DataStream.h"

namespace Vexlo::Audio::PluginHost::HeldRecord {

using CopyFunction = bool (*)(const Serialization::IReadDataStream&, Serialization::IWriteDataStream&, const char*);

inline bool CopyInt(const Serialization::IReadDataStream& from, Serialization::IWriteDataStream& to, const char* name)
{
    int32_t value = 0;
    return from.ReadInt(name, value) && to.WriteInt(name, value);
}

inline bool CopyBool(const Serialization::IReadDataStream& from, Serialization::IWriteDataStream& to, const char* name)
{
    bool value = false;
    return from.ReadBool(name, value) && to.WriteBool(name, value);
}

inline bool CopyDouble(const Serialization::IReadDataStream& from, Serialization::IWriteDataStream& to,
                       const char* name)
{
    double value = 0.0;
    return from.ReadDouble(name, value) && to.WriteDouble(name, value);
}

inline bool CopyData(const Serialization::IReadDataStream& from, Serialization::IWriteDataStream& to, const char* name)
{
    struct DeleteArray
    {
        void operator()(void* data) const { delete[] static_cast<unsigned char*>(data); }
    };
    void* data = nullptr;
    size_t size = 0;
    if (!from.ReadData(name, data, size))
        return false;
    std::unique_ptr<void, DeleteArray> owned(data);
    return to.WriteData(name, data ? data : "", data ? size : 0);
}

inline bool CopyString(const Serialization::IReadDataStream& from, Serialization::IWriteDataStream& to,
                       const char* name)
{
    char* text = nullptr;
    if (!from.ReadString(name, text))
        return false;
    std::unique_ptr<char[]> owned(text);
    return to.WriteString(name, text ? text : "");
}

} // namespace Vexlo::Audio::PluginHost::HeldRecord

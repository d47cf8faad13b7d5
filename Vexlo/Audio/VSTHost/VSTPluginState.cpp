// The state record of a loaded VST 2 plug-in.

#include "Vexlo/Audio/VSTHost/VSTPluginAdapter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Vexlo/Audio/VSTHost/VSTDispatch.h"
#include "Vexlo/Audio/VSTHost/VSTStateKeys.h"
#include "Vexlo/Core/NumberText.h"
#include "Vexlo/Serialization/DataStream.h"

namespace Vexlo::Audio::VSTHost {

using namespace Platform::VST2;

namespace {

// Limits program names both when saving and when loading: 95 characters and the closing zero.
constexpr int kProgramNameSize = 96;

// A unique_ptr to void cannot delete what it holds, so this gives the array its byte type back
// first.
struct DeleteArray
{
    void operator()(void* data) const { delete[] static_cast<unsigned char*>(data); }
};

} // namespace

// Index 12 gives "p12". The text is kept in the object, so a temporary key serves for the one call
// it is passed to.
CParamKey::CParamKey(int index)
{
    Core::NumberText::Format(text, sizeof(text), "p%d", index);
}

void CVSTPluginAdapter::TakeChunk() const
{
    void* chunk = nullptr;
    const intptr_t size = Dispatch(effect_, effGetChunk, 0, 0, &chunk);
    // Exactly 268435456 bytes is still accepted and one more is refused. A refusal leaves the kept
    // chunk and its version untouched.
    if (chunk == nullptr || size > kMaxStateChunkBytes) {
        char reason[96] = "no data";
        if (chunk != nullptr)
            Core::NumberText::Format(reason, sizeof(reason), "a size of %lld bytes, over the %lld a state may hold",
                                     static_cast<long long>(size), static_cast<long long>(kMaxStateChunkBytes));
        std::fprintf(stderr,
                     "The hosted plug-in \"%s\" gave no state to save (%s); its state as last saved or loaded is "
                     "saved instead.\n",
                     productInfo_.GetName(), reason);
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(chunk);
    // The memory stays the plug-in's, so the bytes are copied. A zero or negative size with a
    // non-null pointer counts as an empty chunk and replaces the one kept before.
    keptChunk_.assign(bytes, bytes + std::max<intptr_t>(size, 0));
    keptChunkVersion_ = kStateVersion;
}

bool CVSTPluginAdapter::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool chunks = UsesChunks();
    // Runs before the version is written because it may change keptChunkVersion_. If a version 1
    // record was loaded and the plug-in now gives nothing, the old chunk is written with version 1
    // again and so is later applied as a program chunk.
    if (chunks)
        TakeChunk();
    bool ok = stream.WriteInt(kStateVersionKey, chunks ? keptChunkVersion_ : kStateVersion);
    // Here and below the write stands before ok, so one failure does not keep the remaining keys
    // from being written.
    ok = stream.WriteBool(kStateBypassedKey, processor_->IsBypassed()) && ok;
    ok = stream.WriteInt(kStateUniqueIDKey, effect_->uniqueID) && ok;
    if (chunks) {
        // data() of an empty vector may be null, so a zero-length write gets another valid
        // pointer.
        ok = stream.WriteData(kStateChunkKey, keptChunk_.empty() ? static_cast<const void*>("") : keptChunk_.data(),
                              keptChunk_.size()) &&
             ok;
    } else {
        for (int i = 0; i < effect_->numParams; ++i)
            ok = stream.WriteDouble(CParamKey(i).Get(), effect_->getParameter(effect_, i)) && ok;
    }
    ok = stream.WriteInt(kStateProgramNumberKey, static_cast<int32_t>(Dispatch(effect_, effGetProgram))) && ok;
    char name[kProgramNameSize];
    DispatchForText(effect_, effGetProgramName, 0, name, kProgramNameSize);
    return stream.WriteString(kStateProgramNameKey, name) && ok;
}

bool CVSTPluginAdapter::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool complete = true;
    int32_t version = 0;
    // A full record without a version counts as version 1, while an incremental one keeps the
    // version read earlier.
    if (stream.ReadInt(kStateVersionKey, version))
        stateVersion_ = version;
    else if (!stream.IsIncremental())
        stateVersion_ = 1;
    bool bypassed = false;
    if (stream.ReadBool(kStateBypassedKey, bypassed))
        processor_->SetBypass(bypassed);
    else
        complete = false;
    int32_t uniqueID = 0;
    if (!stream.ReadInt(kStateUniqueIDKey, uniqueID))
        complete = false;
    else if (uniqueID != effect_->uniqueID)
        return false;
    if (UsesChunks())
        ApplyChunk(stream, complete);
    // Program selection comes before the parameters, because changing the program replaces the
    // current parameter values and would undo those just restored. Version 1 records skip this
    // step.
    if (stateVersion_ > 1)
        ApplyProgram(stream);
    if (!UsesChunks())
        ApplyParameters(stream, complete);
    // An incremental record may leave keys out, so gaps count as failure only in a full one.
    return complete || stream.IsIncremental();
}

void CVSTPluginAdapter::ApplyChunk(const Serialization::IReadDataStream& stream, bool& complete)
{
    void* data = nullptr;
    size_t size = 0;
    if (!stream.ReadData(kStateChunkKey, data, size)) {
        complete = false;
        return;
    }
    // Frees the array when the function ends, after both the plug-in and the copy below have read
    // it.
    std::unique_ptr<void, DeleteArray> owned(data);
    // A version 1 record holds a program chunk (index 1), ours a bank chunk.
    if (size > 0 && size <= static_cast<size_t>(INTPTR_MAX))
        Dispatch(effect_, effSetChunk, stateVersion_ < 2 ? 1 : 0, static_cast<intptr_t>(size), data);
    // Saved again should the plug-in give no chunk of its own.
    const auto* bytes = static_cast<const unsigned char*>(data);
    // With null data the size is ignored and the kept chunk becomes empty.
    keptChunk_.assign(bytes, bytes + (data != nullptr ? size : 0));
    // Stored beside the bytes so that a later save labels them with the kind of chunk they are.
    keptChunkVersion_ = stateVersion_ < 2 ? 1 : kStateVersion;
}

void CVSTPluginAdapter::ApplyProgram(const Serialization::IReadDataStream& stream)
{
    int32_t program = 0;
    // The program is selected before the name is set, since effSetProgramName renames the current
    // program. A missing number or name is no failure here: the step is skipped and the result of
    // the load is unaffected.
    if (stream.ReadInt(kStateProgramNumberKey, program))
        Dispatch(effect_, effSetProgram, 0, program);
    char* name = nullptr;
    if (stream.ReadString(kStateProgramNameKey, name) && name) {
        std::unique_ptr<char[]> owned(name);
        // No longer than the texts we read from plug-ins: a damaged record
        // must not overrun the plug-in's name buffer further than its own
        // name could.
        if (std::strlen(name) >= kProgramNameSize)
            name[kProgramNameSize - 1] = 0;
        Dispatch(effect_, effSetProgramName, 0, 0, name);
    }
}

void CVSTPluginAdapter::ApplyParameters(const Serialization::IReadDataStream& stream, bool& complete)
{
    CVSTHostParamsAdapter& params = processor_->GetParamsAdapter();
    // A gap does not end the loop: if "p3" is missing or infinite, parameter 3 keeps its present
    // value, the later ones are still set, and complete becomes false.
    for (int i = 0; i < params.GetCount(); ++i) {
        double value = 0.0;
        // A value that is not a number counts as missing.
        if (stream.ReadDouble(CParamKey(i).Get(), value) && std::isfinite(value))
            params.GetParam(i).SetValue(value);
        else
            complete = false;
    }
}

} // namespace Vexlo::Audio::VSTHost

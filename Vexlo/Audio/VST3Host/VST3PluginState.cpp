// The state record of a loaded VST 3 plug-in.

#include <memory>

#include "Platform/VST3/VST3Utilities.h"
#include "Vexlo/Audio/VST3Host/VST3PluginAdapter.h"
#include "Vexlo/Audio/VST3Host/VST3StateData.h"
#include "Vexlo/Serialization/DataStream.h"

namespace Vexlo::Audio::VST3Host {

using namespace Platform::VST3;

namespace {

// The stream hands its data over as void*, which delete[] cannot take; the buffers are freed as
// arrays of unsigned char.
struct DeleteArray
{
    void operator()(void* data) const { delete[] static_cast<unsigned char*>(data); }
};

// The bytes a getState call writes, or false when it does not answer.
template <class Object>
bool ReadState(Object* object, std::vector<uint8>& bytes)
{
    // The bytes are assigned only after getState succeeded, so a failure leaves the caller's
    // vector as it was.
    TVST3Ptr<MemoryStream> stream(new MemoryStream());
    if (object->getState(stream.Get()) != kResultOk)
        return false;
    bytes = stream->GetData();
    return true;
}

bool WriteBytes(Serialization::IWriteDataStream& stream, const char* name, const std::vector<uint8>& bytes)
{
    // data() of an empty vector may be null; a state of no bytes is written with a valid pointer
    // and size 0.
    return stream.WriteData(name, bytes.empty() ? static_cast<const void*>("") : bytes.data(), bytes.size());
}

} // namespace

// Each write stands before "&& ok", so a failed one does not keep the later ones from being tried.
// A component that gives no state makes the result false, while a controller that gives none is
// just left out of the record.
bool CVST3PluginAdapter::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteInt(kVST3StateVersionKey, kVST3StateVersion);
    ok = stream.WriteBool(kVST3StateBypassedKey, processor_->IsBypassed()) && ok;
    std::vector<uint8> bytes;
    if (ReadState(component_, bytes))
        ok = WriteBytes(stream, kVST3StateChunkKey, bytes) && ok;
    else
        ok = false;
    if (controller_ && ReadState(controller_, bytes))
        ok = WriteBytes(stream, kVST3StateControllerChunkKey, bytes) && ok;
    return ok;
}

bool CVST3PluginAdapter::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int32_t version = 0;
    const bool hasVersion = stream.ReadInt(kVST3StateVersionKey, version);
    // Starts from the present bypass, and SetBypass is called only when the record holds a value.
    bool bypassed = processor_->IsBypassed();
    const bool hasBypassed = stream.ReadBool(kVST3StateBypassedKey, bypassed);
    if (hasBypassed)
        processor_->SetBypass(bypassed);
    void* data = nullptr;
    size_t size = 0;
    const bool hasChunk = stream.ReadData(kVST3StateChunkKey, data, size);
    if (hasChunk) {
        std::unique_ptr<void, DeleteArray> owned(data);
        if (data && size > 0) {
            TVST3Ptr<MemoryStream> state(new MemoryStream(data, size));
            component_->setState(state.Get());
            // The component has read the stream forward, so it is rewound before the controller is
            // given the same bytes.
            if (controller_ && state->seek(0, IBStream::kIBSeekSet, nullptr) == kResultOk)
                controller_->setComponentState(state.Get());
        }
    }
    if (controller_) {
        data = nullptr;
        size = 0;
        // The controller's own state comes after the component's, so that setComponentState does
        // not overwrite it.
        if (stream.ReadData(kVST3StateControllerChunkKey, data, size)) {
            std::unique_ptr<void, DeleteArray> owned(data);
            if (data && size > 0) {
                TVST3Ptr<MemoryStream> state(new MemoryStream(data, size));
                controller_->setState(state.Get());
            }
        }
    }
    // Runs last, when both objects have taken their state, so that the hosted parameters show the
    // restored values.
    processor_->ReloadParameterValues();
    // The controller's chunk does not count, since Serialize may leave it out.
    return (hasVersion && hasBypassed && hasChunk) || stream.IsIncremental();
}

} // namespace Vexlo::Audio::VST3Host

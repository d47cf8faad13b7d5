/*
 * Drives a plug-in's editor through dispatcher opcodes and mirrors its rectangle as a size. Open,
 * Close, Idle and TakeSize all pass sizes to SetSize, which notifies listeners only when the size
 * differs. Close undoes Open and brings the size back to zero.
 */
#include "Vexlo/Audio/VSTHost/VSTEditorAdapter.h"

#include "Platform/VST2/VSTRecords.h"
#include "Vexlo/Audio/VSTHost/VSTDispatch.h"

namespace Vexlo::Audio::VSTHost {

using namespace Platform::VST2;

CVSTEditorAdapter::~CVSTEditorAdapter()
{
    Close();
}

bool CVSTEditorAdapter::Open(void* parentView)
{
    // A repeated Open first ends the earlier one, so effEditOpen and effEditClose stay paired.
    Close();
    UpdateSize();
    parent_ = parentView;
    Dispatch(effect_, effEditOpen, 0, 0, parentView);
    // Many editors know their size only once they exist.
    UpdateSize();
    return true;
}

void CVSTEditorAdapter::Close()
{
    if (parent_) {
        Dispatch(effect_, effEditClose);
        parent_ = nullptr;
    }
    SetSize(Core::C2DSize(0, 0));
}

void CVSTEditorAdapter::Idle()
{
    Dispatch(effect_, effIdle);
    Dispatch(effect_, effEditIdle);
    if (pollSize_)
        UpdateSize();
}

void CVSTEditorAdapter::TakeSize(int32_t width, int32_t height)
{
    SetSize(Core::C2DSize(width, height));
}

void CVSTEditorAdapter::UpdateSize()
{
    ERect* rect = nullptr;
    Dispatch(effect_, effEditGetRect, 0, 0, &rect);
    if (rect)
        SetSize(Core::C2DSize(rect->right - rect->left, rect->bottom - rect->top));
}

void CVSTEditorAdapter::SetSize(const Core::C2DSize& size)
{
    if (!size.IsDifferentFrom(size_))
        return;
    // Stored before notifying, so a listener that calls GetSize reads the new size.
    size_ = size;
    sizeChanged_.Notify();
}

} // namespace Vexlo::Audio::VSTHost

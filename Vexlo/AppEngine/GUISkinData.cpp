/*
 * Keeps what a loaded skin has registered, with a flag on most kinds telling whether it is deleted
 * here, and takes it apart in a fixed order. Disconnect unhooks the parts from each other while
 * all of them still exist; Clear does that first and then deletes. Captures are merged into one
 * pair of events through a shared counter.
 */
#include "Vexlo/AppEngine/GUISkinData.h"

#include <algorithm>

#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/NativeFont.h"
#include "Vexlo/Layout/TableLayoutCell.h"

namespace Vexlo::AppEngine {

namespace {

template <class List>
void DeleteOwned(List& list) {
  // The list is emptied before anything is deleted, so a destructor that reaches back finds no
  // half-deleted entries. Borrowed objects are just forgotten.
  List taken;
  taken.swap(list);
  for (auto& entry : taken)
    if (entry.owned)
      delete entry.object;
}

}  // namespace

CGUISkinData::CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                           Core::IMessageLog* log)
    : m_model(timerProvider, threadInvoker, log) {}

CGUISkinData::~CGUISkinData() { Clear(); }

void CGUISkinData::RegisterFontFile(const char* path) {
  if (path)
    m_fontFiles.emplace_back(path);
}

// Null is dropped here and in the other methods that add pointers, so the later loops dereference
// entries without a check.
void CGUISkinData::RegisterTooltip(GUI::IChildCreate* object, bool owned) {
  if (object)
    m_tooltips.push_back({object, owned});
}

void CGUISkinData::RegisterNativeWidget(GUI::IWidget* widget, bool owned) {
  if (widget)
    m_nativeWidgets.push_back({widget, owned});
}

void CGUISkinData::RegisterLightWidget(GUI::ILightWidget* widget, bool owned) {
  if (widget)
    m_lightWidgets.push_back({widget, owned});
}

void CGUISkinData::RegisterLayoutCell(Layout::ILayoutCell* cell, bool owned) {
  if (cell)
    m_layoutCells.push_back({cell, owned});
}

void CGUISkinData::RegisterItem(Layout::ITableLayoutRow* row) {
  if (row)
    m_items.push_back(row);
}

void CGUISkinData::AddDisconnectCommand(Core::ICommand* command, bool owned) {
  if (command)
    m_disconnectCommands.push_back({command, owned});
}

// Keeps the address only, so the capture must stay alive until RemoveCapture or Clear.
void CGUISkinData::AddCapture(const Core::IConstCapture& capture) {
  m_captures.push_back(&capture);
  capture.GetCaptureBeginEvent().AddListener(&m_beginListener);
  capture.GetCaptureEndEvent().AddListener(&m_endListener);
}

void CGUISkinData::RemoveCapture(const Core::IConstCapture& capture) {
  const auto end = std::remove(m_captures.begin(), m_captures.end(), &capture);
  // An unknown capture is left alone. One added twice loses both entries and all its listeners at
  // once.
  if (end == m_captures.end())
    return;
  m_captures.erase(end, m_captures.end());
  capture.GetCaptureBeginEvent().RemoveListenerAll(&m_beginListener);
  capture.GetCaptureEndEvent().RemoveListenerAll(&m_endListener);
}

void CGUISkinData::OnBegin() {
  // Only the outermost pair is reported: begin, begin, end, end counts 1, 2, 1, 0 and notifies at
  // the first and last step.
  if (++m_captureCount == 1)
    m_captureBegin.Notify();
}

void CGUISkinData::OnEnd() {
  // An end without a counted begin is ignored, so the count cannot drop below zero.
  if (m_captureCount == 0)
    return;
  if (--m_captureCount == 0)
    m_captureEnd.Notify();
}

void CGUISkinData::DetachCaptures() {
  std::vector<const Core::IConstCapture*> captures;
  captures.swap(m_captures);
  for (const Core::IConstCapture* capture : captures) {
    capture->GetCaptureBeginEvent().RemoveListenerAll(&m_beginListener);
    capture->GetCaptureEndEvent().RemoveListenerAll(&m_endListener);
  }
  // Captures in progress are forgotten without an end event.
  m_captureCount = 0;
}

void CGUISkinData::Disconnect() {
  m_model.DisconnectObjects();
  // Layout is switched off on all cells before the first one is detached, so no cell is detached
  // while another still has layout enabled.
  for (const auto& entry : m_layoutCells) entry.object->SetLayoutEnabled(false);
  for (const auto& entry : m_layoutCells) entry.object->Detach();
  for (const auto& entry : m_lightWidgets)
    if (GUI::ILightWidget* parent = entry.object->GetParent())
      parent->RemoveChild(entry.object);
  std::vector<TEntry<Core::ICommand>> commands;
  // Swapped out so that each command runs once, even though Clear calls Disconnect again.
  commands.swap(m_disconnectCommands);
  for (auto& entry : commands) {
    entry.object->Execute();
    if (entry.owned)
      delete entry.object;
  }
}

// Captures go first, so the steps after them cannot raise capture events. Cells are deleted before
// the widgets, and fonts are unloaded last, when the owned widgets are gone.
void CGUISkinData::Clear() {
  DetachCaptures();
  Disconnect();
  m_model.Clear();
  DeleteOwned(m_layoutCells);
  std::vector<Layout::ITableLayoutRow*> items;
  items.swap(m_items);
  // Rows carry no ownership flag: they are asked to remove themselves and are not deleted here.
  for (Layout::ITableLayoutRow* row : items) row->Remove();
  DeleteOwned(m_tooltips);
  DeleteOwned(m_nativeWidgets);
  DeleteOwned(m_lightWidgets);
  std::vector<std::string> fonts;
  fonts.swap(m_fontFiles);
  for (const std::string& path : fonts) Graphics::UnloadFontFile(path.c_str());
}

void CGUISkinData::ForEachNativeWidget(INativeWidgetVisitor& visitor) {
  // Walks the live list, so a visitor must not register native widgets or call Clear.
  for (const auto& entry : m_nativeWidgets) visitor.Visit(*entry.object);
}

}  // namespace Vexlo::AppEngine

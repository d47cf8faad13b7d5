// Building positions: what a later build (a collection item, a sub-skin)
// needs to continue exactly where an element stood, and the handing back of
// such a position to the handler.

#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Layout/GroupLayoutCell.h"
#include "Vexlo/Layout/TableLayoutCell.h"

namespace Vexlo::AppEngine {

namespace {

void ReadInsertionPoints(CSkinUIElementsHandler::CHandlerState& state) {
  state.rootCellInsertionPoint = state.rootCell ? state.rootCell->GetInsertionPoint() : nullptr;
  state.rootTableInsertionPoint = state.rootTable ? state.rootTable->GetInsertionPoint() : nullptr;
}

}  // namespace

void CSkinUIElementsHandler::CaptureHandlerState(CHandlerState& state) {
  state = CHandlerState();
  state.rootCell = GetCurrentParentCell();
  state.rootTable = GetCurrentTable();
  state.rootWidgetRecord = GetCurrentWidgetRecord();
  state.root3DObject = GetCurrent3DObject();
  ISkinWidgetOpenList* list = &GetCurrentOpenList();
  // The handler's own list, and any list that waits for this build, are
  // gone by the time a later build runs.
  if (m_dryBuild || list->IsOpen())
    list = nullptr;
  state.rootOpenList = list;
  state.lastWidgetRecord = m_lastWidgetRecord;
  state.textColor = GetCurrentTextColor();
  state.font.CopyFrom(GetCurrentFont());
  state.lightMode = m_state.lightMode;
  ReadInsertionPoints(state);
}

void CSkinUIElementsHandler::SaveHandlerState(CHandlerState& state) {
  state = m_state;
  state.lastWidgetRecord = m_lastWidgetRecord;
  ReadInsertionPoints(state);
}

void CSkinUIElementsHandler::RestoreHandlerState(const CHandlerState& state) {
  m_state = state;
  if (m_state.rootCell)
    m_state.rootCell->SetInsertionPoint(m_state.rootCellInsertionPoint);
  if (m_state.rootTable)
    m_state.rootTable->SetInsertionPoint(m_state.rootTableInsertionPoint);
  m_lastWidgetRecord = m_state.lastWidgetRecord;
}

}  // namespace Vexlo::AppEngine

// The element handler's life cycle: construction, reset, the text style
// stacks, the open and post-open commands, and the build after the parse.

#include "Vexlo/AppEngine/SkinUIElementsHandler.h"

#include "Vexlo/AppEngine/CustomWidgetParser.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinUICollectionItems.h"
#include "Vexlo/AppEngine/SkinUICustomActions.h"
#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/Graphics/Font.h"
#include "Vexlo/Layout/GroupLayoutCell.h"

namespace Vexlo::AppEngine {

CSkinUIElementsHandler::CHandlerState::CHandlerState() : font(Graphics::GetFontManager(), Graphics::GetDefaultFont()) {
  font.SetWeight(Graphics::IFontDescription::kNormalWeight);
  font.SetUnderline(false);
}

// Delegates to the default constructor first, so the font is already bound to the font manager
// when the assignment copies the other font's description into it.
CSkinUIElementsHandler::CHandlerState::CHandlerState(const CHandlerState& other) : CHandlerState() { *this = other; }

CSkinUIElementsHandler::CHandlerState& CSkinUIElementsHandler::CHandlerState::operator=(const CHandlerState& other) {
  if (this == &other)
    return *this;
  rootCell = other.rootCell;
  rootCellInsertionPoint = other.rootCellInsertionPoint;
  rootTable = other.rootTable;
  rootTableInsertionPoint = other.rootTableInsertionPoint;
  rootWidgetRecord = other.rootWidgetRecord;
  lastWidgetRecord = other.lastWidgetRecord;
  root3DObject = other.root3DObject;
  rootOpenList = other.rootOpenList;
  // The two states keep separate font objects, so a later change to one font leaves the other
  // alone. The root pointers above are copied as they are and name the same objects in both
  // states.
  font.CopyFrom(other.font);
  textColor = other.textColor;
  lightMode = other.lightMode;
  return *this;
}

// The model factory is given the skinUI parameter and not m_skinUI: members are initialised in
// declaration order, and m_skinUI is declared after m_modelFactory, so the reference would not be
// bound yet.
CSkinUIElementsHandler::CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser& parser, ISkinUI& skinUI,
                                               Graphics::CGraphicResourcesManager& resources, ISkinUI* ownerSkinUI)
    : m_parser(parser),
      m_log(log),
      m_resources(resources),
      m_modelFactory(log, &parser, &skinUI.GetSkinModel(), nullptr),
      m_skinUI(skinUI),
      m_ownerSkinUI(ownerSkinUI),
      m_table(&CSkinUIElementTable::GetBuiltIn()) {
  if (m_ownerSkinUI)
    m_modelFactory.SetTargetModel(&m_ownerSkinUI->GetSkinModel());
  Reset();
  // Comes after Reset, which clears the model factory. Reset does not register these actions
  // again.
  RegisterBuiltInCustomActions(m_modelFactory);
}

CSkinUIElementsHandler::~CSkinUIElementsHandler() {
  // Drops the queued commands while every member still exists. Left to member destruction, which
  // runs in reverse declaration order, the open commands would outlive the model factory.
  Reset();
  m_tooltipBaseFont.reset();
  m_customWidgetParsers.clear();
}

void CSkinUIElementsHandler::Log(int32_t type, const char* text) const {
  if (m_log)
    m_log->AddMessage(type, text, 0);
}

void CSkinUIElementsHandler::AddCustomWidgetParser(CCustomWidgetParser* parser) {
  if (parser)
    m_customWidgetParsers.emplace_back(parser);
}

void CSkinUIElementsHandler::ClearOpenCommands() { m_openCommands.clear(); }

void CSkinUIElementsHandler::ClearPostOpenCommands() { m_postOpenCommands.clear(); }

// Pending commands are destroyed without being run, and the stacks of raw pointers only forget
// their entries. m_state, the last widget record, the dry-build and layout flags and the custom
// widget parsers keep their values, so the GetCurrent methods fall back to the same roots
// afterwards.
void CSkinUIElementsHandler::Reset() {
  ClearOpenCommands();
  m_parentCells.clear();
  m_tables.clear();
  m_3DObjects.clear();
  m_3DElementMarks.clear();
  m_widgetRecords.clear();
  m_textColors.clear();
  m_fonts.clear();
  m_menuItems.clear();
  m_openLists.clear();
  m_currentPopupMenu = nullptr;
  ClearPostOpenCommands();
  m_itemFactories.clear();
  m_topLevelCells.clear();
  m_nestingReported = false;
  m_modelFactory.Clear();
}

void CSkinUIElementsHandler::AddOpenCommand(const void* key, Core::ICommand* command) {
  if (command)
    m_openCommands.push_back({key, std::unique_ptr<Core::ICommand>(command)});
}

// Removes the first entry with the key and destroys its command; an unknown key changes nothing.
// AddOpenCommand does not check for duplicates, so a second entry under the same key stays queued.
// Entries that BuildWidgets has already moved to its own list are not found here.
void CSkinUIElementsHandler::RemoveOpenCommand(const void* key) {
  for (auto it = m_openCommands.begin(); it != m_openCommands.end(); ++it)
    if (it->key == key) {
      m_openCommands.erase(it);
      return;
    }
}

void CSkinUIElementsHandler::AddPostOpenCommand(PostOpenCommand* command) {
  if (command)
    m_postOpenCommands.emplace_back(command);
}

std::unique_ptr<Graphics::CSharedFont> CSkinUIElementsHandler::MakeFont(
    const Graphics::IFontDescription& description) {
  return std::make_unique<Graphics::CSharedFont>(Graphics::GetFontManager(), description);
}

// Each pushed font is a separate heap object, so the reference survives further pushes and ends
// when its own level is popped.
Graphics::CSharedFont& CSkinUIElementsHandler::GetCurrentFont() {
  return m_fonts.empty() ? m_state.font : *m_fonts.back();
}

uint32_t CSkinUIElementsHandler::GetCurrentTextColor() const {
  return m_textColors.empty() ? m_state.textColor : m_textColors.back();
}

// Works on a copy, so the enclosing element's font stays unchanged. fromDefault replaces only the
// font: without a "text_color" the colour is still inherited. The mask drops the top byte, so
// 0xFF102030 is stored as 0x102030.
void CSkinUIElementsHandler::PushTextStyle(const Attributes& attributes, bool fromDefault) {
  std::unique_ptr<Graphics::CSharedFont> font = MakeFont(GetCurrentFont());
  if (fromDefault)
    font->CopyFrom(Graphics::GetDefaultFont());
  ReadFontAttributes(*font, attributes);
  const uint32_t color = SkinUIReaders::ReadColor(attributes, "text_color", GetCurrentTextColor()) & 0xFFFFFFu;
  m_fonts.push_back(std::move(font));
  m_textColors.push_back(color);
}

void CSkinUIElementsHandler::PopFontAndColor() {
  if (!m_fonts.empty())
    m_fonts.pop_back();
  if (!m_textColors.empty())
    m_textColors.pop_back();
}

void CSkinUIElementsHandler::PopTextStyle() {
  PopFontAndColor();
  if (!m_parentCells.empty())
    m_parentCells.pop_back();
}

// A null entry on top is returned as it is, hiding the outer cells and the root cell.
Layout::IGroupLayoutCell* CSkinUIElementsHandler::GetCurrentParentCell() const {
  return m_parentCells.empty() ? m_state.rootCell : m_parentCells.back();
}

void CSkinUIElementsHandler::PopTable() {
  if (!m_tables.empty())
    m_tables.pop_back();
}

Layout::CTableLayoutCell* CSkinUIElementsHandler::GetCurrentTable() const {
  return m_tables.empty() ? m_state.rootTable : m_tables.back();
}

const CWidgetRecord& CSkinUIElementsHandler::GetCurrentWidgetRecord() const {
  return m_widgetRecords.empty() ? m_state.rootWidgetRecord : m_widgetRecords.back();
}

void CSkinUIElementsHandler::PopWidgetRecord() {
  if (m_widgetRecords.empty()) {
    m_lastWidgetRecord = m_state.lastWidgetRecord;
    return;
  }
  m_lastWidgetRecord = m_widgetRecords.back();
  m_widgetRecords.pop_back();
}

// Relies on the element's start having pushed one record, one text style and one parent cell
// entry, even a null one; otherwise the pops would take entries of the enclosing element.
bool CSkinUIElementsHandler::EndWidgetElement() {
  PopWidgetRecord();
  PopTextStyle();
  return true;
}

bool CSkinUIElementsHandler::EndGroupElement() {
  PopTextStyle();
  return true;
}

void CSkinUIElementsHandler::PopOpenList() {
  if (!m_openLists.empty())
    m_openLists.pop_back();
}

// Unlike the parent cell, a null list on top does not count: the search goes on to the state's
// root list, without looking at lower stack entries.
ISkinWidgetOpenList& CSkinUIElementsHandler::GetCurrentOpenList() {
  if (!m_openLists.empty() && m_openLists.back())
    return *m_openLists.back();
  if (m_state.rootOpenList)
    return *m_state.rootOpenList;
  return *this;
}

void CSkinUIElementsHandler::Pop3DObject() {
  if (!m_3DObjects.empty())
    m_3DObjects.pop_back();
}

bool CSkinUIElementsHandler::Pop3DElementMark() {
  if (m_3DElementMarks.empty())
    return false;
  const bool pushed = m_3DElementMarks.back();
  m_3DElementMarks.pop_back();
  return pushed;
}

GUI::OpenGL::C3DObjectBase* CSkinUIElementsHandler::GetCurrent3DObject() const {
  return m_3DObjects.empty() ? m_state.root3DObject : m_3DObjects.back();
}

void CSkinUIElementsHandler::PopMenuItem() {
  if (!m_menuItems.empty())
    m_menuItems.pop_back();
}

bool CSkinUIElementsHandler::ReadRefreshTimeAttribute(const Attributes& attributes, bool fragment) {
  // Kept for BuildWidgets, which skips the layout switch and the execution of open commands for a
  // fragment.
  m_dryBuild = fragment;
  const bool result = m_modelFactory.BeginModel(attributes, fragment);
  // Applied after the model has begun, even if that failed, so the owner's priority is the one set
  // last.
  if (m_ownerSkinUI)
    m_skinUI.SetRefreshPriority(m_ownerSkinUI->GetRefreshPriority());
  return result;
}

// A failed step does not stop the later ones. The result combines the model build with the
// post-open commands; open commands do not affect it.
bool CSkinUIElementsHandler::BuildWidgets() {
  bool result = m_modelFactory.Build();

  if (!m_dryBuild) {
    if (m_state.rootCell)
      m_state.rootCell->SetLayoutEnabled(m_layoutOnBuild);
    for (Layout::ILayoutCell* cell : m_topLevelCells) cell->SetLayoutEnabled(m_layoutOnBuild);
  }
  m_topLevelCells.clear();

  LogInformation("Building widgets...");
  // A command may queue more (a window opening its content): take them in
  // turns until none is left.
  std::vector<COpenEntry> commands;
  // Commands that queue others while running then add to the emptied member, not to the vector
  // being walked.
  commands.swap(m_openCommands);
  // Uses an index because appending may reallocate the vector. With A and B queued and A adding C,
  // C waits until B has run, is appended at i = 1 and runs at i = 2.
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (!m_dryBuild)
      commands[i].command->Execute();
    commands[i].command.reset();
    if (i + 1 == commands.size() && !m_openCommands.empty()) {
      for (COpenEntry& entry : m_openCommands) commands.push_back(std::move(entry));
      m_openCommands.clear();
    }
  }

  LogInformation("Executing Post Open Commands");
  std::vector<std::unique_ptr<PostOpenCommand>> postOpen;
  postOpen.swap(m_postOpenCommands);
  // Execute stands on the left of &&, so an earlier failure cannot keep a later command from
  // running. These commands also run in a dry build.
  for (std::unique_ptr<PostOpenCommand>& command : postOpen) result = command->Execute() && result;
  postOpen.clear();

  // This handler's list is gone after the load: items built later run
  // their own.
  for (CSkinUICollectionItemFactory* factory : m_itemFactories)
    if (factory->GetElementsHandler() && factory->GetElementsHandler()->IsOpen())
      factory->SetElementsHandler(nullptr);
  m_itemFactories.clear();
  return result;
}

}  // namespace Vexlo::AppEngine

// The element table's rows and their registration on the parser.

#include "Vexlo/AppEngine/SkinUIElementTable.h"

#include "Vexlo/AppEngine/CustomWidgetParser.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;

// The order must match ESkinUIElement, because the constructor copies entry i into row i while
// SetElement and SetPreParse index rows by enumerator. For example "TABLE" is entry 5 and kTable
// is 5; a name inserted before it without its enumerator would give every later row its
// neighbour's functions. One string too many does not compile, but one too few does and leaves a
// null name in the last row.
constexpr const char* kNames[CSkinUIElementTable::kRowCount] = {
    "LOAD_FONT",
    "COLUMN",
    "ROW",
    "CELL",
    "LAYER_STACK",
    "TABLE",
    "TABLE_ROW",
    "IMAGE_GROUP_BOX",
    "WINDOW",
    "WIDGET",
    "ORMEL_WINDOW",
    "ORMEL_WIDGET",
    "TEXT",
    "TEXT_FIELD",
    "TEXT_EDIT_BOX",
    "IMAGE",
    "IMAGE_PARAM_BUTTON",
    "IMAGE_PARAM_TOGGLE_SWITCH",
    "INVISIBLE_PARAM_TOGGLE_SWITCH",
    "IMAGE_PARAM_SLIDER",
    "IMAGE_PARAM_METER",
    "IMAGE_PARAM_LINEAR_METER",
    "IMAGE_PARAM_KNOB",
    "IMAGE_PARAM_MENU_BUTTON",
    "INVISIBLE_PARAM_MENU_BUTTON",
    "XYZ_PARAM_SCRATCH_PAD",
    "XYZ_IMAGE_PARAM_JOYSTICK",
    "XY_PARAM_PAD",
    "XY_ZOOM_SELECT_PAD",
    "PARAM_TEXT",
    "PARAM_TEXT_EDIT_BOX",
    "INVISIBLE_PARAM_BUTTON",
    "PARAM_TEXT_CONTROL",
    "PARAM_TOOLTIP",
    "TOOLTIP",
    "RULER",
    "COLOR_SCALE",
    "GRID",
    "CURVE_GRAPH",
    "XY_CURVES_GRAPH",
    "CURVE_GRID",
    "CURVE_XSCALE",
    "CURVE_YSCALE",
    "CURVE_OVER_TIME_COLOR_MAP",
    "SURFACE_COLORMAP_2DPLOT",
    "IMAGE_ACTION_BUTTON",
    "INVISIBLE_ACTION_BUTTON",
    "POPUP_MENU",
    "MENU_ITEM",
    "MENU_SEPARATOR",
    "FILE_SELECT_MENU",
    "VIEW_3D",
    "XY_CURVES_3D",
    "COLOR_SURFACE_3D",
    "GRID_3D",
    "GL_OBJECT_3D",
    "COLLECTION",
    "FOREACH",
    "SYSTEM_PARAM_CHECKBOX",
    "SYSTEM_PARAM_DROPDOWN_LIST",
    "SYSTEM_ACTION_BUTTON",
};

// Adapts a plain table function to the parser's command interface by supplying the handler, which
// the parser does not pass. It serves the start functions of the main pass and the pre-parse
// functions of the first pass. The handler is held by reference, so it must outlive the command.
class CStartCommand : public CStartElementCommand {
 public:
  CStartCommand(CSkinUIElementsHandler& handler, CSkinUIElementTable::StartFunction function)
      : m_handler(handler), m_function(function) {}
  bool Execute(const Attributes& attributes) override { return m_function(m_handler, attributes); }

 private:
  CSkinUIElementsHandler& m_handler;
  CSkinUIElementTable::StartFunction m_function;
};

// End functions receive no attributes, so whatever an end needs from its start tag has to be kept
// in the handler.
class CEndCommand : public CEndElementCommand {
 public:
  CEndCommand(CSkinUIElementsHandler& handler, CSkinUIElementTable::EndFunction function)
      : m_handler(handler), m_function(function) {}
  bool Execute() override { return m_function(m_handler); }

 private:
  CSkinUIElementsHandler& m_handler;
  CSkinUIElementTable::EndFunction m_function;
};

// All custom widget elements share one function; the stored parser tells it which widget factory
// to use. The reference is to the object a unique_ptr in m_customWidgetParsers owns, so that entry
// must stay as long as the command can run.
class CCustomStartCommand : public CStartElementCommand {
 public:
  CCustomStartCommand(CSkinUIElementsHandler& handler, CCustomWidgetParser& parser,
                      CSkinUIElementTable::CustomStartFunction function)
      : m_handler(handler), m_parser(parser), m_function(function) {}
  bool Execute(const Attributes& attributes) override { return m_function(m_handler, m_parser, attributes); }

 private:
  CSkinUIElementsHandler& m_handler;
  CCustomWidgetParser& m_parser;
  CSkinUIElementTable::CustomStartFunction m_function;
};

// Inside a skin the model is built once, when SKIN ends: a MODEL section
// there only groups model elements.
class CAnswerTrue : public CEndElementCommand, public CStartElementCommand {
 public:
  // The two overloads implement the two bases, so the same class can be registered for a start or
  // an end tag.
  bool Execute() override { return true; }
  bool Execute(const Attributes&) override { return true; }
};

}  // namespace

// The function pointers stay null until a family fills them, and a null start keeps the row out of
// the main pass.
CSkinUIElementTable::CSkinUIElementTable() {
  for (int i = 0; i < kRowCount; ++i) m_rows[i].name = kNames[i];
}

// The table is built on the first call and shared, constant, by all later ones; C++ makes this
// initialization thread-safe. The lambda lets the families fill a mutable table before it becomes
// constant.
const CSkinUIElementTable& CSkinUIElementTable::GetBuiltIn() {
  static const CSkinUIElementTable table = [] {
    CSkinUIElementTable made;
    RegisterSkinUIPreParseRequests(made);
    RegisterSkinUILayoutElements(made);
    RegisterSkinUIKnobElement(made);
    RegisterSkinUIGraphElements(made);
    RegisterSkinUIMenuElements(made);
    RegisterSkinUISliderMeterElements(made);
    RegisterSkinUIParamButtonElements(made);
    RegisterSkinUIWindowElements(made);
    RegisterSkinUISubSkinElements(made);
    RegisterSkinUICustomWidgetElements(made);
    RegisterSkinUITableAndImageElements(made);
    RegisterSkinUIParamMenuAndTextElements(made);
    RegisterSkinUITextElements(made);
    RegisterSkinUIPadElements(made);
    RegisterSkinUIActionAndSystemElements(made);
    RegisterSkinUI3DElements(made);
    return made;
  }();
  return table;
}

// Replaces both functions of the row but leaves preParse alone, which is why the pre-parse
// requests can be registered before the families. A null end means that no end handler is
// registered.
void CSkinUIElementTable::SetElement(ESkinUIElement element, StartFunction start, EndFunction end) {
  CRow& row = m_rows[static_cast<int>(element)];
  row.start = start;
  row.end = end;
}

void CSkinUIElementTable::SetPreParse(ESkinUIElement element, StartFunction preParse) {
  m_rows[static_cast<int>(element)].preParse = preParse;
}

// One pair serves all custom widget elements, so a second call replaces the first for all of them.
void CSkinUIElementTable::SetCustomWidget(CustomStartFunction start, CustomStartFunction preParse) {
  m_customStart = start;
  m_customPreParse = preParse;
}

// Static, so that its address fits EndFunction and can be stored in a row.
bool CSkinUIElementTable::EndWidgetElement(CSkinUIElementsHandler& handler) { return handler.EndWidgetElement(); }

bool CSkinUIElementTable::EndGroupElement(CSkinUIElementsHandler& handler) { return handler.EndGroupElement(); }

void CSkinUIElementsHandler::RegisterElementHandlers() {
  // A later registration under the same name replaces an earlier one, so the model factory goes
  // first and the MODEL handlers below take precedence over any it has set.
  m_modelFactory.RegisterParseHandlers();
  m_parser.AddStartElementHandler("MODEL", new CAnswerTrue());
  m_parser.AddEndElementHandler("MODEL", new CAnswerTrue());
  for (int i = 0; i < CSkinUIElementTable::kRowCount; ++i) {
    const CSkinUIElementTable::CRow& row = m_table->GetRow(i);
    // This also skips the row's end function, so an end handler is never registered without its
    // start.
    if (!row.start)
      continue;
    m_parser.AddStartElementHandler(row.name, new CStartCommand(*this, row.start));
    if (row.end)
      m_parser.AddEndElementHandler(row.name, new CEndCommand(*this, row.end));
  }
  if (CSkinUIElementTable::CustomStartFunction start = m_table->GetCustomWidgetStart())
    for (const std::unique_ptr<CCustomWidgetParser>& parser : m_customWidgetParsers) {
      m_parser.AddStartElementHandler(parser->GetName(), new CCustomStartCommand(*this, *parser, start));
      // The end is the same as for built-in widgets, so the start function must leave one cell and
      // one widget record to pop even when it creates no widget.
      m_parser.AddEndElementHandler(parser->GetName(),
                                    new CEndCommand(*this, &CSkinUIElementTable::EndWidgetElement));
    }
}

// Every name of the vocabulary has a handler in the first pass, one that
// requests nothing when the element names no object: only the main pass
// reports elements it skips, and a long skin does not fill the log with a
// message per element. The model factory's own first-pass handlers
// (COLLECTION, FOREACH) replace the silent ones.
void CSkinUIElementsHandler::RegisterPreParseHandlers() {
  for (int i = 0; i < CSkinUIElementTable::kRowCount; ++i)
    m_parser.AddStartElementHandler(m_table->GetRow(i).name, new CAnswerTrue());
  m_modelFactory.RegisterPreParseHandlers();
  // Runs last of the three steps so that a row's own request function replaces both the silent
  // handler and the model factory's. A row without one keeps whatever the earlier steps left.
  for (int i = 0; i < CSkinUIElementTable::kRowCount; ++i) {
    const CSkinUIElementTable::CRow& row = m_table->GetRow(i);
    if (row.preParse)
      m_parser.AddStartElementHandler(row.name, new CStartCommand(*this, row.preParse));
  }
  const CSkinUIElementTable::CustomStartFunction preParse = m_table->GetCustomWidgetPreParse();
  // These names come from the parsers and not from the table, so the silent loop above does not
  // cover them and each needs its own fallback.
  for (const std::unique_ptr<CCustomWidgetParser>& parser : m_customWidgetParsers)
    if (preParse)
      m_parser.AddStartElementHandler(parser->GetName(), new CCustomStartCommand(*this, *parser, preParse));
    else
      m_parser.AddStartElementHandler(parser->GetName(), new CAnswerTrue());
}

}  // namespace Vexlo::AppEngine

/*
 * Shows a string through a text drawer in system colours, and in the editable widget lets the
 * mouse change it. Clicks reach a nested mouse target, which owns at most one dialog and passes
 * its events on to the base widget's target. Both the dialog and the right-button reset work
 * through the widget's string control.
 */
#include "Vexlo/DataModel/GUIWidgets/StringViewers.h"

#include <cstring>

#include "Vexlo/DataModel/GUIWidgets/FineEditDialogs.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/WidgetLayoutCell.h"

namespace Vexlo::DataModel::GUIWidgets {

namespace {

// Splits a packed colour by bytes, the casts dropping higher bits: 0x102030 gives 16, 32, 48.
Graphics::CColor StringTextSystemColor(int index) {
  const int rgb = GUI::GetSystemColor(index);
  return Graphics::CColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
}

// The platform's text colour on its control background.
void SetSystemColors(Graphics::CTextDrawer& drawer, bool transparent) {
  constexpr int kSystemTextColor = 0;
  constexpr int kSystemControlBackground = 3;
  drawer.SetTransparent(transparent);
  drawer.SetBackgroundColor(StringTextSystemColor(kSystemControlBackground));
  drawer.SetTextColor(StringTextSystemColor(kSystemTextColor));
}

}  // namespace

CGUIStringViewer::CGUIStringViewer(const Controls::IConstCaptureString& string, bool transparent)
    : m_viewer(string), m_drawer(m_viewer) {
  SetSystemColors(m_drawer, transparent);
  ConnectGraphics();
}

CGUIStringViewer::~CGUIStringViewer() { DisconnectGraphics(); }

// The base class's mouse target is named explicitly, since the override returns m_mouseEvents
// itself and the chain would loop.
CGUIStringEditableViewer::CGUIStringEditableViewer(Controls::ICaptureString& string, bool transparent)
    : m_control(string), m_drawer(m_control), m_mouseEvents(*this, CLightWidget::GetMouseTarget()) {
  SetSystemColors(m_drawer, transparent);
  SetMouseInputEnabled(true);
  ConnectGraphics();
}

CGUIStringEditableViewer::~CGUIStringEditableViewer() {
  DisconnectGraphics();
  // The dialog edits through the control: it goes first.
  m_mouseEvents.m_dialog.reset();
}

CGUIStringEditableViewer::CMouseEvents::CMouseEvents(CGUIStringEditableViewer& widget, GUI::IMouseTarget* next)
    : CMouseTarget(next), m_widget(widget) {}

// Defined here, where the dialog type is complete, as unique_ptr needs it to delete the dialog.
CGUIStringEditableViewer::CMouseEvents::~CMouseEvents() = default;

void CGUIStringEditableViewer::CMouseEvents::OnLeftClick(const GUI::IMouseEvent& e) {
  // One dialog at a time: a new click replaces the one still open, whose
  // end closes its gesture before the new one begins.
  m_dialog.reset();
  auto dialog = std::make_unique<CGUISysStringFineEditDialog>(m_widget.m_control);
  Core::C2DPoint at = e.GetPosition();
  GUI::LightWidgetToScreen(m_widget, at);
  // A dialog that fails to open is destroyed on return, and GetDialog stays null.
  if (OpenFineEditDialog(*dialog, m_widget, at))
    m_dialog = std::move(dialog);
  CMouseTarget::OnLeftClick(e);
}

void CGUIStringEditableViewer::CMouseEvents::OnRightButtonDown(const GUI::IMouseEvent& e) {
  Controls::CStringControl& control = m_widget.m_control;
  control.BeginCapture();
  const char* defaultValue = control.GetInfo().GetDefaultValue();
  const char* current = control.GetValue();
  if (defaultValue == nullptr)
    defaultValue = "";
  // An equal value is not written, though the capture still begins and ends; a null one counts as
  // different, which also keeps strcmp from reading null.
  if (current == nullptr || std::strcmp(current, defaultValue) != 0)
    control.SetValue(defaultValue);
  control.EndCapture();
  CMouseTarget::OnRightButtonDown(e);
}

}  // namespace Vexlo::DataModel::GUIWidgets

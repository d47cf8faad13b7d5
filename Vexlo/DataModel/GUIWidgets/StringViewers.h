#pragma once
// A string object's value as text: a label that only shows it, and a field
// that shows it and edits it in a small dialog opened by a left click (a
// right press puts the string back to its default). Neither edits text in
// place.

#include <memory>

#include "Vexlo/DataModel/Controls/StringViewer.h"
#include "Vexlo/GUI/InputTargets.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/TextDrawer.h"

namespace Vexlo::DataModel::GUIWidgets {

class CGUISysStringFineEditDialog;

class CGUIStringViewer : public GUI::CLightWidget {
 public:
  // The string is not owned; the skin rebinds the viewer later.
  CGUIStringViewer(const Controls::IConstCaptureString& string, bool transparent);
  ~CGUIStringViewer() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_drawer; }
  Controls::CStringViewer& GetViewer() { return m_viewer; }
  Graphics::CTextDrawer& GetDrawer() { return m_drawer; }

 private:
  Controls::CStringViewer m_viewer;
  Graphics::CTextDrawer m_drawer;
};

class CGUIStringEditableViewer : public GUI::CLightWidget {
 public:
  CGUIStringEditableViewer(Controls::ICaptureString& string, bool transparent);
  ~CGUIStringEditableViewer() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_drawer; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_mouseEvents; }
  Controls::CStringControl& GetControl() { return m_control; }
  Graphics::CTextDrawer& GetDrawer() { return m_drawer; }
  // The dialog the last click opened, while it exists; null otherwise.
  CGUISysStringFineEditDialog* GetDialog() const { return m_mouseEvents.m_dialog.get(); }

 private:
  class CMouseEvents : public GUI::CMouseTarget {
   public:
    CMouseEvents(CGUIStringEditableViewer& widget, GUI::IMouseTarget* next);
    ~CMouseEvents() override;
    void OnLeftClick(const GUI::IMouseEvent& e) override;
    // The second click of a double click opens nothing more.
    void OnLeftDoubleClick(const GUI::IMouseEvent& e) override { CMouseTarget::OnLeftDoubleClick(e); }
    void OnRightButtonDown(const GUI::IMouseEvent& e) override;

    CGUIStringEditableViewer& m_widget;
    std::unique_ptr<CGUISysStringFineEditDialog> m_dialog;
  };

  Controls::CStringControl m_control;
  Graphics::CTextDrawer m_drawer;
  CMouseEvents m_mouseEvents;
};

}  // namespace Vexlo::DataModel::GUIWidgets

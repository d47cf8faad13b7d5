#pragma once
// A parameter on the toolkit's own controls: a check box ticked above the
// middle of the range, a drop-down list of the parameter's positions
// labelled with its value texts, and a text field that reads typed values
// back. Every change the user makes is one edit gesture of the parameter.

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Holder.h"
#include "Vexlo/DataModel/Controls/ParamControl.h"
#include "Vexlo/DataModel/Controls/ParamTextViewer.h"
#include "Vexlo/GUI/Button.h"
#include "Vexlo/GUI/DropDownList.h"
#include "Vexlo/GUI/TextEditBox.h"

namespace Vexlo::DataModel::GUIWidgets {

// Ticked while the position is above 0.5; a click sets the position 1 or 0
// (the configuration maps that to the maximum or the minimum). The tick
// follows the position when it changes and when the box is created, not at
// every redraw: the box redraws itself as it toggles, before its handler
// reads the new state.
class CGUISysParamCheckBox : public GUI::Widgets::CCheckBoxBase {
 public:
  // The parameter is not owned; the skin rebinds the control later.
  explicit CGUISysParamCheckBox(Controls::ICaptureParam& param);
  ~CGUISysParamCheckBox() override;

  bool CreateNative(GUI::IWidget& parent) override;
  GUI::IButtonEventsHandler& GetEventsHandler() override { return m_handler; }
  Controls::CParamControl& GetControl() { return m_control; }

  class CGUISysParamCheckBoxEventsHandler : public GUI::IButtonEventsHandler {
   public:
    explicit CGUISysParamCheckBoxEventsHandler(CGUISysParamCheckBox& box) : m_box(box) {}
    void OnClicked() override;

   private:
    CGUISysParamCheckBox& m_box;
  };

 private:
  void FollowPosition();

  Controls::CParamControl m_control;
  Core::TCommand<CGUISysParamCheckBox> m_redrawListener{this, &CGUISysParamCheckBox::FollowPosition};
  CGUISysParamCheckBoxEventsHandler m_handler{*this};
};

// One item per position of the parameter (refined by the positions zoom),
// each the value text of its position; the item of the current position is
// selected. A continuous parameter has no positions and leaves the list as
// it is; a single position gives one item, at position 0.
class CGUISysParamDropDownList : public GUI::Widgets::CDropDownListWidgetBase {
 public:
  // With fill off the owner adds its own item texts; a choice still sets
  // the position index / (count - 1).
  CGUISysParamDropDownList(Controls::ICaptureParam& param, bool fillFromParam);
  ~CGUISysParamDropDownList() override;

  bool CreateNative(GUI::IWidget& parent) override;
  // Selects the item of the position first.
  void RequestRedraw() override;
  IDropDownListEventsHandler& GetEventsHandler() override { return m_handler; }
  Controls::CParamControl& GetControl() { return m_control; }
  Controls::CParamTextViewer& GetTextViewer() { return m_textViewer; }
  void Rebuild();

  class CGUISysParamDropDownListEventsHandler : public IDropDownListEventsHandler {
   public:
    explicit CGUISysParamDropDownListEventsHandler(CGUISysParamDropDownList& list) : m_list(list) {}
    void OnSelectionBegin() override;
    void OnSelectionChanged(int index) override;
    void OnSelectionEnd() override;
    // Off while the list refills, so that no selection reaches the
    // parameter.
    bool Enable(bool enabled) {
      const bool was = m_enabled;
      m_enabled = enabled;
      return was;
    }

   private:
    bool m_enabled = true;
    CGUISysParamDropDownList& m_list;
  };

 private:
  Controls::CParamControl m_control;
  Controls::CParamTextViewer m_textViewer;
  bool m_fill;
  Core::TCommand<CGUISysParamDropDownList> m_rebuildListener{this, &CGUISysParamDropDownList::Rebuild};
  Core::TCommand<CGUISysParamDropDownList> m_redrawListener{this, &CGUISysParamDropDownList::RequestRedraw};
  CGUISysParamDropDownListEventsHandler m_handler{*this};
};

// The parameter's value text, written back when the edit ends (Return or
// the focus leaving): a text that reads as a finite number sets the value
// clamped into the range, anything else leaves it and shows its text
// again. Escape discards what was typed.
class CGUISysParamTextEditBox : public Core::TRefHolder<Controls::CParamTextControl>,
                                public GUI::Widgets::CTextEditBoxBase {
 public:
  explicit CGUISysParamTextEditBox(Controls::ICaptureParam& param);
  ~CGUISysParamTextEditBox() override;

  Controls::CParamTextControl& GetTextControl() { return GetHeld(); }

 private:
  void OnEscape() { DiscardEdit(); }
  Core::TCommand<CGUISysParamTextEditBox> m_escapeListener{this, &CGUISysParamTextEditBox::OnEscape};
};

}  // namespace Vexlo::DataModel::GUIWidgets

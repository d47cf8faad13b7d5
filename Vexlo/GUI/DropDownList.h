#pragma once
// A drop-down list: a button showing the selected one of its text items,
// which opens them as a pop-up menu over itself. Every choice, the selected
// item chosen again included, is told to the events handler as an edit
// gesture (begin, change, end); SelectItem tells nobody.

#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/GUI/Button.h"
#include "Vexlo/GUI/Menu.h"

class IDropDownListEventsHandler {
public:
  virtual void OnSelectionBegin() = 0;
  virtual void OnSelectionChanged(int index) = 0;
  virtual void OnSelectionEnd() = 0;
  virtual ~IDropDownListEventsHandler() = default;
};

namespace Vexlo::GUI::Widgets {

class CDropDownListWidgetBase : public CPushControl {
public:
  CDropDownListWidgetBase();
  ~CDropDownListWidgetBase() override;

  bool CreateNative(IWidget& parent) override;
  virtual IDropDownListEventsHandler& GetEventsHandler() = 0;

  // -1 before native creation.
  int AddItem(const char* title);
  int GetItemCount() const;
  void RemoveAllItems();
  void SelectItem(int index);
  int GetSelectedIndex() const;
  int GetItemId(int index) const { return index; }
  // The item's text; empty for an index without an item.
  const char* GetItemTitle(int index) const;
  // The width that shows each item's text whole beside the arrow.
  int GetFittingWidth() const;

protected:
  void RunClick() override;
  void DrawControl(cairo_t* context, const Core::C2DSize& size) override;

private:
  void OnItemChosen(int index);

  Core::TArgCommand<CDropDownListWidgetBase, int> m_choiceCommand;
  CPopupMenu m_menu;
  int m_selected = -1;
};

class CDropDownList : public CDropDownListWidgetBase {
public:
  IDropDownListEventsHandler& GetEventsHandler() override { return m_handler; }
  Core::IEventProvider& GetSelectionChangedEventProvider() { return m_handler.selectionChanged; }

  class CDropDownListEventsHandler : public IDropDownListEventsHandler {
  public:
    void OnSelectionBegin() override {}
    // Listeners read GetSelectedIndex.
    void OnSelectionChanged(int) override { selectionChanged.Notify(); }
    void OnSelectionEnd() override {}
    Core::CEventProvider selectionChanged;
  };

private:
  CDropDownListEventsHandler m_handler;
};

}  // namespace Vexlo::GUI::Widgets

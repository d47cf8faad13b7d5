#pragma once
// A tab view whose pages are widgets: a tab bar drawn here along the top
// edge, and the selected page shown below it, sized to the area under the
// bar. The widget remembers the index last selected, by the program or by
// the user, so that a selection made before the view exists takes effect
// when it is created, and owners read the user's choice back. No event is
// told on a switch.

#include <vector>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/Widget.h"

typedef struct _cairo cairo_t;

namespace Vexlo::GUI {

class CX11View;

namespace Widgets {

class CTabWidget : public CWidget, private CMouseTarget, private CKeyboardTarget {
public:
  CTabWidget();
  ~CTabWidget() override;

  bool CreateNative(IWidget& parent) override;
  // Creates the page under the tab widget when the page is not created
  // yet. Before the tab widget is created, the page waits for its creation
  // (and must live until then).
  void AddTab(IWidget& page, const char* label);
  void SelectTab(int index);
  int GetSelectedTab();
  void RemoveAllTabs();

  // The tabs shown (pages still waiting for creation not counted).
  int GetTabCount() const { return static_cast<int>(m_items.size()); }
  // The tab's place in the bar, in widget coordinates (empty for none).
  Core::C2DRectangle GetTabRect(int index) const;
  // Where pages are shown, in widget coordinates.
  Core::C2DRectangle GetPageRect() const;

  IMouseTarget& GetMouseTarget() override { return *this; }
  IKeyboardTarget& GetKeyboardTarget() override { return *this; }
  void CallDefaultProc(const INativeEvent& event) override;
  void OnFrameChanged() override;
  void OnNativeDestroyed(const INativeEvent& event) override;

  static constexpr int kTabBarHeight = 24;

private:
  struct CItem {
    Core::CCharString label;
    CX11View* view;  // retained
    int width;
  };

  void OnTabSelected(int index) { m_selectedIndex = index; }
  // Shows the item natively and tells the delegate, as a user's choice or
  // the program's selection does.
  void SelectItem(int index);
  void LayoutPages();
  void DropItems();
  void Draw(cairo_t* context);
  int TabAt(const Core::C2DPoint& point) const;

  void OnLeftButtonDown(const IMouseEvent& event) override;
  bool AcceptsKey(const IKeyEvent& event) override;
  void OnKeyDown(const IKeyEvent& event) override;
  void OnFocusGained(const IEvent&) override { RequestRedraw(); }
  void OnFocusLost(const IEvent&) override { RequestRedraw(); }

  int m_selectedIndex = -1;
  Core::TArgCommand<CTabWidget, int> m_selectionCommand;
  // What the tab view tells when an item becomes the selected one.
  Core::TIArgCommand<int>* m_delegate;
  struct CPending {
    IWidget* page;
    Core::CCharString label;
  };

  std::vector<CItem> m_items;
  std::vector<CPending> m_pending;
  int m_nativeSelected = -1;
  CX11View* m_pageArea = nullptr;
};

}  // namespace Widgets
}  // namespace Vexlo::GUI

#pragma once
// Views the toolkit meets without a widget (the host's window, a hosted
// editor's, any view of someone else) are adopted by a widget adapter, so
// that they can be parents, be iterated and report their destruction like
// any widget. Adoption is passive: the view keeps its own behaviour; the
// adapter lives until the view goes (it then deletes itself) or until it is
// detached.

#include "Vexlo/GUI/WidgetBase.h"

namespace Vexlo::GUI {

class IObjectAdapter {
public:
  virtual void Detach() = 0;
  virtual ~IObjectAdapter() = default;
};

class CWidgetAdapter : public CWidgetBase, private virtual IObjectAdapter {
public:
  explicit CWidgetAdapter(NativeView view);
  ~CWidgetAdapter() override;

  void OnNativeDealloc(const CX11NativeEvent& message) override;
  void ReservedWidgetHook2() override {}
  void SetBufferingMode(int) override {}
  // Lets the view go: it keeps no link to the adapter.
  void Detach() override;

private:
  void Adopt(CX11View* view);
};

// The widget of a view without adopting: its own widget or its adapter.
IWidget* FindWidgetOfView(NativeView view);
// The widget of a view, adopting a view that has none; null for null.
IWidget* GetWidgetOfView(NativeView view);
// Detaches and deletes every adapter (the module goes).
void DetachAllAdapters();
int GetAdapterCount();

}  // namespace Vexlo::GUI

/*
 * Gives views that have no widget an adapter and keeps the living adapters in one locked list.
 * GetWidgetOfView returns the widget already linked to a view, or else adopts the view. The
 * adapter goes when its view is deallocated or when DetachAllAdapters deletes it.
 */
#include "Vexlo/GUI/WidgetAdapter.h"

#include <algorithm>
#include <vector>

#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/GUI/X11/X11NativeClass.h"
#include "Vexlo/GUI/X11/X11ViewRegistry.h"
#include "Vexlo/System/CriticalSection.h"

namespace Vexlo::GUI {

namespace {

struct CAdaptersList {
  System::CCriticalSection lock;
  std::vector<CWidgetAdapter*> adapters;
};

CAdaptersList& Adapters() {
  // Allocated once and not freed, so an adapter that goes during static destruction still finds a
  // list.
  static auto* list = new CAdaptersList();
  return *list;
}

void AddAdapter(CWidgetAdapter* adapter) {
  CAdaptersList& list = Adapters();
  Core::CAutoLock lock(list.lock);
  list.adapters.push_back(adapter);
}

void RemoveAdapter(CWidgetAdapter* adapter) {
  CAdaptersList& list = Adapters();
  Core::CAutoLock lock(list.lock);
  list.adapters.erase(std::remove(list.adapters.begin(), list.adapters.end(), adapter), list.adapters.end());
}

}  // namespace

CWidgetAdapter::CWidgetAdapter(NativeView view) {
  Adopt(CX11View::FromHandle(view));
  m_lastSize = GetSize();
  m_lastPosition = GetPosition();
  AddAdapter(this);
}

CWidgetAdapter::~CWidgetAdapter() {
  RemoveAdapter(this);
  // Clears m_view, so the base destructor finds no view and leaves the adopted one in its
  // superview.
  Detach();
}

void CWidgetAdapter::Adopt(CX11View* view) {
  if (view == nullptr || GetViewObject(view) != nullptr)
    return;
  m_view = view;
  // Asked before the adapter is linked: from then on ReceiveMessage answers this selector from
  // m_acceptsFocus.
  CX11NativeEvent canBecomeKey(view, EX11Selector::kCanBecomeKeyView);
  view->GetClass().Perform(canBecomeKey);
  m_acceptsFocus = canBecomeKey.boolResult;
  BindView(view, view->GetClass());
  // Frame changes reach the adapter; a foreign window's input stays its
  // owner's.
  view->SetPostsFrameChangedNotifications(true);
  // Set by hand, as InstallNativeObservers would turn on mouse tracking too; RemoveNativeObservers
  // does nothing to the view without the flag.
  m_observersInstalled = true;
  CX11ViewRegistry::Get().SetAdapter(view, this);
}

void CWidgetAdapter::Detach() {
  RemoveNativeObservers();
  if (CX11View* view = GetX11View())
    CX11ViewRegistry::Get().RemoveAdapter(view);
  ForgetView();
}

void CWidgetAdapter::OnNativeDealloc(const CX11NativeEvent& message) {
  if (CX11View* view = GetX11View())
    CX11ViewRegistry::Get().RemoveAdapter(view);
  CWidgetBase::OnNativeDealloc(message);
  ForgetView();
  RemoveAdapter(this);
  delete this;
}

IWidget* FindWidgetOfView(NativeView view) {
  return dynamic_cast<IWidget*>(GetViewObject(CX11View::FromHandle(view)));
}

IWidget* GetWidgetOfView(NativeView view) {
  CX11View* x11View = CX11View::FromHandle(view);
  if (x11View == nullptr)
    return nullptr;
  if (IWidget* widget = FindWidgetOfView(view))
    return widget;
  return new CWidgetAdapter(view);
}

void DetachAllAdapters() {
  std::vector<CWidgetAdapter*> adapters;
  {
    CAdaptersList& list = Adapters();
    Core::CAutoLock lock(list.lock);
    // Emptied under the lock, deleted after it: the destructor calls RemoveAdapter, which takes
    // the lock itself and would erase from the vector being walked.
    adapters.swap(list.adapters);
  }
  for (CWidgetAdapter* adapter : adapters)
    delete adapter;
}

int GetAdapterCount() {
  CAdaptersList& list = Adapters();
  Core::CAutoLock lock(list.lock);
  return static_cast<int>(list.adapters.size());
}

}  // namespace Vexlo::GUI

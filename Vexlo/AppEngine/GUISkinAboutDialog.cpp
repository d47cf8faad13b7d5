/*
 * Hosts a skin as the content of an about window. OnCreate first fills in the defines and the
 * close action, then loads the skin, and the window follows the skin's size through a listener.
 * SetProductInfo has to come before creation, because the title and defines are taken from it
 * there.
 */
#include "Vexlo/AppEngine/GUISkinAboutDialog.h"

#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/System/AsyncCommand.h"

namespace Vexlo::AppEngine {

CGUISkinAboutDialog::CGUISkinAboutDialog(const char* skinPath)
    : CWidgetEventsTarget(&CWindow::GetEventsTarget()), m_skinPath(skinPath ? skinPath : "") {
  m_skinWidget.GetSizeChangedEvent().AddListener(&m_sizeListener);
}

CGUISkinAboutDialog::~CGUISkinAboutDialog() {
  // Removed first, so that no size change during the teardown calls back into this window.
  m_skinWidget.GetSizeChangedEvent().RemoveListenerAll(&m_sizeListener);
  // The skin goes before the window that shows it.
  m_skinWidget.Destroy();
  Destroy();
}

// A null or empty name is ignored; a null value is stored as empty text.
void CGUISkinAboutDialog::AddDefine(const char* name, const char* value) {
  if (name && *name)
    m_skinWidget.GetFactory().GetElementsHandler().GetModelFactory().GetDefines().SetValue(name, value ? value : "");
}

bool CGUISkinAboutDialog::OnCreate(const GUI::IWindowCreateEvent& event) {
  if (!CWidgetEventsTarget::OnCreate(event))
    return false;
  Core::CCharString title("About ");
  title.AppendText(m_productInfo.GetName() ? m_productInfo.GetName() : "");
  SetTitle(title.GetString());
  GUI::IWidget* content = GetContent();
  if (!content)
    return false;
  AddDefine("SOFTWARE_NAME", m_productInfo.GetName());
  AddDefine("SOFTWARE_VERSION", m_productInfo.GetVersion());
  AddDefine("SOFTWARE_COPYRIGHT", m_productInfo.GetCopyright());
  AddDefine("SOFTWARE_COMMENT", m_productInfo.GetDescription());
  // Run from a click in the skin: the window closes once that click has
  // been handled.
  auto* close = new DataModel::Objects::CAction(
      new System::TAsyncCommand<CGUISkinAboutDialog>(&GetThreadInvoker(), this, &CGUISkinAboutDialog::CloseFromSkin),
      true);
  close->GetInfo().SetName("CloseWindow");
  // Added before the skin loads, so that the skin can already find "CloseWindow" while it is being
  // built.
  m_skinWidget.GetSkinUI().GetSkinModel().AddObject("CloseWindow", static_cast<DataModel::Objects::IConstAction*>(close),
                                                    nullptr, 1);
  return m_skinWidget.SetSkinFilePath(*content, m_skinPath.GetString(), true) && m_skinWidget.IsLoaded();
}

void CGUISkinAboutDialog::OnSkinSizeChanged() { SetSize(m_skinWidget.GetSize()); }

void CGUISkinAboutDialog::CloseFromSkin() {
  // The modal run is ended before the window it belongs to is destroyed.
  EndModal();
  Destroy();
}

}  // namespace Vexlo::AppEngine

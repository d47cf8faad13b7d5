#pragma once
// The about box as a skin: a small modal utility window whose content is a
// skin widget. The product's name, version, legal notice and comment reach
// the skin as defines ("SOFTWARE_NAME", "SOFTWARE_VERSION",
// "SOFTWARE_COPYRIGHT", "SOFTWARE_COMMENT"); the skin closes the window
// through the action "CloseWindow"; the window keeps the skin's size.
//
// The caller's order: construct (only when the about skin exists),
// SetProductInfo, AddDefine for each of its own defines, create under its
// widget, centre, show, ShowModal, destroy. A skin that does not load makes
// the creation fail.

#include "Vexlo/AppEngine/GUISkinWidget.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/Objects/ProductInfo.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/GUI/WidgetRoot.h"

namespace Vexlo::AppEngine {

class CGUISkinAboutDialog : public GUI::CWindow, public GUI::CWidgetEventsTarget {
 public:
  explicit CGUISkinAboutDialog(const char* skinPath);
  ~CGUISkinAboutDialog() override;
  CGUISkinAboutDialog(const CGUISkinAboutDialog&) = delete;
  CGUISkinAboutDialog& operator=(const CGUISkinAboutDialog&) = delete;

  void SetProductInfo(const DataModel::Objects::IConstProductInfo& info) { m_productInfo.CopyFrom(info); }
  const DataModel::Objects::CProductInfo& GetProductInfo() const { return m_productInfo; }
  // A define of the about skin's parse.
  void AddDefine(const char* name, const char* value);
  // Runs the window modally until it is closed.
  void ShowModal() { RunModal(); }

  const char* GetSkinPath() const { return m_skinPath.GetString(); }
  CGUISkinWidget& GetSkinWidget() { return m_skinWidget; }

  // A titled, closable utility panel.
  bool CreateInNativeWindow(GUI::NativeWindow parent) override { return CreateClosableUtilityPanel(parent); }
  GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
  // The skin loads when the native window exists; creation succeeds
  // exactly when it loaded.
  bool OnCreate(const GUI::IWindowCreateEvent& event) override;

 private:
  void OnSkinSizeChanged();
  // What "CloseWindow" runs, after the event that ran the action.
  void CloseFromSkin();

  Core::CCharString m_skinPath;
  DataModel::Objects::CProductInfo m_productInfo;
  Core::TCommand<CGUISkinAboutDialog> m_sizeListener{this, &CGUISkinAboutDialog::OnSkinSizeChanged};
  CGUISkinWidget m_skinWidget;
};

}  // namespace Vexlo::AppEngine

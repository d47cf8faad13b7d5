#pragma once
// The file dialog of our own, for desktops without a file chooser: a window
// with a prompt, the path in a text box (the initial folder and file to
// begin with), OK and Cancel. Return clicks OK, Escape cancels; a relative
// path typed is taken inside the initial folder.

#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/Button.h"
#include "Vexlo/GUI/FileDialog.h"
#include "Vexlo/GUI/TextEditBox.h"
#include "Vexlo/GUI/Window.h"

namespace Vexlo::GUI::Dialogs {

bool RunPathDialog(const CFileDialogRequest& request, Core::CCharString& path);

class CPathDialog : public CFrameWindow {
public:
  explicit CPathDialog(const CFileDialogRequest& request);
  ~CPathDialog() override;

  // Shows the dialog modally; true with the path when OK ended it.
  bool Run(Core::CCharString& path);

  Widgets::CTextEditBox& GetPathBox() { return m_pathBox; }
  Widgets::CButton& GetOKButton() { return m_ok; }
  Widgets::CButton& GetCancelButton() { return m_cancel; }
  // The dialog in its modal run, null when none runs; tests drive it.
  static CPathDialog* GetRunning();

private:
  class CPrompt : public CCustomWidget {
  public:
    void Draw(const CX11NativeEvent& message) override;
    Core::CCharString text;
  };

  void OnOK();
  void OnCancel() { EndModal(); }

  Core::CCharString m_folder;
  CPrompt m_content;
  Widgets::CTextEditBox m_pathBox;
  Widgets::CButton m_ok;
  Widgets::CButton m_cancel;
  Core::TCommand<CPathDialog> m_okCommand{this, &CPathDialog::OnOK};
  Core::TCommand<CPathDialog> m_cancelCommand{this, &CPathDialog::OnCancel};
  bool m_confirmed = false;
};

}  // namespace Vexlo::GUI::Dialogs

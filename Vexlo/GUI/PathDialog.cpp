/*
 * Asks for a path in a small modal window and returns what was typed as a normalized path. The
 * constructor fills and places the widgets, and Run creates their views, blocks in the modal loop
 * and reads the text box once the loop has ended. OK sets m_confirmed before ending the loop, so a
 * run that ends without it returns false and an empty path.
 */
#include "Vexlo/GUI/PathDialog.h"

#include <cairo.h>

#include <string>

#include "Vexlo/GUI/X11/X11Utilities.h"
#include "Vexlo/System/FilePath.h"

namespace Vexlo::GUI::Dialogs {

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 110;
constexpr int kMargin = 12;

// The innermost dialog in its modal run; Run saves the previous value and puts it back, so nested
// runs unwind correctly.
CPathDialog* g_running = nullptr;

const char* PromptOf(EFileDialogKind kind) {
  switch (kind) {
    case EFileDialogKind::kSave:
      return "Save as:";
    case EFileDialogKind::kFolder:
      return "Choose a folder:";
    default:
      return "Open the file:";
  }
}

}  // namespace

void CPathDialog::CPrompt::Draw(const CX11NativeEvent& message) {
  cairo_t* context = message.context;
  if (context == nullptr)
    return;
  cairo_save(context);
  SetCairoSourceSystemColor(context, kSystemColorWindowBackground);
  cairo_paint(context);
  SetCairoSourceSystemColor(context, kSystemColorText);
  SelectCairoControlFont(context, 12);
  cairo_move_to(context, kMargin, 24);
  cairo_show_text(context, text.GetString());
  cairo_restore(context);
}

CPathDialog::CPathDialog(const CFileDialogRequest& request) : m_folder(request.folder) {
  SetTitle(request.title != nullptr ? request.title : PromptOf(request.kind));
  SetSize(Core::C2DSize(kWidth, kHeight));
  SetCloseOnEscape(true);
  m_content.text = PromptOf(request.kind);
  m_content.SetSize(Core::C2DSize(kWidth, kHeight));
  std::string start = request.folder != nullptr ? request.folder : "";
  const char* file = request.file != nullptr ? request.file : "";
  // The slash joins two non-empty parts only: "/data" and "x.txt" give "/data/x.txt", while
  // "/data" alone stays as it is.
  if (!start.empty() && file[0] != '\0' && start.back() != '/')
    start += '/';
  start += file;
  m_pathBox.GetText().SetValue(start.c_str());
  m_pathBox.SetPosition(Core::C2DPoint(kMargin, 34));
  m_pathBox.SetSize(Core::C2DSize(kWidth - 2 * kMargin, 24));
  m_cancel.SetText("Cancel");
  m_cancel.SetPosition(Core::C2DPoint(kWidth - 2 * (80 + kMargin), 72));
  m_ok.SetText("OK");
  m_ok.SetPosition(Core::C2DPoint(kWidth - 80 - kMargin, 72));
  m_ok.GetClickedEventProvider().AddListener(m_okCommand);
  m_cancel.GetClickedEventProvider().AddListener(m_cancelCommand);
}

CPathDialog::~CPathDialog() {
  // A dialog destroyed while still registered must not leave GetRunning with a dangling pointer.
  if (g_running == this)
    g_running = nullptr;
  m_ok.GetClickedEventProvider().RemoveListenerAll(&m_okCommand);
  m_cancel.GetClickedEventProvider().RemoveListenerAll(&m_cancelCommand);
  m_pathBox.Destroy();
  m_ok.Destroy();
  m_cancel.Destroy();
  Destroy();
}

CPathDialog* CPathDialog::GetRunning() { return g_running; }

void CPathDialog::OnOK() {
  m_confirmed = true;
  EndModal();
}

bool CPathDialog::Run(Core::CCharString& path) {
  path = "";
  // Parents come first: the content goes into the window, the controls into the content. The first
  // failure skips the rest.
  if (!Create() || !m_content.Create(*this) || !m_pathBox.Create(m_content) || !m_cancel.Create(m_content) ||
      !m_ok.Create(m_content))
    return false;
  m_ok.SetDefault(true);
  Center();
  Show(true);
  m_pathBox.SetFocus(true);
  m_pathBox.SelectAll();
  m_confirmed = false;
  CPathDialog* outer = g_running;
  g_running = this;
  RunModal();
  g_running = outer;
  if (!m_confirmed)
    return false;
  System::CFilePath chosen(m_pathBox.GetText().GetValue());
  chosen.Normalize();
  if (chosen.IsEmpty())
    return false;
  // "sub/x.txt" typed with the folder "/data" becomes "/data/sub/x.txt"; without a folder a
  // relative path is returned relative.
  if (!chosen.IsAbsolute() && m_folder.GetLength() > 0)
    chosen.MakeAbsolute(m_folder.GetString());
  path = chosen.GetPath();
  return true;
}

bool RunPathDialog(const CFileDialogRequest& request, Core::CCharString& path) {
  CPathDialog dialog(request);
  return dialog.Run(path);
}

}  // namespace Vexlo::GUI::Dialogs

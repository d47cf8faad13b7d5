/*
 * Turns the log of a load into at most one alert, taking the first case that applies: errors, then
 * warnings if they are asked for, then success. The log is walked by index, so that messages of
 * different types keep their order in the log instead of being grouped. The message boxes are
 * fetched once per report, and without them the text is built but not shown.
 */
#include "Vexlo/AppEngine/SkinLoadReport.h"

#include "Vexlo/AppEngine/SkinMessageBoxes.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/System/FilePath.h"

namespace Vexlo::AppEngine {

namespace {

using Core::IMessageLog;

Core::CCharString SkinNameForReport(const char* path) {
  Core::CCharString name;
  if (path) name.Adopt(System::CFilePath(path).GetLastComponent());
  // Covers a null path as well as one whose last component is empty.
  if (name.GetLength() == 0) name = "the skin";
  return name;
}

// "\n- " and the message, with the prefix of its type when asked for.
void AppendReportLine(Core::CCharString& text, const char* prefix, const char* message) {
  text.AppendText("\n- ");
  text.AppendText(prefix);
  text.AppendText(message);
}

Core::CCharString ReportHeading(const char* kind, const Core::CCharString& name) {
  Core::CCharString text(kind);
  text.AppendString(name);
  text.AppendText(":");
  return text;
}

}  // namespace

void ShowSkinLoadReport(CoreUtilities::CMemMessageLog& log, void* owner, bool showWarnings, bool showInformation,
                        const char* path) {
  const Core::CCharString name = SkinNameForReport(path);
  ISkinMessageBoxes* boxes = GetSkinMessageBoxes();

  // One error is enough for the error alert, and wanted warnings and information join it: one
  // error and two warnings with showWarnings set give three entries below the heading.
  if (log.GetMessagesCount(IMessageLog::kError) > 0) {
    Core::CCharString text = ReportHeading("There were errors while loading ", name);
    for (int i = 0, count = static_cast<int>(log.GetCount()); i < count; ++i) {
      const int32_t type = log.GetMessageType(i);
      if (type == IMessageLog::kError) AppendReportLine(text, "error: ", log.GetMessageText(i));
      else if (type == IMessageLog::kWarning && showWarnings) AppendReportLine(text, "warning: ", log.GetMessageText(i));
      else if (type == IMessageLog::kInformation && showInformation) AppendReportLine(text, "info: ", log.GetMessageText(i));
    }
    if (boxes) boxes->ShowCriticalMessageBox(owner, text.GetString(), "ORMEL Loading Error");
    return;
  }

  // Warnings that were not asked for do not stop the load from being logged as successful.
  if (log.GetMessagesCount(IMessageLog::kWarning) == 0 || !showWarnings) {
    // Logged before the loop below, so that the alert lists it too.
    log.AddMessage(IMessageLog::kInformation, "Skin loading successful", 0);
    if (!showInformation) return;
    Core::CCharString text = ReportHeading("Information logged while loading ", name);
    for (int i = 0, count = static_cast<int>(log.GetCount()); i < count; ++i)
      if (log.GetMessageType(i) == IMessageLog::kInformation) AppendReportLine(text, "", log.GetMessageText(i));
    if (boxes) boxes->ShowInformationMessageBox(owner, text.GetString(), "ORMEL Info");
    return;
  }

  Core::CCharString text = ReportHeading("There were warnings while loading ", name);
  for (int i = 0, count = static_cast<int>(log.GetCount()); i < count; ++i) {
    const int32_t type = log.GetMessageType(i);
    if (type == IMessageLog::kWarning) AppendReportLine(text, "warning: ", log.GetMessageText(i));
    else if (type == IMessageLog::kInformation && showInformation) AppendReportLine(text, "info: ", log.GetMessageText(i));
  }
  if (boxes) boxes->ShowWarningMessageBox(owner, text.GetString(), "ORMEL Warning");
}

}  // namespace Vexlo::AppEngine

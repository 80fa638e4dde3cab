// The report memo over a multi-line EDIT control.
#ifndef DUNRA_GUI_WIN32_WIN32_REPORT_MEMO_H_
#define DUNRA_GUI_WIN32_WIN32_REPORT_MEMO_H_

#include "gui_win32/windows_api.h"

#include "app/report_memo.h"

namespace dunra {

class Win32ReportMemo : public ReportMemo {
 public:
  explicit Win32ReportMemo(HWND edit) : edit_(edit) {}
  // Each line feed that stands alone becomes CR LF, the control's line
  // break. Throws when the control refuses the text.
  void SetTextStr(const std::string& text) override;

 private:
  HWND edit_;
};

// text with every lone '\n' turned into "\r\n".
std::string WithCrLf(const std::string& text);

}  // namespace dunra

#endif  // DUNRA_GUI_WIN32_WIN32_REPORT_MEMO_H_

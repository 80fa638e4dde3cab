// ReportMemo over the window's QPlainTextEdit; each report is announced to
// screen readers too.
#ifndef DUNRA_GUI_QT_QT_REPORT_MEMO_H_
#define DUNRA_GUI_QT_QT_REPORT_MEMO_H_

#include "app/report_memo.h"

class QPlainTextEdit;

namespace dunra {

class StatusAnnouncer;

class QtReportMemo : public ReportMemo {
 public:
  QtReportMemo(QPlainTextEdit& memo, StatusAnnouncer* announcer = nullptr)
      : memo_(memo), announcer_(announcer) {}
  // The text is UTF-8; bytes that are not become replacement characters on
  // screen only.
  void SetTextStr(const std::string& text) override;

 private:
  QPlainTextEdit& memo_;
  StatusAnnouncer* announcer_;
};

}  // namespace dunra

#endif  // DUNRA_GUI_QT_QT_REPORT_MEMO_H_

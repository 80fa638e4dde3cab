/*
 * Writes each report into the memo and, when an announcer is set, announces what the memo now
 * shows.
 */
#include "gui_qt/qt_report_memo.h"

#include <QPlainTextEdit>
#include <QString>

#include "gui_qt/status_announcer.h"

namespace dunra {

void QtReportMemo::SetTextStr(const std::string& text) {
  memo_.setPlainText(QString::fromUtf8(text));
  if (announcer_ != nullptr) announcer_->Announce(memo_.toPlainText());
}

}  // namespace dunra

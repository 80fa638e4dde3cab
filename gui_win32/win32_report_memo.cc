/*
 * Converts the memo's text to wide characters for SetWindowTextW, after WithCrLf gives each line
 * break the CR LF pair the EDIT control needs.
 */
#include "gui_win32/win32_report_memo.h"

#include <stdexcept>

#include "platform/wide_text.h"

namespace dunra {

std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR is added only where none precedes: "a\nb\r\nc" becomes "a\r\nb\r\nc".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

void Win32ReportMemo::SetTextStr(const std::string& text) {
  if (!SetWindowTextW(edit_, Wide(WithCrLf(text)).c_str())) {
    throw std::runtime_error("the report memo refused its text");
  }
}

}  // namespace dunra

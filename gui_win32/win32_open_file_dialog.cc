#include "gui_win32/win32_open_file_dialog.h"

#include "gui_win32/windows_api.h"

#include <algorithm>
#include <vector>

#include "gui_win32/dunra1.h"
#include "platform/wide_text.h"

namespace dunra {
namespace {

// Room for the longest path the file calls take, not only MAX_PATH: a
// longer choice would make the dialog fail instead of running the command.
constexpr size_t kPathRoom = 32768;

}  // namespace

std::optional<std::string> Win32OpenFileDialog::Show(const std::string& title,
                                                     const std::string& file_name) {
  std::vector<wchar_t> path(kPathRoom, L'\0');
  const std::wstring preset = Wide(file_name);
  preset.copy(path.data(), std::min(preset.size(), kPathRoom - 1));
  const std::wstring wide_title = Wide(title);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = Form1 != nullptr ? Form1->Handle() : nullptr;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = DWORD(kPathRoom);
  dialog.lpstrTitle = wide_title.c_str();
  dialog.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER;
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  return Utf8(path.data());
}

}  // namespace dunra

#include "gui_win32/win32_message_box.h"

#include "gui_win32/windows_api.h"

#include "gui_win32/dunra1.h"
#include "platform/wide_text.h"

namespace dunra {

int Win32MessageBox::MessageBox(const std::string& text, const std::string& caption,
                                unsigned flags) {
  HWND owner = Form1 != nullptr ? Form1->Handle() : nullptr;
  // Without a window to own it, the box still holds back the whole program.
  if (owner == nullptr) flags |= MB_TASKMODAL;
  return MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), flags);
}

}  // namespace dunra

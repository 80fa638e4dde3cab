// The disabled edit box that shows the status banner. Its window text
// stays empty and it draws the frames itself, as the edit would draw its
// own text: each frame set as window text is a name and value change the
// system announces to screen readers, several times a second. The hidden
// "Status" label before it names it.
#ifndef DUNRA_GUI_WIN32_WIN32_BANNER_EDIT_H_
#define DUNRA_GUI_WIN32_WIN32_BANNER_EDIT_H_

#include "gui_win32/windows_api.h"

#include <string>
#include <string_view>

namespace dunra {

class Win32BannerEdit {
 public:
  // Takes over the painting of `edit`, an EDIT control, for its lifetime.
  explicit Win32BannerEdit(HWND edit);
  ~Win32BannerEdit();
  Win32BannerEdit(const Win32BannerEdit&) = delete;
  Win32BannerEdit& operator=(const Win32BannerEdit&) = delete;

  // Shows `text`; the same text again costs no repaint.
  void SetText(std::wstring_view text);
  const std::wstring& Text() const { return text_; }

 private:
  static LRESULT CALLBACK Proc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam);
  void Paint(HDC dc) const;

  HWND edit_;
  WNDPROC edit_proc_;
  std::wstring text_;
};

}  // namespace dunra

#endif  // DUNRA_GUI_WIN32_WIN32_BANNER_EDIT_H_

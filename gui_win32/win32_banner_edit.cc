/*
 * Subclasses an edit control. The constructor stores this object in GWLP_USERDATA and swaps in
 * Proc, keeping the edit's own procedure. Proc finds the object through the user data and paints
 * WM_PAINT and WM_PRINTCLIENT itself from text_. It hands every message, including those two after
 * painting, to the edit's procedure for the rest of the work. WM_NCDESTROY and the destructor each
 * put back the original procedure and clear the user data. Whichever of them runs second finds
 * nothing left to undo.
 */
#include "gui_win32/win32_banner_edit.h"

namespace dunra {

namespace {

Win32BannerEdit* BannerOf(HWND edit) {
  return reinterpret_cast<Win32BannerEdit*>(GetWindowLongPtrW(edit, GWLP_USERDATA));
}

}  // namespace

Win32BannerEdit::Win32BannerEdit(HWND edit) : edit_(edit) {
  SetWindowLongPtrW(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  edit_proc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32BannerEdit::Proc)));
}

Win32BannerEdit::~Win32BannerEdit() {
  // The window may already be gone, or WM_NCDESTROY may already have reset its user data, and then
  // restoring the procedure here would be wrong.
  if (!IsWindow(edit_) || BannerOf(edit_) != this) return;
  SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(edit_proc_));
  SetWindowLongPtrW(edit_, GWLP_USERDATA, 0);
}

void Win32BannerEdit::SetText(std::wstring_view text) {
  if (text == text_) return;
  text_ = text;
  // FALSE means no background erase, because Paint fills the whole client area itself.
  InvalidateRect(edit_, nullptr, FALSE);
}

void Win32BannerEdit::Paint(HDC dc) const {
  // The colours a disabled edit box takes: its parent's for static text,
  // and grey text.
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(edit_), WM_CTLCOLORSTATIC,
                                                     reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(edit_)));
  if (brush == nullptr) brush = GetSysColorBrush(COLOR_BTNFACE);
  if (!IsWindowEnabled(edit_)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  RECT client;
  GetClientRect(edit_, &client);
  FillRect(dc, &client, brush);
  // The edit's own formatting rectangle: its margins, and the clip for a
  // frame wider than the box, which shows its start.
  RECT format;
  SendMessageW(edit_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const auto font = reinterpret_cast<HFONT>(SendMessageW(edit_, WM_GETFONT, 0, 0));
  const HGDIOBJ old_font = font != nullptr ? SelectObject(dc, font) : nullptr;
  ExtTextOutW(dc, format.left, format.top, ETO_CLIPPED, &format, text_.data(), UINT(text_.size()),
              nullptr);
  if (old_font != nullptr) SelectObject(dc, old_font);
}

LRESULT CALLBACK Win32BannerEdit::Proc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) {
  Win32BannerEdit* banner = BannerOf(edit);
  // Messages that arrive after the user data is cleared go to DefWindowProcW, since the edit's own
  // procedure can no longer be found here.
  if (banner == nullptr) return DefWindowProcW(edit, message, wparam, lparam);
  // This is copied before the switch because WM_NCDESTROY clears the user data, and the final
  // CallWindowProcW still needs the procedure.
  const WNDPROC edit_proc = banner->edit_proc_;
  switch (message) {
    case WM_PAINT:
      // A non-zero wparam is a device context supplied by the sender, so it is painted directly
      // without BeginPaint.
      if (wparam != 0) {
        banner->Paint(reinterpret_cast<HDC>(wparam));
      } else {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(edit, &paint);
        banner->Paint(dc);
        EndPaint(edit, &paint);
      }
      return 0;
    case WM_PRINTCLIENT:
      banner->Paint(reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(edit_proc));
      SetWindowLongPtrW(edit, GWLP_USERDATA, 0);
      break;
  }
  return CallWindowProcW(edit_proc, edit, message, wparam, lparam);
}

}  // namespace dunra

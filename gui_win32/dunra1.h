// The main window: three command buttons, the report memo, the status
// banner, two icons and the banner's timer, as standard controls. It builds
// them and wires their events to the form's behaviour; the work happens
// there.
#ifndef DUNRA_GUI_WIN32_DUNRA1_H_
#define DUNRA_GUI_WIN32_DUNRA1_H_

#include "gui_win32/windows_api.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/form_behaviour.h"
#include "app/window_layout.h"
#include "gui_win32/win32_accessible_names.h"
#include "gui_win32/win32_banner_edit.h"
#include "gui_win32/win32_report_memo.h"

namespace dunra {

class TForm1 {
 public:
  // Builds the hidden window and its controls, starts the banner's timer,
  // registers the file type, dispatches the one command-line argument if
  // there is exactly one and accepts drops. Throws what the registration
  // throws; the window is then gone again.
  TForm1(HINSTANCE instance, const FormServices& services,
         const std::vector<std::string>& arguments);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND Handle() const { return window_; }
  // The frame the banner shows.
  std::string BannerText() const;
  // The DPI the window is laid out for.
  UINT Dpi() const { return dpi_; }
  // Shows the window centred and runs the message loop until the window
  // is closed; returns the loop's exit code.
  int Run();
  // The message loop's key handling: Return on a focused command button
  // presses it (no button is the window's default, so the dialog keys
  // would send it nowhere), then Tab and the arrows move among the
  // controls. Returns whether the message was used up.
  bool HandleDialogKey(MSG& message);

  // Event handlers.
  void Button1Click();
  void Button3Click();
  void Button2Click();
  void Timer1Timer();
  void Image1MouseMove();
  void Image2MouseMove();
  void Image2MouseDown();
  void WMDropFiles(HDROP drop);

  // Controls, in creation order.
  HWND Image1 = nullptr;
  HWND Image2 = nullptr;
  HWND Button1 = nullptr;
  HWND Memo1 = nullptr;
  HWND Button2 = nullptr;
  HWND Button3 = nullptr;
  HWND Edit1 = nullptr;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK ImageProc(HWND image, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK MemoProc(HWND memo, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void BuildLayout(HINSTANCE instance);
  // Fonts, icons and control places for `dpi`; the window's own size is
  // the caller's.
  void ApplyDpi(UINT dpi);
  void ReleaseDrawingObjects();
  void SetBannerText(std::string_view text);
  // Runs an event handler; what it throws is shown like a failed start.
  template <typename Handler>
  void Guarded(Handler handler);
  void ShowFailure(const std::exception& error);
  void Release();

  HWND window_ = nullptr;
  HINSTANCE instance_ = nullptr;
  UINT dpi_ = kDefaultDpi;
  bool running_ = false;  // inside Run's message loop
  HFONT form_font_ = nullptr;
  HFONT banner_font_ = nullptr;
  HICON creature_ = nullptr;
  HICON big_icon_ = nullptr;
  HICON small_icon_ = nullptr;
  MessageBoxService& message_box_;
  std::unique_ptr<Win32ReportMemo> report_memo_;
  std::unique_ptr<Win32BannerEdit> banner_;
  std::unique_ptr<Win32AccessibleNames> accessible_names_;
  std::unique_ptr<FormBehaviour> behaviour_;
};

// The one main window while it exists; null before and after, and again
// when its constructor failed.
extern TForm1* Form1;

}  // namespace dunra

#endif  // DUNRA_GUI_WIN32_DUNRA1_H_

#include "gui_win32/dunra1.h"

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "app/startup.h"
#include "gui_win32/resource_ids.h"
#include "app/message_box.h"
#include "platform/wide_text.h"

namespace dunra {

TForm1* Form1 = nullptr;

namespace {

constexpr wchar_t kWindowClass[] = L"TForm1";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr UINT_PTR kTimer1 = 1;
// Control numbers clear of IDOK and IDCANCEL, which the dialog keys send.
enum ControlId { kButton1 = 101, kButton2, kButton3, kMemo1, kEdit1, kImage1, kImage2 };

WNDPROC static_proc = nullptr;
WNDPROC edit_proc = nullptr;

bool FaceExists(const wchar_t* face, BYTE charset) {
  LOGFONTW query{};
  query.lfCharSet = charset;
  lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(
      screen, &query,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM seen) -> int {
        *reinterpret_cast<bool*>(seen) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// The first face installed, in the wanted character set where it has it;
// with none of them the system picks by pitch and family.
HFONT FirstInstalledFont(std::initializer_list<const wchar_t*> faces, BYTE charset, int height,
                         int weight, BYTE pitch_and_family) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfPitchAndFamily = pitch_and_family;
  font.lfQuality = DEFAULT_QUALITY;
  for (const wchar_t* face : faces) {
    if (FaceExists(face, charset)) {
      font.lfCharSet = charset;
    } else if (!FaceExists(face, DEFAULT_CHARSET)) {
      continue;
    }
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    break;
  }
  return CreateFontIndirectW(&font);
}

HFONT FormFont(int pixels) {
  return FirstInstalledFont({L"Verdana", L"Tahoma", L"DejaVu Sans", L"Arial"}, ANSI_CHARSET,
                            -pixels, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
}

HFONT BannerFont(int pixels) {
  return FirstInstalledFont(
      {L"ＭＳ ゴシック", L"MS Gothic", L"IPAGothic", L"Noto Sans Mono CJK JP", L"Courier New"},
      SHIFTJIS_CHARSET, -pixels, FW_BOLD, FIXED_PITCH | FF_MODERN);
}

// How each control of the layout is made, and the member that holds it;
// indexed by Control.
struct ControlKind {
  const wchar_t* window_class;
  DWORD ex_style;
  DWORD style;
  ControlId id;
  HWND TForm1::*handle;
};

constexpr DWORD kButtonStyle = WS_TABSTOP | BS_PUSHBUTTON;
constexpr ControlKind kControlKinds[kControlCount] = {
    {L"STATIC", 0, SS_ICON | SS_NOTIFY, kImage1, &TForm1::Image1},
    {L"STATIC", 0, SS_ICON | SS_NOTIFY, kImage2, &TForm1::Image2},
    {L"BUTTON", 0, kButtonStyle, kButton1, &TForm1::Button1},
    {L"EDIT", WS_EX_CLIENTEDGE, WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, kMemo1,
     &TForm1::Memo1},
    {L"BUTTON", 0, kButtonStyle, kButton2, &TForm1::Button2},
    {L"BUTTON", 0, kButtonStyle, kButton3, &TForm1::Button3},
    {L"EDIT", WS_EX_CLIENTEDGE, WS_DISABLED | ES_READONLY | ES_AUTOHSCROLL, kEdit1, &TForm1::Edit1},
};

const wchar_t* AccessibleLabelOf(Control control) {
  switch (control) {
    case Control::kMemo1:
      return L"Report";
    case Control::kEdit1:
      return L"Status";
    default:
      return nullptr;
  }
}

HICON LoadIconAt(HINSTANCE instance, const wchar_t* name, int size) {
  return static_cast<HICON>(LoadImageW(instance, name, IMAGE_ICON, size, size, 0));
}

// The window's frame around a client area of the layout at `dpi`.
SIZE FrameSize(UINT dpi) {
  const WindowLayout layout = ScaledLayout(int(dpi));
  RECT frame{0, 0, layout.client_width, layout.client_height};
  AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, 0, dpi);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC window_proc) {
  WNDCLASSEXW window_class{};
  if (GetClassInfoExW(instance, kWindowClass, &window_class)) return;
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = window_proc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconW(instance, L"MAINICON");
  window_class.hIconSm = static_cast<HICON>(
      LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  if (!RegisterClassExW(&window_class)) {
    throw std::runtime_error("the window class could not be registered");
  }
}

TForm1* FormOf(HWND window) {
  return reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace

TForm1::TForm1(HINSTANCE instance, const FormServices& services,
               const std::vector<std::string>& arguments)
    : message_box_(services.message_box) {
  Form1 = this;
  try {
    // 1. The window and its controls; the banner's clock runs from here on.
    BuildLayout(instance);
    report_memo_ = std::make_unique<Win32ReportMemo>(Memo1);
    behaviour_ = std::make_unique<FormBehaviour>(
        services, *report_memo_, [this](std::string_view text) { SetBannerText(text); });
    SetTimer(window_, kTimer1, kTimerIntervalMs, nullptr);

    // 2. and 3. The file-type registration, whose failure ends start-up
    // here, then the command-line argument.
    behaviour_->Start(arguments);

    // 4. From now on the window takes dropped files.
    DragAcceptFiles(window_, TRUE);
  } catch (...) {
    Release();
    throw;
  }
}

TForm1::~TForm1() { Release(); }

void TForm1::Release() {
  accessible_names_.reset();  // takes the names off while the icons exist
  if (window_ != nullptr) DestroyWindow(window_);
  ReleaseDrawingObjects();
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::ReleaseDrawingObjects() {
  for (HFONT font : {form_font_, banner_font_}) {
    if (font != nullptr) DeleteObject(font);
  }
  for (HICON icon : {creature_, big_icon_, small_icon_}) {
    if (icon != nullptr) DestroyIcon(icon);
  }
  form_font_ = banner_font_ = nullptr;
  creature_ = big_icon_ = small_icon_ = nullptr;
}

void TForm1::BuildLayout(HINSTANCE instance) {
  instance_ = instance;
  RegisterWindowClass(instance, &TForm1::WindowProc);

  // Fixed size, centred on the screen; laid out for the system's DPI until
  // the window knows its monitor's.
  const SIZE frame = FrameSize(GetDpiForSystem());
  window_ = CreateWindowExW(0, kWindowClass, L"Dunra", kWindowStyle,
                            (GetSystemMetrics(SM_CXSCREEN) - frame.cx) / 2,
                            (GetSystemMetrics(SM_CYSCREEN) - frame.cy) / 2, frame.cx, frame.cy,
                            nullptr, nullptr, instance, this);
  if (window_ == nullptr) throw std::runtime_error("the window could not be created");

  // Creation order is tab order; ApplyDpi places them.
  for (const ControlLayout& entry : kWindowLayout.controls) {
    const ControlKind& kind = kControlKinds[IndexOf(entry.control)];
    // The edit boxes have no visible label: a hidden one just before each
    // names it for screen readers, which name an edit box after the
    // static text before it.
    if (const wchar_t* label = AccessibleLabelOf(entry.control)) {
      if (CreateWindowExW(0, L"STATIC", label, WS_CHILD | SS_LEFT, 0, 0, 0, 0, window_, nullptr,
                          instance, nullptr) == nullptr) {
        throw std::runtime_error("a control could not be created");
      }
    }
    const std::wstring caption = entry.caption != nullptr ? Wide(entry.caption) : L"";
    HWND made = CreateWindowExW(kind.ex_style, kind.window_class,
                                entry.caption != nullptr ? caption.c_str() : nullptr,
                                WS_CHILD | WS_VISIBLE | kind.style, 0, 0, 0, 0, window_,
                                reinterpret_cast<HMENU>(INT_PTR{kind.id}), instance, nullptr);
    if (made == nullptr) throw std::runtime_error("a control could not be created");
    this->*kind.handle = made;
  }
  for (HWND image : {Image1, Image2}) {
    static_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(image, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm1::ImageProc)));
  }
  edit_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(Memo1, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm1::MemoProc)));
  banner_ = std::make_unique<Win32BannerEdit>(Edit1);
  // The icons show no text to be named after; a missing name service
  // (Wine's) leaves them unnamed, which costs nothing else.
  accessible_names_ = std::make_unique<Win32AccessibleNames>();
  accessible_names_->Name(Image1, L"Question marks");
  accessible_names_->Name(Image2, L"Do not click");
  SetWindowTextW(Memo1, Wide(WithCrLf(kMemoFirstLines)).c_str());

  const UINT dpi = GetDpiForWindow(window_);
  ApplyDpi(dpi);
  const SIZE fitted = FrameSize(dpi);
  if (fitted.cx != frame.cx || fitted.cy != frame.cy) {
    SetWindowPos(window_, nullptr, 0, 0, fitted.cx, fitted.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TForm1::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  const WindowLayout layout = ScaledLayout(int(dpi));
  // The controls let go of the old fonts and icons before they are freed.
  const HFONT old_fonts[] = {form_font_, banner_font_};
  const HICON old_icons[] = {creature_, big_icon_, small_icon_};
  form_font_ = FormFont(layout.form_font_pixels);
  banner_font_ = BannerFont(layout.banner_font_pixels);
  // The icon resources hold the drawings at several sizes; the system
  // picks the one that fits.
  creature_ = LoadIconAt(instance_, MAKEINTRESOURCEW(IDI_CREATURE), layout.icon_size);
  big_icon_ = LoadIconAt(instance_, L"MAINICON", GetSystemMetricsForDpi(SM_CXICON, dpi));
  small_icon_ = LoadIconAt(instance_, L"MAINICON", GetSystemMetricsForDpi(SM_CXSMICON, dpi));
  if (big_icon_ != nullptr) SendMessageW(window_, WM_SETICON, ICON_BIG, LPARAM(big_icon_));
  if (small_icon_ != nullptr) {
    SendMessageW(window_, WM_SETICON, ICON_SMALL, LPARAM(small_icon_));
  }

  for (const ControlLayout& entry : layout.controls) {
    HWND control = this->*kControlKinds[IndexOf(entry.control)].handle;
    if (entry.font != ControlFont::kNone) {
      const HFONT font = entry.font == ControlFont::kForm ? form_font_ : banner_font_;
      SendMessageW(control, WM_SETFONT, WPARAM(font), TRUE);
    }
    if (control == Image1 || control == Image2) {
      SendMessageW(control, STM_SETICON, WPARAM(creature_), 0);
    }
    // After the icon, which resizes its control.
    const Place& place = entry.place;
    SetWindowPos(control, nullptr, place.left, place.top, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }

  for (HFONT font : old_fonts) {
    if (font != nullptr) DeleteObject(font);
  }
  for (HICON icon : old_icons) {
    if (icon != nullptr) DestroyIcon(icon);
  }
}

int TForm1::Run() {
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  SetFocus(Button1);
  running_ = true;
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (HandleDialogKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  running_ = false;
  return int(message.wParam);
}

bool TForm1::HandleDialogKey(MSG& message) {
  if (window_ == nullptr) return false;
  const bool command_button =
      message.hwnd == Button1 || message.hwnd == Button2 || message.hwnd == Button3;
  if (command_button && message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
    const bool modified =
        GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0;
    // Bit 30: the key was already down, a repeat; one press per press.
    const bool repeat = (message.lParam & (LPARAM{1} << 30)) != 0;
    if (!modified) {
      if (!repeat) SendMessageW(message.hwnd, BM_CLICK, 0, 0);
      return true;
    }
  }
  return IsDialogMessageW(window_, &message) != FALSE;
}

void TForm1::Button1Click() { behaviour_->Button1Click(); }

void TForm1::Button2Click() { behaviour_->Button2Click(); }

void TForm1::Button3Click() { SendMessageW(window_, WM_CLOSE, 0, 0); }

void TForm1::Timer1Timer() { behaviour_->Timer1Timer(); }

void TForm1::Image1MouseMove() { behaviour_->Image1MouseMove(); }

void TForm1::Image2MouseMove() { behaviour_->Image2MouseMove(); }

void TForm1::Image2MouseDown() { behaviour_->Image2MouseDown(); }

void TForm1::WMDropFiles(HDROP drop) {
  std::vector<std::string> paths;
  if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
    // The whole name, however long: no fixed buffer.
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    std::wstring name(length + 1, L'\0');
    name.resize(DragQueryFileW(drop, 0, name.data(), length + 1));
    paths.push_back(Utf8(name));
  }
  DragFinish(drop);
  behaviour_->DropFiles(paths);
}

void TForm1::SetBannerText(std::string_view text) { banner_->SetText(Wide(text)); }

std::string TForm1::BannerText() const { return Utf8(banner_->Text()); }

void TForm1::ShowFailure(const std::exception& error) {
  message_box_.MessageBox(std::string(error.what()) + ".", kApplicationTitle, MB_OK | MB_ICONSTOP);
}

template <typename Handler>
void TForm1::Guarded(Handler handler) {
  // Nothing may unwind through the system's frames.
  try {
    handler();
  } catch (const std::exception& error) {
    ShowFailure(error);
  }
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wparam) != BN_CLICKED || lparam == 0) break;
      switch (LOWORD(wparam)) {
        case kButton1:
          Guarded([this] { Button1Click(); });
          return 0;
        case kButton2:
          Guarded([this] { Button2Click(); });
          return 0;
        case kButton3:
          Button3Click();
          return 0;
      }
      break;
    case WM_TIMER:
      if (wparam == kTimer1) Guarded([this] { Timer1Timer(); });
      return 0;
    case WM_DROPFILES:
      Guarded([this, wparam] { WMDropFiles(reinterpret_cast<HDROP>(wparam)); });
      return 0;
    case WM_DPICHANGED: {
      // Moved to a monitor of another DPI: the system's rectangle keeps
      // the window where the user put it, at the new size.
      const RECT suggested = *reinterpret_cast<const RECT*>(lparam);
      Guarded([this, wparam] { ApplyDpi(HIWORD(wparam)); });
      SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CTLCOLORSTATIC:
      // A read-only memo keeps the white of a text field.
      if (reinterpret_cast<HWND>(lparam) == Memo1) {
        HDC dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      break;
    case WM_DESTROY:
      KillTimer(window_, kTimer1);
      // Only a window the user closes ends the program; one taken down
      // after a failed start leaves the failure's box to come.
      if (running_) PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      window_ = nullptr;
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    form->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  TForm1* form = FormOf(window);
  if (form == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return form->HandleMessage(message, wparam, lparam);
}

LRESULT CALLBACK TForm1::ImageProc(HWND image, UINT message, WPARAM wparam, LPARAM lparam) {
  if (TForm1* form = FormOf(GetParent(image))) {
    switch (message) {
      case WM_MOUSEMOVE:
        if (image == form->Image1) {
          form->Guarded([form] { form->Image1MouseMove(); });
        } else {
          form->Guarded([form] { form->Image2MouseMove(); });
        }
        break;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        if (image == form->Image2) form->Guarded([form] { form->Image2MouseDown(); });
        break;
    }
  }
  return CallWindowProcW(static_proc, image, message, wparam, lparam);
}

LRESULT CALLBACK TForm1::MemoProc(HWND memo, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = CallWindowProcW(edit_proc, memo, message, wparam, lparam);
  if (message == WM_GETDLGCODE) {
    // Tab leaves the memo for the next control instead of being typed.
    const MSG* key = reinterpret_cast<const MSG*>(lparam);
    result &= ~DLGC_WANTTAB;
    if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_TAB) {
      result &= ~DLGC_WANTALLKEYS;
    }
  }
  return result;
}

}  // namespace dunra

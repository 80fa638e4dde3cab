#include "gui_win32/dunra1.h"


#include <initializer_list>
#include <stdexcept>

#include "app/startup.h"
#include "gui_win32/resource_ids.h"
#include "platform/wide_text.h"
#include "platform/message_box.h"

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
HFONT FirstInstalledFont(std::initializer_list<const wchar_t*> faces, BYTE charset,
                         int height, int weight, BYTE pitch_and_family) {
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

HFONT FormFont() {
  return FirstInstalledFont({L"Verdana", L"Tahoma", L"DejaVu Sans", L"Arial"},
                            ANSI_CHARSET, -12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
}

HFONT BannerFont() {
  return FirstInstalledFont({L"ＭＳ ゴシック", L"MS Gothic", L"IPAGothic",
                             L"Noto Sans Mono CJK JP", L"Courier New"},
                            SHIFTJIS_CHARSET, -13, FW_BOLD, FIXED_PITCH | FF_MODERN);
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC window_proc) {
  WNDCLASSEXW window_class{};
  if (GetClassInfoExW(instance, kWindowClass, &window_class)) return;
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = window_proc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconW(instance, L"MAINICON");
  window_class.hIconSm = static_cast<HICON>(LoadImageW(
      instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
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
  if (window_ != nullptr) DestroyWindow(window_);
  if (form_font_ != nullptr) DeleteObject(form_font_);
  if (banner_font_ != nullptr) DeleteObject(banner_font_);
  if (creature_ != nullptr) DestroyIcon(creature_);
  form_font_ = banner_font_ = nullptr;
  creature_ = nullptr;
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::BuildLayout(HINSTANCE instance) {
  RegisterWindowClass(instance, &TForm1::WindowProc);
  form_font_ = FormFont();
  banner_font_ = BannerFont();
  creature_ = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(IDI_CREATURE), IMAGE_ICON, 32, 32, 0));

  // Fixed size, centred on the screen.
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  window_ = CreateWindowExW(0, kWindowClass, L"Dunra", kWindowStyle,
                            (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                            (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width,
                            height, nullptr, nullptr, instance, this);
  if (window_ == nullptr) throw std::runtime_error("the window could not be created");

  auto control = [&](DWORD ex_style, const wchar_t* window_class, const wchar_t* text,
                     DWORD style, int left, int top, int control_width,
                     int control_height, ControlId id, HFONT font) {
    HWND made = CreateWindowExW(ex_style, window_class, text, WS_CHILD | WS_VISIBLE | style,
                                left, top, control_width, control_height, window_,
                                reinterpret_cast<HMENU>(INT_PTR{id}), instance, nullptr);
    if (made == nullptr) throw std::runtime_error("a control could not be created");
    if (font != nullptr) SendMessageW(made, WM_SETFONT, WPARAM(font), FALSE);
    return made;
  };
  auto image = [&](int left, ControlId id) {
    HWND made = control(0, L"STATIC", nullptr, SS_ICON | SS_NOTIFY, left, 144, 32, 32,
                        id, nullptr);
    SendMessageW(made, STM_SETICON, WPARAM(creature_), 0);
    static_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        made, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm1::ImageProc)));
    return made;
  };

  // Creation order is tab order.
  Image1 = image(8, kImage1);
  Image2 = image(216, kImage2);  // its two rightmost, transparent columns are cut off
  Button1 = control(0, L"BUTTON", L"Compress", WS_TABSTOP | BS_PUSHBUTTON, 8, 8, 73, 25,
                    kButton1, form_font_);
  Memo1 = control(WS_EX_CLIENTEDGE, L"EDIT", nullptr,
                  WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 8, 40, 233,
                  97, kMemo1, form_font_);
  edit_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      Memo1, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm1::MemoProc)));
  SetWindowTextW(Memo1, Wide(WithCrLf(kMemoFirstLines)).c_str());
  Button2 = control(0, L"BUTTON", L"Extract", WS_TABSTOP | BS_PUSHBUTTON, 88, 8, 73, 25,
                    kButton2, form_font_);
  Button3 = control(0, L"BUTTON", L"Exit", WS_TABSTOP | BS_PUSHBUTTON, 168, 8, 73, 25,
                    kButton3, form_font_);
  Edit1 = control(WS_EX_CLIENTEDGE, L"EDIT", nullptr,
                  WS_DISABLED | ES_READONLY | ES_AUTOHSCROLL, 48, 148, 158, 21, kEdit1,
                  banner_font_);
}

int TForm1::Run() {
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  SetFocus(Button1);
  running_ = true;
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Tab and the arrow keys move among the controls.
    if (window_ != nullptr && IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  running_ = false;
  return int(message.wParam);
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

void TForm1::SetBannerText(std::string_view text) {
  const std::wstring wanted = Wide(text);
  std::wstring shown(GetWindowTextLengthW(Edit1) + 1, L'\0');
  shown.resize(GetWindowTextW(Edit1, shown.data(), int(shown.size())));
  if (shown != wanted) SetWindowTextW(Edit1, wanted.c_str());
}

void TForm1::ShowFailure(const std::exception& error) {
  message_box_.MessageBox(std::string(error.what()) + ".", kApplicationTitle,
                          MB_OK | MB_ICONSTOP);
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
        case kButton1: Guarded([this] { Button1Click(); }); return 0;
        case kButton2: Guarded([this] { Button2Click(); }); return 0;
        case kButton3: Button3Click(); return 0;
      }
      break;
    case WM_TIMER:
      if (wparam == kTimer1) Guarded([this] { Timer1Timer(); });
      return 0;
    case WM_DROPFILES:
      Guarded([this, wparam] { WMDropFiles(reinterpret_cast<HDROP>(wparam)); });
      return 0;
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

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wparam,
                                    LPARAM lparam) {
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

LRESULT CALLBACK TForm1::ImageProc(HWND image, UINT message, WPARAM wparam,
                                   LPARAM lparam) {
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

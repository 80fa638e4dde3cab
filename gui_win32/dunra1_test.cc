// The Win32 window under Wine: its layout as the system reports it, and
// each control's events reaching the form's behaviour.
#include "gui_win32/dunra1.h"
#include "gui_win32/win32_banner_edit.h"

#include <shlobj.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/fake_open_file_dialog.h"
#include "app/fake_system_beep.h"
#include "app/registration.h"
#include "app/startup.h"
#include "app/fake_message_box.h"
#include "platform/testing/fake_trash.h"
#include "platform/testing/temp_folder_test_util.h"
#include "platform/wide_text.h"
#include "platform/win32_directory_lookup.h"
#include "platform/win32_file_system.h"
#include "platform/program_path.h"
#include "platform/win32_registry_store.h"
#include "platform/testing/win32_registry_test_util.h"

namespace dunra {
namespace {

struct Services {
  FormServices Get() {
    return FormServices{file_system,      message_box, open_dialog,        beep,
                        directory_lookup, animation,   register_file_type, trash};
  }
  Win32FileSystem file_system;
  FakeMessageBox message_box;
  FakeOpenDialog open_dialog;
  FakeBeep beep;
  Win32DirectoryLookup directory_lookup;
  AnimationState animation;
  std::function<void()> register_file_type;
  FakeTrash trash;
};

RECT ClientRectOf(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::string TextOf(HWND control) {
  std::wstring text(GetWindowTextLengthW(control) + 1, L'\0');
  text.resize(GetWindowTextW(control, text.data(), int(text.size())));
  return Utf8(text);
}

int FontPixelsOf(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return -font.lfHeight;
}

// The width of the icon an image control shows; 0 for none.
int IconSizeOf(HWND image) {
  const auto icon = reinterpret_cast<HICON>(SendMessageW(image, STM_GETICON, 0, 0));
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

// Every control's place and caption, and the fonts, as the shared layout
// gives them at `dpi`.
void ExpectControlsAt(const TForm1& form, UINT dpi) {
  const WindowLayout layout = ScaledLayout(int(dpi));
  const struct {
    HWND control;
    Control in_layout;
  } controls[] = {
      {form.Image1, Control::kImage1},   {form.Image2, Control::kImage2},
      {form.Button1, Control::kButton1}, {form.Memo1, Control::kMemo1},
      {form.Button2, Control::kButton2}, {form.Button3, Control::kButton3},
      {form.Edit1, Control::kEdit1},
  };
  for (const auto& entry : controls) {
    const ControlLayout& expected = layout.Of(entry.in_layout);
    SCOPED_TRACE(int(entry.in_layout));
    const RECT rect = ClientRectOf(entry.control);
    const Place& place = expected.place;
    EXPECT_EQ(rect.left, place.left);
    EXPECT_EQ(rect.top, place.top);
    EXPECT_EQ(rect.right - rect.left, place.width);
    EXPECT_EQ(rect.bottom - rect.top, place.height);
    if (expected.caption != nullptr) {
      EXPECT_EQ(TextOf(entry.control), expected.caption);
    }
    if (expected.font == ControlFont::kForm) {
      EXPECT_EQ(FontPixelsOf(entry.control), layout.form_font_pixels);
    } else if (expected.font == ControlFont::kBanner) {
      EXPECT_EQ(FontPixelsOf(entry.control), layout.banner_font_pixels);
    }
  }
}

class Win32FormTest : public testing::Test {
 protected:
  Services services;
  HINSTANCE instance = GetModuleHandleW(nullptr);
};

TEST_F(Win32FormTest, BuildsTheFixedLayoutHidden) {
  TForm1 form(instance, services.Get(), {});
  EXPECT_EQ(Form1, &form);
  EXPECT_FALSE(IsWindowVisible(form.Handle()));
  EXPECT_EQ(TextOf(form.Handle()), "Dunra");

  EXPECT_EQ(form.Dpi(), GetDpiForWindow(form.Handle()));
  const WindowLayout layout = ScaledLayout(int(form.Dpi()));
  RECT client;
  GetClientRect(form.Handle(), &client);
  EXPECT_EQ(client.right, layout.client_width);
  EXPECT_EQ(client.bottom, layout.client_height);
  ExpectControlsAt(form, form.Dpi());
  const LONG_PTR style = GetWindowLongPtrW(form.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_EQ(TextOf(form.Memo1).rfind("* Dunra *\r\n\r\n", 0), 0u);

  // The memo: read-only, no scroll bars, wrapping; the banner takes no
  // focus and no input.
  const LONG_PTR memo = GetWindowLongPtrW(form.Memo1, GWL_STYLE);
  EXPECT_TRUE(memo & ES_READONLY);
  EXPECT_TRUE(memo & ES_MULTILINE);
  EXPECT_FALSE(memo & (WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL));
  EXPECT_FALSE(IsWindowEnabled(form.Edit1));

  // Tab goes Compress, memo, Extract, Exit and round again.
  EXPECT_EQ(GetNextDlgTabItem(form.Handle(), form.Button1, FALSE), form.Memo1);
  EXPECT_EQ(GetNextDlgTabItem(form.Handle(), form.Memo1, FALSE), form.Button2);
  EXPECT_EQ(GetNextDlgTabItem(form.Handle(), form.Button2, FALSE), form.Button3);
  EXPECT_EQ(GetNextDlgTabItem(form.Handle(), form.Button3, FALSE), form.Button1);
}

// Moved to a monitor of 144 DPI, the window takes the system's rectangle
// and scales every control, font and icon; back at 96 DPI it is as before.
TEST_F(Win32FormTest, ADpiChangeTakesTheSuggestedRectangleAndRescales) {
  TForm1 form(instance, services.Get(), {});
  for (UINT dpi : {144u, 96u}) {
    SCOPED_TRACE(dpi);
    const WindowLayout layout = ScaledLayout(int(dpi));
    RECT suggested{100, 50, 100 + layout.client_width, 50 + layout.client_height};
    AdjustWindowRectExForDpi(&suggested, DWORD(GetWindowLongPtrW(form.Handle(), GWL_STYLE)), FALSE,
                             0, dpi);
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), LPARAM(&suggested));
    RECT window;
    GetWindowRect(form.Handle(), &window);
    EXPECT_EQ(window.left, suggested.left);
    EXPECT_EQ(window.top, suggested.top);
    EXPECT_EQ(window.right, suggested.right);
    EXPECT_EQ(window.bottom, suggested.bottom);
    EXPECT_EQ(form.Dpi(), dpi);
    ExpectControlsAt(form, dpi);
    for (HWND image : {form.Image1, form.Image2}) {
      EXPECT_EQ(IconSizeOf(image), layout.icon_size);
    }
  }
}

TEST_F(Win32FormTest, ControlsReachTheirHandlers) {
  TForm1 form(instance, services.Get(), {});

  SendMessageW(form.Button1, BM_CLICK, 0, 0);
  SendMessageW(form.Button2, BM_CLICK, 0, 0);
  ASSERT_EQ(services.open_dialog.uses.size(), 2u);
  EXPECT_EQ(services.open_dialog.uses[0].title, "Compress");
  EXPECT_EQ(services.open_dialog.uses[0].file_name, "*.*");
  EXPECT_EQ(services.open_dialog.uses[1].title, "Extract");
  EXPECT_EQ(services.open_dialog.uses[1].file_name, "*.dun");

  SendMessageW(form.Handle(), WM_TIMER, 1, 0);
  EXPECT_EQ(form.BannerText(), "   D");
  SendMessageW(form.Image1, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(form.BannerText(), " ? ? ? ? ? ? ? ? ? ");
  EXPECT_EQ(services.animation.idleDelay, 5);

  SendMessageW(form.Image2, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(services.beep.beeps, 1);
  SendMessageW(form.Image1, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  EXPECT_TRUE(services.message_box.shown.empty());
  for (UINT press : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
    SendMessageW(form.Image2, press, 0, MAKELPARAM(3, 3));
  }
  ASSERT_EQ(services.message_box.shown.size(), 3u);
  EXPECT_EQ(services.message_box.shown[2].text, "** DONT CLICK **");
  EXPECT_EQ(services.message_box.shown[2].caption, "error");
  EXPECT_EQ(services.message_box.shown[2].flags, MB_OK | MB_ICONINFORMATION);

  // Exit closes the window; no loop runs here to end.
  SendMessageW(form.Button3, BM_CLICK, 0, 0);
  EXPECT_EQ(form.Handle(), nullptr);
}

// Return on a focused command button presses it, once however long it is
// held; elsewhere it presses nothing.
TEST_F(Win32FormTest, ReturnPressesTheFocusedButton) {
  TForm1 form(instance, services.Get(), {});
  const auto key_down = [&](HWND focus, LPARAM flags) {
    MSG message{focus, WM_KEYDOWN, VK_RETURN, flags, 0, {}};
    return form.HandleDialogKey(message);
  };
  constexpr LPARAM kPress = 1, kRepeat = 1 | (LPARAM{1} << 30);
  EXPECT_TRUE(key_down(form.Button1, kPress));
  EXPECT_TRUE(key_down(form.Button1, kRepeat));
  EXPECT_TRUE(key_down(form.Button2, kPress));
  key_down(form.Memo1, kPress);
  ASSERT_EQ(services.open_dialog.uses.size(), 2u);
  EXPECT_EQ(services.open_dialog.uses[0].title, "Compress");
  EXPECT_EQ(services.open_dialog.uses[1].title, "Extract");
  EXPECT_TRUE(key_down(form.Button3, kPress));
  EXPECT_EQ(form.Handle(), nullptr);
}

// Screen readers name an edit box after the static text just before it:
// the memo and the banner each have a hidden one. (Wine's accessibility
// layer gives no object for an edit box, so the name itself is not read
// back here.)
TEST_F(Win32FormTest, EditBoxesHaveHiddenLabels) {
  TForm1 form(instance, services.Get(), {});
  for (const auto& [edit, name] :
       {std::pair{form.Memo1, "Report"}, std::pair{form.Edit1, "Status"}}) {
    SCOPED_TRACE(name);
    HWND label = GetWindow(edit, GW_HWNDPREV);
    ASSERT_NE(label, nullptr);
    wchar_t window_class[16] = {};
    GetClassNameW(label, window_class, 16);
    EXPECT_EQ(std::wstring(window_class), L"Static");
    EXPECT_EQ(TextOf(label), name);
    EXPECT_FALSE(GetWindowLongPtrW(label, GWL_STYLE) & (WS_VISIBLE | WS_TABSTOP));
  }
}

// What a control paints of its client area, as WM_PRINTCLIENT draws it.
std::vector<DWORD> PaintingOf(HWND control) {
  RECT client;
  GetClientRect(control, &client);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {
      sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessageW(control, WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT | PRF_ERASEBKGND);
  GdiFlush();
  const auto* pixels = static_cast<const DWORD*>(bits);
  std::vector<DWORD> painting(pixels, pixels + client.right * client.bottom);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return painting;
}

// The banner's frames change what it paints, not its window text: each
// text change is a name and value change the system announces to screen
// readers, several a second. (Wine raises no such events, so the text is
// watched instead.)
TEST_F(Win32FormTest, BannerFramesArePaintedNotSetAsText) {
  TForm1 form(instance, services.Get(), {});
  std::set<std::vector<DWORD>> paintings;
  for (int tick = 0; tick < 30; ++tick) {
    SendMessageW(form.Handle(), WM_TIMER, 1, 0);
    EXPECT_EQ(TextOf(form.Edit1), "");
    paintings.insert(PaintingOf(form.Edit1));
  }
  EXPECT_GE(paintings.size(), 5u);
}

// A disabled edit box like the banner, for comparison.
HWND PlainBannerLike(HWND banner) {
  const RECT place = ClientRectOf(banner);
  HWND plain = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                               WS_CHILD | WS_DISABLED | ES_READONLY | ES_AUTOHSCROLL, 0, 0,
                               place.right - place.left, place.bottom - place.top,
                               GetParent(banner), nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(plain, WM_SETFONT, SendMessageW(banner, WM_GETFONT, 0, 0), TRUE);
  return plain;
}

// The banner looks as the edit box did that showed each frame as its
// text, at both DPIs.
TEST_F(Win32FormTest, TheBannerLooksAsAnEditBoxShowingItsFrame) {
  TForm1 form(instance, services.Get(), {});
  for (UINT dpi : {96u, 144u}) {
    SCOPED_TRACE(dpi);
    RECT suggested{0, 0, 600, 400};
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), LPARAM(&suggested));
    HWND plain = PlainBannerLike(form.Edit1);
    // Idle frames, the question marks, then a compress's frames.
    for (int tick = 0; tick < 40; ++tick) {
      if (tick == 10) SendMessageW(form.Image1, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
      if (tick == 20) services.animation.compressFrame = 1;
      SendMessageW(form.Handle(), WM_TIMER, 1, 0);
      SetWindowTextW(plain, Wide(form.BannerText()).c_str());
      ASSERT_EQ(PaintingOf(form.Edit1), PaintingOf(plain)) << form.BannerText();
    }
    DestroyWindow(plain);
  }
}

// Any text, the box's own edge cutting one wider than the box.
TEST_F(Win32FormTest, TheBannerPaintsAnyTextAsAnEditBox) {
  TForm1 form(instance, services.Get(), {});
  HWND edit = PlainBannerLike(form.Edit1);
  HWND plain = PlainBannerLike(form.Edit1);
  Win32BannerEdit banner(edit);
  for (const wchar_t* text : {L"", L"x", L"COMPRESSED!", L"Compressできなかった",
                              L"a frame much wider than the banner's box is"}) {
    banner.SetText(text);
    SetWindowTextW(plain, text);
    EXPECT_EQ(PaintingOf(edit), PaintingOf(plain)) << Utf8(text);
  }
}

// A shell drop of the given names, as WM_DROPFILES carries it.
HDROP DropOf(const std::vector<std::string>& paths) {
  std::wstring names;
  for (const std::string& path : paths) names += Wide(path) + L'\0';
  names += L'\0';
  const size_t size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(drop + 1, names.data(), names.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

TEST_F(Win32FormTest, ADropHandsItsFirstFileToItsCommand) {
  TempFolder folder;
  folder.Write("a.txt", std::string(300, 'A'));
  folder.Write("b.txt", "b");
  TForm1 form(instance, services.Get(), {});

  SendMessageW(form.Handle(), WM_DROPFILES, WPARAM(DropOf({folder / "a.txt", folder / "b.txt"})),
               0);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.dun", "a.txt", "b.txt"}));
  EXPECT_EQ(TextOf(form.Memo1).rfind("--- Compress ---\r\n", 0), 0u);
  EXPECT_EQ(services.animation.compressFrame, 1);
}

TEST_F(Win32FormTest, AFailedRegistrationLeavesNoWindow) {
  services.register_file_type = [] { throw std::runtime_error("'' の設定に失敗しました"); };
  EXPECT_EQ(RunShowingStartupFailure(services.message_box,
                                     [&] {
                                       TForm1 form(instance, services.Get(), {"x.txt"});
                                       return 1;
                                     }),
            0);
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(FindWindowW(L"TForm1", nullptr), nullptr);
  ASSERT_EQ(services.message_box.shown.size(), 1u);
  EXPECT_EQ(services.message_box.shown[0].text, "'' の設定に失敗しました.");
}

// A start as a standard account makes it on Windows, where the machine's
// half of the registry refuses every write: the real registration, the
// argument compressed, the window shown.
HWND running_window = nullptr;
bool shown_while_running = false;

TEST_F(Win32FormTest, StartsWhereTheMachineRefusesRegistryWrites) {
  RemoveClassKeys({L".dun", L"DUN_auto_file"});
  MachineWideWritesRefused refusing;
  ASSERT_TRUE(MachineWideWritesRefused::Holds());
  Win32RegistryStore registry;
  services.register_file_type = [&] { RegisterFileTypeValues(registry, RunningProgramPath()); };
  TempFolder folder;
  folder.Write("a.txt", std::string(300, 'A'));
  const int status = RunShowingStartupFailure(services.message_box, [&] {
    TForm1 form(instance, services.Get(), {folder / "a.txt"});
    running_window = form.Handle();
    // Once the loop runs: note whether the window shows, then close it.
    SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR timer, DWORD) {
      KillTimer(nullptr, timer);
      shown_while_running = IsWindowVisible(running_window);
      PostMessageW(running_window, WM_CLOSE, 0, 0);
    });
    return form.Run();
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(services.message_box.shown.empty());
  EXPECT_TRUE(shown_while_running);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.dun", "a.txt"}));
  EXPECT_EQ(DefaultValue(L".dun"), "DUN_auto_file");
  RemoveClassKeys({L".dun", L"DUN_auto_file"});
}

}  // namespace
}  // namespace dunra

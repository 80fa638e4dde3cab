// The Win32 window under Wine: its layout as the system reports it, and
// each control's events reaching the form's behaviour.
#include "gui_win32/dunra1.h"

#include <shlobj.h>
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "app/fake_open_file_dialog.h"
#include "app/fake_system_beep.h"
#include "app/registration.h"
#include "app/startup.h"
#include "platform/wide_text.h"
#include "platform/fake_message_box.h"
#include "platform/fake_trash.h"
#include "platform/temp_folder.h"
#include "platform/win32_directory_lookup.h"
#include "platform/win32_file_system.h"
#include "platform/win32_program_path.h"
#include "platform/win32_registry_store.h"
#include "platform/win32_registry_test_util.h"

namespace dunra {
namespace {

struct Services {
  FormServices Get() {
    return FormServices{file_system, message_box, open_dialog, beep,
                        directory_lookup, animation, register_file_type, trash};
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

  RECT client;
  GetClientRect(form.Handle(), &client);
  EXPECT_EQ(client.right, kClientWidth);
  EXPECT_EQ(client.bottom, kClientHeight);
  const LONG_PTR style = GetWindowLongPtrW(form.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MAXIMIZEBOX | WS_THICKFRAME));

  const struct {
    HWND control;
    RECT rect;  // left, top, right, bottom
    const char* text;
  } controls[] = {
      {form.Image1, {8, 144, 40, 176}, ""},
      {form.Image2, {216, 144, 248, 176}, ""},
      {form.Button1, {8, 8, 81, 33}, "Compress"},
      {form.Memo1, {8, 40, 241, 137}, "* Dunra *\r\n\r\n"},
      {form.Button2, {88, 8, 161, 33}, "Extract"},
      {form.Button3, {168, 8, 241, 33}, "Exit"},
      {form.Edit1, {48, 148, 206, 169}, ""},
  };
  for (const auto& expected : controls) {
    SCOPED_TRACE(expected.text);
    const RECT rect = ClientRectOf(expected.control);
    EXPECT_EQ(rect.left, expected.rect.left);
    EXPECT_EQ(rect.top, expected.rect.top);
    EXPECT_EQ(rect.right, expected.rect.right);
    EXPECT_EQ(rect.bottom, expected.rect.bottom);
    EXPECT_EQ(TextOf(expected.control).rfind(expected.text, 0), 0u);
  }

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
  EXPECT_EQ(TextOf(form.Edit1), "   D");
  SendMessageW(form.Image1, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(TextOf(form.Edit1), " ? ? ? ? ? ? ? ? ? ");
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

  SendMessageW(form.Handle(), WM_DROPFILES,
               WPARAM(DropOf({folder / "a.txt", folder / "b.txt"})), 0);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.dun", "a.txt", "b.txt"}));
  EXPECT_EQ(TextOf(form.Memo1).rfind("--- Compress ---\r\n", 0), 0u);
  EXPECT_EQ(services.animation.compressFrame, 1);
}

TEST_F(Win32FormTest, AFailedRegistrationLeavesNoWindow) {
  services.register_file_type = [] { throw std::runtime_error("'' の設定に失敗しました"); };
  EXPECT_EQ(RunShowingStartupFailure(services.message_box, [&] {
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
  services.register_file_type = [&] {
    RegisterFileTypeValues(registry, RunningProgramPath());
  };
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

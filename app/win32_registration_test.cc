// The registration as a Windows start runs it: the running program's own
// path into the prefix's registry, read back by the system.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "app/registration.h"
#include "platform/win32_program_path.h"
#include "platform/win32_registry_store.h"
#include "platform/win32_text.h"

namespace dunra {
namespace {

std::optional<std::string> DefaultValue(const std::wstring& key) {
  wchar_t data[1024];
  DWORD size = sizeof(data);
  DWORD type = 0;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_ANY, &type, data,
                   &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return std::nullopt;
  }
  return NarrowToUtf8(data);
}

TEST(Win32Registration, NamesTheRunningProgramAndTheIconBesideIt) {
  const std::string program = RunningProgramPath();
  ASSERT_TRUE(program.ends_with("\\registration_test.exe")) << program;
  const std::string folder = program.substr(0, program.size() - 21);
  Win32RegistryStore store;
  RegisterFileTypeValues(store, program);
  EXPECT_EQ(DefaultValue(L".dun"), "DUN_auto_file");
  EXPECT_EQ(DefaultValue(L"DUN_auto_file"), "Dunra圧縮ﾌｧｲﾙ");
  EXPECT_EQ(DefaultValue(L"DUN_auto_file\\shell\\open\\command"),
            "\"" + program + "\" \"%1\"");
  EXPECT_EQ(DefaultValue(L"DUN_auto_file\\DefaultIcon"), folder + "dun.ico,0");
  for (const wchar_t* key : {L".dun", L"DUN_auto_file"}) {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, key);
    RegDeleteKeyW(HKEY_CLASSES_ROOT, key);
  }
}

}  // namespace
}  // namespace dunra

/*
 * Tests Win32RegistryStore against the live registry of the user running them. Values written
 * under the classes root land in the user's half. Keys open either from the root or from the
 * current key. A failed open leaves no key to write into. Results are read back through
 * HKEY_CLASSES_ROOT, and the machine's half is read directly.
 */
#include "platform/win32_registry_store.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "platform/testing/win32_registry_test_util.h"
#include "platform/win32_text.h"

namespace dunra {
namespace {

// Plants a default value under kUserClasses plus key in the given root, so that a test can check
// the store leaves it untouched.
void SetDefaultValue(HKEY root, const std::wstring& key, const std::wstring& data) {
  ASSERT_EQ(RegSetKeyValueW(root, (kUserClasses + key).c_str(), nullptr, REG_SZ, data.c_str(),
                            static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

// The keys every test writes, removed before and after it: the prefix is
// shared by every test run in the build tree.
class Win32RegistryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() { RemoveClassKeys({L".dun", L"DUN_auto_file", L"dunra_test_other"}); }
};

// The user's classes, never the machine's: a machine-wide registration
// is left as it is.
TEST_F(Win32RegistryStoreTest, WritesTheFourValuesAndLeavesOthersAlone) {
  SetDefaultValue(HKEY_CURRENT_USER, L"DUN_auto_file\\shell\\edit\\command", L"other editor");
  SetDefaultValue(HKEY_CURRENT_USER, L"dunra_test_other", L"other data");
  SetDefaultValue(HKEY_CURRENT_USER, L".dun", L"another program's class");
  SetDefaultValue(HKEY_LOCAL_MACHINE, L".dun", L"the machine's class");
  const std::string program = "C:\\Program Files\\\xe6\x97\xa5\\dunra.exe";
  // Two passes, each with a fresh store: the second finds every key already there, and the values
  // read back afterwards are the single set written.
  for (int start = 0; start < 2; ++start) {
    Win32RegistryStore store;
    store.SetRootKey(RegistryRoot::kClassesRoot);
    // A leading '\' opens from the root, so each OpenKey replaces the key before it rather than
    // nesting under it.
    store.OpenKey("\\.dun", true);
    store.WriteString("", "DUN_auto_file");
    store.OpenKey("\\DUN_auto_file", true);
    store.WriteString("", "Dunra圧縮ﾌｧｲﾙ");
    store.OpenKey("\\DUN_auto_file\\shell\\open\\command", true);
    store.WriteString("", "\"" + program + "\" \"%1\"");
    store.OpenKey("\\DUN_auto_file\\DefaultIcon", true);
    store.WriteString("", "C:\\Program Files\\\xe6\x97\xa5\\dun.ico,0");
    store.CloseKey();
  }
  EXPECT_EQ(DefaultValue(L".dun"), "DUN_auto_file");
  EXPECT_EQ(DefaultValue(L"DUN_auto_file"), "Dunra圧縮ﾌｧｲﾙ");
  EXPECT_EQ(DefaultValue(L"DUN_auto_file\\shell\\open\\command"), "\"" + program + "\" \"%1\"");
  EXPECT_EQ(DefaultValue(L"DUN_auto_file\\DefaultIcon"),
            "C:\\Program Files\\\xe6\x97\xa5\\dun.ico,0");
  EXPECT_EQ(DefaultValue(L"DUN_auto_file\\shell\\edit\\command"), "other editor");
  EXPECT_EQ(DefaultValue(L"dunra_test_other"), "other data");
  // The store writes only under HKEY_CURRENT_USER, so the class key is absent from the machine's
  // half and the machine's .dun value keeps what was planted.
  EXPECT_FALSE(MachineClassesHave(L"DUN_auto_file"));
  wchar_t machine[64];
  DWORD size = sizeof machine;
  ASSERT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.dun", nullptr, RRF_RT_REG_SZ,
                         nullptr, machine, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(machine), L"the machine's class");
}

TEST_F(Win32RegistryStoreTest, KeysOpenFromTheRootOrFromTheCurrentKey) {
  Win32RegistryStore store;
  store.SetRootKey(RegistryRoot::kClassesRoot);
  ASSERT_TRUE(store.OpenKey("\\DUN_auto_file", true));
  // No leading '\': this opens under DUN_auto_file, the key just opened.
  ASSERT_TRUE(store.OpenKey("shell\\open", true));
  store.WriteString("", "relative");
  EXPECT_FALSE(store.OpenKey("\\dunra_test_other", false));  // missing, not made
  ASSERT_TRUE(store.OpenKey("\\dunra_test_other", true));
  ASSERT_TRUE(store.OpenKey("\\dunra_test_other", false));
  store.WriteString("named", "value");
  store.CloseKey();
  EXPECT_EQ(DefaultValue(L"DUN_auto_file\\shell\\open"), "relative");
  // The value was written by name, so the key's default value stays missing.
  EXPECT_EQ(DefaultValue(L"dunra_test_other"), std::nullopt);
}

TEST_F(Win32RegistryStoreTest, AFailedOpenLeavesNoKeyToWriteInto) {
  Win32RegistryStore store;
  store.SetRootKey(RegistryRoot::kClassesRoot);
  ASSERT_TRUE(store.OpenKey("\\DUN_auto_file", true));
  // Each path fails differently: an empty component, the root alone, an empty path, a trailing
  // '\', and a missing key opened without creating it.
  for (const std::string path :
       {"\\dunra_test_other\\\\x", "\\", "", "\\dunra_test_other\\", "\\no_such_key_here"}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(store.OpenKey("\\DUN_auto_file", true));
    EXPECT_FALSE(store.OpenKey(path, false));
    try {
      store.WriteString("", "misplaced");
      FAIL() << "wrote with no key open";
    } catch (const RegistryError& e) {
      EXPECT_EQ(e.value_name(), "");
    }
  }
  // No write reached DUN_auto_file, so its default value was never set.
  EXPECT_EQ(DefaultValue(L"DUN_auto_file"), std::nullopt);
}

}  // namespace
}  // namespace dunra

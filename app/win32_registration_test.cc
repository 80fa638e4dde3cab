// The registration as a Windows start runs it: the running program's own
// path into the prefix's registry, read back by the system.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "app/registration.h"
#include "platform/program_path.h"
#include "platform/win32_registry_store.h"
#include "platform/testing/win32_registry_test_util.h"
#include "platform/win32_text.h"

namespace dunra {
namespace {

class Win32Registration : public ::testing::Test {
 protected:
  void SetUp() override { RemoveClassKeys({L".dun", L"DUN_auto_file"}); }
  void TearDown() override { RemoveClassKeys({L".dun", L"DUN_auto_file"}); }
};

// A standard account may not write the machine's classes: the four values
// go to the user's own, whether the machine would take them or not.
TEST_F(Win32Registration, NamesTheRunningProgramAndTheIconBesideIt) {
  const std::string program = RunningProgramPath();
  ASSERT_TRUE(program.ends_with("\\registration_test.exe")) << program;
  const std::string folder = program.substr(0, program.size() - 21);
  for (const bool machine_refuses : {false, true}) {
    SCOPED_TRACE(machine_refuses ? "machine-wide writes refused" : "all writes allowed");
    RemoveClassKeys({L".dun", L"DUN_auto_file"});
    {
      std::optional<MachineWideWritesRefused> refusing;
      if (machine_refuses) {
        refusing.emplace();
        ASSERT_TRUE(MachineWideWritesRefused::Holds());
      }
      Win32RegistryStore store;
      RegisterFileTypeValues(store, program);
    }
    EXPECT_EQ(DefaultValue(L".dun"), "DUN_auto_file");
    EXPECT_EQ(DefaultValue(L"DUN_auto_file"), "Dunra圧縮ﾌｧｲﾙ");
    EXPECT_EQ(DefaultValue(L"DUN_auto_file\\shell\\open\\command"), "\"" + program + "\" \"%1\"");
    EXPECT_EQ(DefaultValue(L"DUN_auto_file\\DefaultIcon"), folder + "dun.ico,0");
    EXPECT_FALSE(MachineClassesHave(L".dun"));
    EXPECT_FALSE(MachineClassesHave(L"DUN_auto_file"));
  }
}

}  // namespace
}  // namespace dunra

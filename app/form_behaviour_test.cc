// The form's behaviour without any window: buttons, icons, drops, the
// banner tick and the start-up steps, over fakes and a real temp folder.
#include "app/form_behaviour.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "app/fake_open_file_dialog.h"
#include "app/fake_system_beep.h"
#include "app/file_commands.h"
#include "app/fake_message_box.h"
#include "app/fake_report_memo.h"
#include "platform/testing/fake_trash.h"
#include "platform/testing/temp_folder_test_util.h"
#ifdef _WIN32
#include "platform/win32_directory_lookup.h"
#include "platform/win32_file_system.h"
#else
#include "platform/posix_directory_lookup.h"
#include "platform/posix_file_system.h"
#endif

namespace dunra {
namespace {

#ifdef _WIN32
using NativeFileSystem = Win32FileSystem;
using NativeDirectoryLookup = Win32DirectoryLookup;
#else
using NativeFileSystem = PosixFileSystem;
using NativeDirectoryLookup = PosixDirectoryLookup;
#endif

// "ABBBBC" from a ".txt" file, compressed.
const std::vector<uint8_t> kContent = {'A', 'B', 'B', 'B', 'B', 'C'};
// Extracting kCompressed must give back kContent, and compressing kContent as "x.txt" must give
// kCompressed, as the tests check both ways.
const std::vector<uint8_t> kCompressed = {0x06, 0x00, 0x00, 0x0A, 0x00, 't', 'x',
                                          't',  0x82, 0x1F, 'A',  'B',  'C'};

// The file system and directory lookup are the platform's real ones over a temp folder, so
// commands write real files. The dialog, beep, message box, trash and memo are fakes that record
// their use.
class FormBehaviourTest : public ::testing::Test {
 protected:
  // diagnostics is left null, so a failing command shows only its message box.
  FormServices Services() {
    return FormServices{file_system_,      message_box_, open_dialog_,        beep_,
                        directory_lookup_, animation_,   register_file_type_, trash_};
  }
  // The form is built on first use, because Services() copies register_file_type_ at construction.
  // A test must set that function before its first Form() call. The banner lambda records every
  // text in order.
  FormBehaviour& Form() {
    if (!form_) {
      form_ = std::make_unique<FormBehaviour>(
          Services(), memo_, [this](std::string_view text) { banner_.emplace_back(text); });
    }
    return *form_;
  }

  TempFolder folder_;
  NativeFileSystem file_system_;
  FakeMessageBox message_box_;
  FakeOpenDialog open_dialog_;
  FakeBeep beep_;
  NativeDirectoryLookup directory_lookup_;
  AnimationState animation_;
  std::function<void()> register_file_type_;
  FakeTrash trash_;
  FakeReportMemo memo_;
  std::vector<std::string> banner_;
  std::unique_ptr<FormBehaviour> form_;
};

TEST_F(FormBehaviourTest, CompressButton) {
  folder_.Write("x.txt", kContent);
  open_dialog_.answer = folder_ / "x.txt";
  Form().Button1Click();
  ASSERT_EQ(open_dialog_.uses.size(), 1u);
  EXPECT_EQ(open_dialog_.uses[0].title, "Compress");
  EXPECT_EQ(open_dialog_.uses[0].file_name, "*.*");
  EXPECT_EQ(folder_.Read("x.dun"), kCompressed);
  EXPECT_NE(memo_.text.find("x.dun"), std::string::npos);
  // These animation values come from the compress command itself, since no timer tick has run.
  EXPECT_EQ(animation_.compressFrame, 1);
  EXPECT_EQ(animation_.idleDelay, 7);
  EXPECT_TRUE(message_box_.shown.empty());
}

// Each button sets both title and pattern before every use, whatever the
// other button left in the shared dialog.
TEST_F(FormBehaviourTest, ExtractButton) {
  folder_.Write("y.dun", kCompressed);
  // open_dialog_.answer is still unset, so this first use is a cancel.
  Form().Button1Click();  // cancelled
  open_dialog_.answer = folder_ / "y.dun";
  Form().Button2Click();
  // Resetting the answer makes the third use a cancel too, which still checks that Compress put
  // back its own title and pattern after Extract.
  open_dialog_.answer.reset();
  Form().Button1Click();
  const auto& uses = open_dialog_.uses;
  ASSERT_EQ(uses.size(), 3u);
  EXPECT_EQ(uses[1].title, "Extract");
  EXPECT_EQ(uses[1].file_name, "*.dun");
  EXPECT_EQ(uses[2].title, "Compress");
  EXPECT_EQ(uses[2].file_name, "*.*");
  EXPECT_EQ(folder_.Read("y.txt"), kContent);
  EXPECT_EQ(animation_.extractFrame, 1);
  EXPECT_EQ(animation_.idleDelay, 3);
}

TEST_F(FormBehaviourTest, CancelledDialogsChangeNothing) {
  // idleFrame is preset to 9 and the memo to its first lines, so that any change made by a
  // cancelled command would show.
  animation_.idleFrame = 9;
  memo_.text = kMemoFirstLines;
  Form().Button1Click();
  Form().Button2Click();
  EXPECT_EQ(open_dialog_.uses.size(), 2u);
  EXPECT_EQ(memo_.text, kMemoFirstLines);
  EXPECT_EQ(animation_.compressFrame, 0);
  EXPECT_EQ(animation_.extractFrame, 0);
  EXPECT_EQ(animation_.idleFrame, 9);
  EXPECT_EQ(animation_.idleDelay, 0);
  EXPECT_TRUE(message_box_.shown.empty());
}

TEST_F(FormBehaviourTest, IconHandlers) {
  Form().Image1MouseMove();
  // Image1MouseMove writes the banner directly and does not beep.
  EXPECT_EQ(banner_, std::vector<std::string>{" ? ? ? ? ? ? ? ? ? "});
  EXPECT_EQ(animation_.idleDelay, 5);
  EXPECT_EQ(beep_.beeps, 0);

  Form().Image2MouseMove();
  Form().Image2MouseMove();
  EXPECT_EQ(beep_.beeps, 2);
  EXPECT_TRUE(message_box_.shown.empty());

  // The box appears only on mouse down, never on a move.
  Form().Image2MouseDown();
  ASSERT_EQ(message_box_.shown.size(), 1u);
  EXPECT_EQ(message_box_.shown[0].text, "** DONT CLICK **");
  EXPECT_EQ(message_box_.shown[0].caption, "error");
  EXPECT_EQ(message_box_.shown[0].flags, MB_OK | MB_ICONINFORMATION);
}

// The timer shows the sequence a command started.
TEST_F(FormBehaviourTest, TimerShowsTheNextBannerFrame) {
  folder_.Write("x.txt", kContent);
  // Dropping x.txt runs the compress command, which leaves compressFrame at 1 as in
  // CompressButton. The two ticks then show frames 1 and 2.
  Form().DropFiles({folder_ / "x.txt"});
  Form().Timer1Timer();
  Form().Timer1Timer();
  EXPECT_EQ(banner_, (std::vector<std::string>{std::string(compressFrames[1]),
                                               std::string(compressFrames[2])}));
}

TEST_F(FormBehaviourTest, DropHandlesTheFirstFileOnly) {
  folder_.Write("a.dun", kCompressed);
  folder_.Write("b.txt", kContent);
  // An empty drop must do nothing before the real drop is checked.
  Form().DropFiles({});
  Form().DropFiles({folder_ / "a.dun", folder_ / "b.txt"});
  // a.dun was extracted to a.txt. b.txt got no b.dun, which shows that the second path was
  // ignored.
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"a.dun", "a.txt", "b.txt"}));
  EXPECT_EQ(animation_.extractFrame, 1);
  EXPECT_TRUE(message_box_.shown.empty());
}

// Which command an argument reaches, told by the failure box of a command
// handed a name that does not exist (or a folder).
TEST_F(FormBehaviourTest, ArgumentDispatchTable) {
  // A real folder named folder.dun shows that the choice goes by the name, not by what is on disk.
  ASSERT_TRUE(std::filesystem::create_directory(folder_ / "folder.dun"));
  struct Case {
    std::string name;
    const char* command_failure;
  };
  // The extension test ignores case and looks only at the last extension of the last path part. A
  // trailing slash leaves no extension, so the path goes to compress.
  const Case cases[] = {
      {"a.dun", kExtractFailedText},
      {"a.DUN", kExtractFailedText},
      {"a.Dun", kExtractFailedText},
      {"a.txt.dun", kExtractFailedText},
      {"a.dun.txt", kCompressFailedText},
      {"a.du", kCompressFailedText},
      {"a.dunx", kCompressFailedText},
      {"README", kCompressFailedText},
      {"dir.dun/README", kCompressFailedText},
      {"folder.dun", kExtractFailedText},  // a folder goes by its name too
      {"folder.dun/", kCompressFailedText},
  };
  // Start runs again on the same form for each case. register_file_type_ is empty, so only the
  // argument is handled. Every name here is missing or a folder, so each command fails with one
  // box.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the recorded boxes lets each case assert exactly one box of its own.
    message_box_.shown.clear();
    Form().Start({folder_ / c.name});
    ASSERT_EQ(message_box_.shown.size(), 1u);
    EXPECT_EQ(message_box_.shown[0].text, c.command_failure);
    EXPECT_EQ(message_box_.shown[0].caption, "File Error");
  }
}

TEST_F(FormBehaviourTest, NoOrManyArgumentsDispatchNothing) {
  folder_.Write("x.txt", kContent);
  folder_.Write("y.txt", kContent);
  // The lists hold zero and then two existing files; neither may be compressed.
  const std::vector<std::vector<std::string>> argument_lists = {
      {}, {folder_ / "x.txt", folder_ / "y.txt"}};
  for (const auto& arguments : argument_lists) {
    Form().Start(arguments);
  }
  EXPECT_TRUE(memo_.text.empty());
  EXPECT_TRUE(message_box_.shown.empty());
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"x.txt", "y.txt"}));
}

TEST_F(FormBehaviourTest, FailedRegistrationStopsBeforeTheArgument) {
  folder_.Write("x.txt", kContent);
  int registrations = 0;
  // The counter shows that the registration runs once before its throw ends Start.
  register_file_type_ = [&] {
    ++registrations;
    throw std::runtime_error("refused");
  };
  EXPECT_THROW(Form().Start({folder_ / "x.txt"}), std::runtime_error);
  EXPECT_EQ(registrations, 1);
  // No x.dun was written, so the argument was never reached after the throw.
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"x.txt"});
}

}  // namespace
}  // namespace dunra

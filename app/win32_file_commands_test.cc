// The window's file commands over the Windows file system.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/fake_message_box.h"
#include "app/fake_report_memo.h"
#include "app/file_commands.h"
#include "codec/rle_format.h"
#include "commands/commands_test_util.h"
#include "platform/testing/fake_trash.h"
#include "platform/testing/fault_injecting_file_system.h"
#include "platform/testing/temp_folder_test_util.h"
#include "platform/win32_file_system.h"

namespace dunra {
namespace {

using test_util::BytesOf;
using test_util::Ext;

// The window's replace of an older a.dun of other content, with one step
// of the file system failing at a time (the trash refusing among them),
// and a trash that notes only where a file lay, as the Recycle Bin: the
// bin takes the older file under its own name, the name holds a whole
// file after every failure, the older content is at the name or in the
// trash, no temporary file is left, and only a failure shows the box.
TEST(Win32Commands, TheWindowsReplaceLosesNothingWhateverStepFails) {
  const std::vector<uint8_t> fresh = EncodeFile(BytesOf("ABBBBC"), Ext("txt"));
  const std::vector<uint8_t> older = BytesOf("the older a.dun");
  struct Case {
    FaultStep step;
    int skip;
    bool trash_refuses;
  };
  std::vector<Case> cases;
  for (const FaultStep step : {FaultStep::kCreate, FaultStep::kWrite, FaultStep::kSync,
                               FaultStep::kClose, FaultStep::kOpen, FaultStep::kRead,
                               FaultStep::kRename, FaultStep::kLookUp, FaultStep::kRemove}) {
    for (int skip = 0; skip < 3; ++skip) {
      cases.push_back({step, skip, false});
      cases.push_back({step, skip, true});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FaultStepName(c.step)) + " after " + std::to_string(c.skip) +
                 (c.trash_refuses ? ", the trash refusing" : ""));
    TempFolder dir;
    Win32FileSystem real;
    FaultInjectingFileSystem fs(real);
    FakeTrash trash;
    trash.refusal = c.trash_refuses ? EACCES : 0;
    trash.notes_any_path = false;
    FakeReportMemo memo;
    FakeMessageBox box;
    CommandAnimation animation{0, 0, 2};
    FileCommands commands{fs, memo, box, animation, trash};
    dir.Write("a.txt", "ABBBBC");
    dir.Write("a.dun", older);
    fs.FailAt(c.step, c.skip, EIO);
    commands.Compress(dir / "a.txt");
    fs.ClearFaults();
    // A file is left over only by a failed command: the older one, kept
    // when its name could not be given back after the trash refused it,
    // or the new one that could not be removed.
    for (const std::string& name : dir.Names()) {
      if (name == "a.dun" || name == "a.txt") continue;
      EXPECT_FALSE(box.shown.empty()) << name;
      EXPECT_TRUE(dir.Read(name) == older || dir.Read(name) == fresh) << name;
    }
    EXPECT_EQ(dir.Read("a.txt"), BytesOf("ABBBBC"));
    const std::vector<uint8_t> now = dir.Read("a.dun");
    if (box.shown.empty()) {
      EXPECT_EQ(now, fresh);
      ASSERT_EQ(trash.trashed.size(), 1u);
      EXPECT_EQ(trash.trashed[0], dir / "a.dun");
      EXPECT_EQ(trash.folder.Read("0"), older);
      EXPECT_EQ(trash.settled.size(), 1u);
    } else {
      EXPECT_EQ(box.shown[0].text, kCompressFailedText);
      EXPECT_TRUE(now == older || now == fresh);
      if (now == fresh) {
        EXPECT_TRUE(trash.trashed.size() == 1u || dir.Names().size() == 3u);
      }
    }
  }
}

}  // namespace
}  // namespace dunra

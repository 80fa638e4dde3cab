/*
 * Tests BannerTick against the three frame tables by playing the window's wiring: a fixture-owned
 * AnimationState, a setter that ignores text equal to what it shows and counts real changes, and
 * helpers that write the counters as the file commands and the mouse handler do. Run records the
 * on-screen text after every tick, so a held frame shows up as repeated entries even when no
 * change is counted. Expected sequences are built from literal frames, Repeat for pauses and
 * inclusive Frames slices of the tables.
 */
#include "app/banner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dunra {
namespace {

const std::string kCompressed = "    COMPRESSED!";
const std::string kQuestionMarks = " ? ? ? ? ? ? ? ? ? ";

// The banner and the writers of the animation state, as the window wires
// them: the edit box ignores a text equal to the one it shows.
class BannerTest : public ::testing::Test {
 protected:
  void Tick() {
    // The setter goes through SetText, so a frame equal to the current text changes nothing, as
    // banner.h requires of every setter.
    BannerTick(state_, [this](std::string_view text) { SetText(text); });
  }
  // The texts on screen after each of the next `ticks` ticks.
  std::vector<std::string> Run(int ticks) {
    // text_ is sampled after each tick rather than on each change, so ticks that only count
    // idleDelay down still appear, holding the previous text.
    std::vector<std::string> shown;
    for (int i = 0; i < ticks; ++i) {
      Tick();
      shown.push_back(text_);
    }
    return shown;
  }
  // The comma operator sets both fields: the same values FileCommands::Compress writes on success,
  // compressFrame 1 and idleDelay 7.
  void CompressCompletes() { state_.compressFrame = 1, state_.idleDelay = 7; }
  void ExtractCompletes() { state_.extractFrame = 1, state_.idleDelay = 3; }
  // The mouse handler writes the text directly and sets idleDelay to 5. During a running sequence
  // BannerTick ignores idleDelay, so the next tick overwrites the marks and the 5 only replaces
  // the sequence's own pause.
  void MouseMovesOverLeftIcon() {
    SetText(kQuestionMarks);
    state_.idleDelay = 5;
  }
  void SetText(std::string_view text) {
    // The early return keeps changes_ a count of visible changes: entries 10 and 11 of
    // compressFrames are equal and count once.
    if (text == text_) return;
    text_ = text;
    ++changes_;
  }

  AnimationState state_;
  std::string text_;
  int changes_ = 0;
};

std::vector<std::string> Repeat(const std::string& text, int count) {
  return std::vector<std::string>(count, text);
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

template <size_t N>
std::vector<std::string> Frames(const std::array<std::string_view, N>& table, int first, int last) {
  // Both ends are included: Frames(compressFrames, 1, 11) yields the 11 entries 1 to 11.
  return {table.begin() + first, table.begin() + last + 1};
}

void ExpectState(const AnimationState& s, int32_t compress, int32_t extract, int32_t idle,
                 int32_t delay) {
  EXPECT_EQ(s.compressFrame, compress);
  EXPECT_EQ(s.extractFrame, extract);
  EXPECT_EQ(s.idleFrame, idle);
  EXPECT_EQ(s.idleDelay, delay);
}

TEST(BannerFramesTest, TablesHaveTheListedLengthsAndOneEndMark) {
  // One length per entry, the end mark's length 1 last; entry 0 of each sequence table is empty
  // because index 0 is never shown.
  const std::vector<size_t> compress = {0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 15, 1};
  const std::vector<size_t> extract = {0,  2,  4,  6,  9,  11, 13, 15, 15,
                                       15, 17, 19, 19, 19, 19, 19, 0,  1};
  const std::vector<size_t> idle = {
      4,  7, 10, 13, 16, 16, 16, 16, 16, 16, 0,  0,  1, 3, 5,  7,  9,  11, 13, 15, 17, 19, 19,
      19, 0, 16, 16, 0,  0,  16, 16, 0,  0,  16, 16, 0, 0, 10, 13, 16, 16, 18, 15, 16, 17, 10,
      10, 0, 0,  19, 19, 19, 17, 15, 13, 11, 9,  7,  5, 3, 1,  0,  0,  0,  0,  0,  1};
  auto check = [](auto& table, const std::vector<size_t>& lengths, const char* name) {
    SCOPED_TRACE(name);
    ASSERT_EQ(table.size(), lengths.size());
    for (size_t i = 0; i < table.size(); ++i) {
      EXPECT_EQ(table[i].size(), lengths[i]) << "entry " << i;
      // The end mark may appear only at the last index, since ShowAndAdvance stops at the first
      // entry equal to it.
      EXPECT_EQ(table[i] == kFrameEndMark, i + 1 == table.size()) << "entry " << i;
      if (i + 1 == table.size()) continue;
      for (char c : table[i]) {
        EXPECT_TRUE((c >= 'A' && c <= 'Z') || c == '!' || c == ' ')
            << "entry " << i << " holds '" << c << "'";
      }
    }
  };
  check(compressFrames, compress, "compressFrames");
  check(extractFrames, extract, "extractFrames");
  check(idleFrames, idle, "idleFrames");
}

TEST_F(BannerTest, AfterCompressTypesTheWordPausesSevenTicksAndRestartsIdle) {
  // Any idle position would do: a finished sequence resets idleFrame to 0, so idle restarts at "
  // D".
  state_.idleFrame = 40;  // somewhere in the idle cycle
  CompressCompletes();
  const auto expected = Concat({
      {"    C", "    CO", "    COM", "    COMP", "    COMPR", "    COMPRE", "    COMPRES",
       "    COMPRESS", "    COMPRESSE", kCompressed, kCompressed},
      Repeat(kCompressed, 7),  // ticks 12 to 18: the pause
      {"   D", "   D  U"},     // ticks 19, 20
  });
  // Entries 1 to 11 in 11 ticks; after entry 11 the index reaches 12, the end mark, so
  // compressFrame and idleFrame return to 0 while idleDelay keeps its 7.
  const auto shown = Run(11);
  ExpectState(state_, 0, 0, 0, 7);
  EXPECT_EQ(changes_, 10);  // entries 10 and 11 are one visible frame
  // These 7 ticks only count idleDelay from 7 to 0; no text is set, so changes_ stays at 10.
  const auto rest = Run(7);
  ExpectState(state_, 0, 0, 0, 0);
  EXPECT_EQ(changes_, 10);
  EXPECT_EQ(Concat({shown, rest, Run(2)}), expected);
}

TEST_F(BannerTest, AfterExtractSlidesTheWordEndsBlankAndPausesThreeTicks) {
  ExtractCompletes();
  const auto expected = Concat({
      {"ED", "CTED", "RACTED", "EXTRACTED", "  EXTRACTED", "    EXTRACTED", "      EXTRACTED",
       "      EXTRACTED", "      EXTRACTED", "        EXTRACTED", "          EXTRACTED",
       "            EXTRACT", "              EXTRA", "                EXT", "                  T",
       ""},
      Repeat("", 3),  // ticks 17 to 19
      {"   D"},       // tick 20
  });
  // Entries 1 to 16 in 16 ticks, the last one empty; index 17 is the end mark, so the sequence
  // stops with idleDelay still 3. 16 shown entries minus 2 repeats gives 14 changes.
  const auto shown = Run(16);
  ExpectState(state_, 0, 0, 0, 3);
  EXPECT_EQ(changes_, 14);  // entries 7 to 9 are one visible frame
  EXPECT_EQ(Concat({shown, Run(4)}), expected);
}

TEST_F(BannerTest, IdleCycleShowsEveryEntryOnceIn66TicksWithoutAPause) {
  const auto shown = Run(66);
  EXPECT_EQ(shown, Frames(idleFrames, 0, 65));
  EXPECT_EQ(state_.idleFrame, 0);
  EXPECT_EQ(Run(1), std::vector<std::string>{"   D"});
}

TEST_F(BannerTest, CompressDuringCompressRestartsTheSequenceAndPause) {
  CompressCompletes();
  Run(5);
  // Zeroing the delay shows that the second CompressCompletes writes 7 again, not that 7 was left
  // over.
  state_.idleDelay = 0;  // as if the pause had been used up elsewhere
  CompressCompletes();
  // compressFrame goes back to 1, so the whole sequence replays from its first entry.
  EXPECT_EQ(Run(11), Frames(compressFrames, 1, 11));
  ExpectState(state_, 0, 0, 0, 7);
}

TEST_F(BannerTest, CompressDuringExtractPlaysFirstThenExtractResumes) {
  ExtractCompletes();
  Run(4);  // up to "EXTRACTED"; entry 5 is next
  CompressCompletes();
  // Compress is checked first in BannerTick, so extractFrame waits at 5 while 11 compress entries
  // play, then resumes for entries 5 to 16 (12 ticks). idleDelay holds 7, written after the
  // extract's 3.
  const auto shown = Run(11 + 12 + 7 + 1);
  const auto expected = Concat({Frames(compressFrames, 1, 11),
                                Frames(extractFrames, 5, 16),
                                Repeat("", 7),  // the pause written last
                                {"   D"}});
  EXPECT_EQ(shown, expected);
}

TEST_F(BannerTest, ExtractDuringCompressFollowsItWithItsOwnPause) {
  CompressCompletes();
  Run(3);
  ExtractCompletes();
  // Three ticks showed entries 1 to 3; ExtractCompletes did not touch compressFrame, so entry 4 is
  // next.
  EXPECT_EQ(state_.compressFrame, 4);
  // 8 compress entries (4 to 11), 16 extract entries, then the 3-tick pause ExtractCompletes wrote
  // over the 7.
  const auto shown = Run(8 + 16 + 3 + 1);
  const auto expected = Concat(
      {Frames(compressFrames, 4, 11), Frames(extractFrames, 1, 16), Repeat("", 3), {"   D"}});
  EXPECT_EQ(shown, expected);
}

TEST_F(BannerTest, MouseMoveDuringSequenceShowsUntilNextTickAndSetsPauseToFive) {
  CompressCompletes();
  Run(4);
  MouseMovesOverLeftIcon();
  EXPECT_EQ(text_, kQuestionMarks);
  // The marks stand only until the next tick shows entry 5; the mouse's 5 replaced the 7, so
  // kCompressed is held for 5 ticks.
  const auto shown = Run(7 + 5 + 1);
  const auto expected = Concat({Frames(compressFrames, 5, 11), Repeat(kCompressed, 5), {"   D"}});
  EXPECT_EQ(shown, expected);
}

TEST_F(BannerTest, MouseMoveWhileIdleHoldsFiveTicksAfterLastMoveThenContinues) {
  // idleFrame is now 8.
  Run(8);  // idle entries 0 to 7 shown
  MouseMovesOverLeftIcon();
  // These ticks count idleDelay from 5 down to 2; the second move sets it back to 5.
  Run(3);
  MouseMovesOverLeftIcon();  // a later move restarts the hold
  const auto shown = Run(5 + 2);
  const auto expected = Concat({Repeat(kQuestionMarks, 5), Frames(idleFrames, 8, 9)});
  EXPECT_EQ(shown, expected);
}

TEST_F(BannerTest, OutOfRangeIndexEndsTheSequenceInsteadOfReadingPastTheTable) {
  // ShowAndAdvance ends any index at or past N - 1, here 12 of 13, so the first tick resets
  // compressFrame and idleFrame to 0.
  state_.compressFrame = 12;  // the end mark's index; no writer sets it
  state_.idleFrame = 30;
  Tick();
  ExpectState(state_, 0, 0, 0, 0);
  // A negative index ends the extract branch the same way, which also resets the out-of-range
  // idleFrame of 500 to 0; the two ticks after it show idle entries 0 and 1.
  state_.extractFrame = -3;
  state_.idleFrame = 500;
  Tick();
  ExpectState(state_, 0, 0, 0, 0);
  Tick();
  Tick();
  EXPECT_EQ(text_, "   D  U");
}

}  // namespace
}  // namespace dunra

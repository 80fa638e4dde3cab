/*
 * Checks both outcomes of RunShowingStartupFailure against a fake box: a normal run passes its
 * status through and shows nothing, while a throw yields exactly one box.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/fake_message_box.h"

namespace dunra {
namespace {

TEST(Startup, ReturnsTheEventLoopsStatusAndShowsNothing) {
  FakeMessageBox message_box;
  EXPECT_EQ(RunShowingStartupFailure(message_box, [] { return 3; }), 3);
  EXPECT_TRUE(message_box.shown.empty());
}

TEST(Startup, AFailureIsOneStopBoxUnderTheTitleAndEndsWithZero) {
  FakeMessageBox message_box;
  const int status = RunShowingStartupFailure(
      message_box, []() -> int { throw std::runtime_error("'' の設定に失敗しました"); });
  EXPECT_EQ(status, 0);
  ASSERT_EQ(message_box.shown.size(), 1u);
  // The text is what() with a single '.' appended.
  EXPECT_EQ(message_box.shown[0].text, "'' の設定に失敗しました.");
  EXPECT_EQ(message_box.shown[0].caption, "Dunra");
  EXPECT_EQ(message_box.shown[0].flags, MB_OK | MB_ICONSTOP);
}

}  // namespace
}  // namespace dunra

/*
 * Checks QuotedName and DisplayedName side by side on plain names, a newline, a tab and DEL around
 * a quote, and a UTF-8 name ending in ESC.
 */
#include "commands/quoted_name.h"

#include <gtest/gtest.h>

namespace dunra {
namespace {

TEST(QuotedName, WritesControlBytesAsAShellReadsThemBack) {
  struct Case {
    std::string name, quoted, displayed;
  };
  // DisplayedName differs from QuotedName only where no control byte occurs.
  const Case cases[] = {
      {"a.txt", "'a.txt'", "a.txt"},
      {"it's", "'it's'", "it's"},  // no control byte: as it always was
      {"a\nb", "'a'$'\\n''b'", "'a'$'\\n''b'"},
      {"\tit's\x7f", "$'\\t''it'\\''s'$'\\177'", "$'\\t''it'\\''s'$'\\177'"},
      {"caf\xc3\xa9\x1b", "'caf\xc3\xa9'$'\\033'", "'caf\xc3\xa9'$'\\033'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuotedName(c.name), c.quoted);
    EXPECT_EQ(DisplayedName(c.name), c.displayed);
  }
}

}  // namespace
}  // namespace dunra

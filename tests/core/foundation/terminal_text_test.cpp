/*
 * Checks how Latin-1 text gets to a terminal. LocaleReadsUtf8 decides from three locale settings
 * whether UTF-8 is read there, and Latin1ToUtf8 converts a string. Utf8TerminalBuffer sits between
 * an ostream and its target buffer and converts what passes through, one line at a time.
 */
#include "foundation/terminal_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

namespace dk {
namespace {

TEST(TerminalTextTest, TheLocaleThatDecidesIsTheFirstSetOfLcAllLcCtypeAndLang) {
  struct Case {
    // A null pointer is an unset variable, and an empty string counts the same. The first one with
    // content decides alone, so C in lcAll wins over a UTF-8 lang.
    const char *lcAll, *lcCtype, *lang;
    bool utf8;
  };
  const Case cases[] = {
      {nullptr, nullptr, "C.UTF-8", true},
      {nullptr, nullptr, "de_DE.utf8", true},
      {nullptr, nullptr, "en_US.ISO-8859-1", false},
      {nullptr, nullptr, "C", false},
      {nullptr, nullptr, nullptr, false},
      {"", "", "fr_CA.UTF-8", true},
      {"C", nullptr, "en_GB.UTF-8", false},
      {nullptr, "POSIX", "en_GB.UTF-8", false},
      {"en_US.UTF-8", nullptr, "C", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LocaleReadsUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
        << (c.lang ? c.lang : "-");
}

TEST(TerminalTextTest, Latin1BytesBecomeUtf8AndUtf8StaysAsItIs) {
  // 0xE9 becomes C3 A9: its top two bits go into the first byte, its low six into the second. Some
  // literals are split because a hex escape swallows every hex digit that follows, such as the a
  // of "al".
  const std::pair<std::string, std::string> cases[] = {
      {"Montr\xE9"
       "al",
       "Montr\xC3\xA9"
       "al"},
      {"\xB0 \xFF \x80", "\xC2\xB0 \xC3\xBF \xC2\x80"},
      {"plain ASCII\r\n", "plain ASCII\r\n"},
      // A path that already is UTF-8 beside a record's Latin-1 text.
      {"/home/Jos\xC3\xA9/Data: Qu\xE9"
       "bec",
       "/home/Jos\xC3\xA9/Data: Qu\xC3\xA9"
       "bec"},
      // Lead bytes without their continuation, overlong forms and surrogates are Latin-1.
      {"\xC3", "\xC3\x83"},
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
      {"\xE2\x82\xAC \xF0\x9F\x93\xBB", "\xE2\x82\xAC \xF0\x9F\x93\xBB"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Latin1ToUtf8(in), out) << in;
}

TEST(TerminalTextTest, TheBufferPassesWholeLinesAndTheRestAtAFlush) {
  std::ostringstream target;
  Utf8TerminalBuffer buffer(target.rdbuf());
  std::ostream out(&buffer);
  out << "Montr\xE9";
  EXPECT_EQ(target.str(), "") << "half a line waits for its end";
  out << "al\nQu\xE9" << 'b';
  EXPECT_EQ(target.str(),
            "Montr\xC3\xA9"
            "al\n");
  out << std::flush;
  EXPECT_EQ(target.str(),
            "Montr\xC3\xA9"
            "al\nQu\xC3\xA9"
            "b");
}

}  // namespace
}  // namespace dk

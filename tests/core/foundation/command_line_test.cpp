/*
 * Runs ParseCommandLine over a table of argument lists and checks that options are read only up to
 * the first word that is not one, after which everything, even -o, is passed on as the command.
 */
#include "foundation/command_line.h"

#include <gtest/gtest.h>

namespace dk {
namespace {

TEST(CommandLineTest, ParsesOptionsBeforeTheCommand) {
  const struct {
    std::vector<std::string> args;
    std::string dir;
    bool help;
    bool version;
    std::vector<std::string> command;
    // Only the presence of an error text is compared, not its wording.
    bool bad;
  } cases[] = {
      {{}, "", false, false, {}, false},
      {{"-C", "/tmp/x"}, "/tmp/x", false, false, {}, false},
      {{"--help"}, "", true, false, {}, false},
      {{"--version"}, "", false, true, {}, false},
      {{"-C", "d", "check"}, "d", false, false, {"check"}, false},
      {{"export", "stations", "-o", "f"},
       "",
       false,
       false,
       {"export", "stations", "-o", "f"},
       false},
      {{"-C"}, "", false, false, {}, true},
      {{"--frobnicate"}, "", false, false, {}, true},
  };
  for (const auto& c : cases) {
    const CommandLine cl = ParseCommandLine(c.args);
    EXPECT_EQ(cl.workingDir, c.dir);
    EXPECT_EQ(cl.help, c.help);
    EXPECT_EQ(cl.version, c.version);
    EXPECT_EQ(cl.command, c.command);
    EXPECT_EQ(!cl.error.empty(), c.bad);
  }
}

}  // namespace
}  // namespace dk

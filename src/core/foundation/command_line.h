#pragma once
// The dialkeeper command line: dialkeeper [-C DIR] [COMMAND ...], --help, --version.

#include <string>
#include <vector>

namespace dk {

struct CommandLine {
  // The folder to run in; empty means the current directory.
  std::string workingDir;
  bool help = false;
  bool version = false;
  // The command and its arguments; empty opens the windows.
  std::vector<std::string> command;
  // Not empty when the arguments are bad usage; says what was wrong.
  std::string error;
};

// Parses the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
// The usage text printed by --help and after bad usage.
std::string UsageText();

}  // namespace dk

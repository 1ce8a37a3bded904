#pragma once
// Runs a small Python script on a written listing, for the tests that check our files with the
// readers other programs use (xml.etree, csv).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace dk::test {

struct ScriptRun {
  bool ok = false;
  // Standard output, or standard output and error together when the script failed.
  std::string output;
};

// Writes script beside file and runs it with file as its only argument.
inline ScriptRun RunPythonOn(const std::string& script, const std::filesystem::path& file) {
  const std::filesystem::path scriptFile = file.parent_path() / "script.py";
  std::ofstream(scriptFile) << script;
  const std::string command = "python3 '" + scriptFile.string() + "' '" + file.string() + "' 2>&1";
  ScriptRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  run.ok = pclose(pipe) == 0;
  return run;
}

}  // namespace dk::test

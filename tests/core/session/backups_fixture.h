#pragma once
// A started folder with what the backup and restore tests look at: the backups folder, the
// names it lists, a clock to set, and every file of a folder with its bytes.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "session/backups.h"
#include "store_fixture.h"

namespace dk::test {

// Every file of a folder with its bytes, a lock file of an earlier version left out (it belongs
// to a running program, not to the data).
inline std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename() != "dialkeeper.lock")
      files[e.path().filename().string()] = ReadBytes(e.path());
  return files;
}

class BackupsFixture : public StoreFixture {
 protected:
  std::filesystem::path Backups() const { return dir.Path() / "Backups"; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const BackupEntry& e : ListBackups(Backups())) names.push_back(e.name);
    return names;
  }
  void SetTime(int hour, int minute, int second) {
    static_cast<FixedClock&>(ctx->GetClock()).Set({2026, 12, 15, hour, minute, second, 0});
  }
};

}  // namespace dk::test

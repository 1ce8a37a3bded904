// The folders around Data after an operation: what a backup, the removal of an old one or a
// restore leaves behind when it stops half-way, and whether every backup listed is whole.

#include <fstream>
#include <sstream>

#include "crash_driver.h"
#include "session/backups.h"

namespace dk::crash {

namespace {

// What the set-up puts in the working folder, and what the program keeps there.
bool BelongsInWorkingFolder(const std::string& name) {
  for (const std::string_view kept :
       {Context::kDataFolderName, kBackupsFolderName, kManifestFile, kImportListing, kMergeListing,
        kRestoreSource, kRestoreManifest})
    if (name == kept) return true;
  // The activity logs and their archives ("Debug.log.1").
  for (const std::string_view log : {"Debug.log", "special.log", "IO.log"})
    if (name.starts_with(log)) return true;
  return false;
}

std::string ReadBytes(const fs::path& file, bool& found) {
  std::ifstream in(file, std::ios::binary);
  found = static_cast<bool>(in);
  std::ostringstream bytes;
  if (found) bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

std::map<std::string, std::string> ReadRecordFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : RecordFileNames()) {
    bool found = false;
    std::string bytes = ReadBytes(folder / name, found);
    if (found) files[name] = std::move(bytes);
  }
  return files;
}

void CheckWorkingFolder(const fs::path& dir, std::vector<std::string>& problems) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!BelongsInWorkingFolder(name))
      problems.push_back("the working folder holds " + name + ", left by an unfinished operation");
  }
  const fs::path backups = dir / kBackupsFolderName;
  for (const auto& entry : fs::directory_iterator(backups, ec)) {
    const std::string name = entry.path().filename().string();
    // A backup being made (".partial-") or removed is hidden until it is whole or gone.
    if (name.starts_with("."))
      problems.push_back("Backups holds " + name + ", left by an unfinished backup or removal");
  }
}

void CheckBackupsWhole(const fs::path& dir, const std::map<std::string, std::string>& recordFiles,
                       const std::string& reportedName, std::vector<std::string>& problems) {
  bool reportedListed = false;
  for (const BackupEntry& entry : ListBackups(dir / kBackupsFolderName)) {
    reportedListed = reportedListed || entry.name == reportedName;
    const fs::path folder = dir / kBackupsFolderName / entry.name;
    for (const auto& [name, bytes] : recordFiles) {
      bool found = false;
      const std::string copy = ReadBytes(folder / name, found);
      if (!found)
        problems.push_back("the backup " + entry.name + " is listed without " + name);
      else if (copy != bytes)
        problems.push_back("the backup " + entry.name + " holds a " + name + " of " +
                           std::to_string(copy.size()) + " bytes that is not the data folder's (" +
                           std::to_string(bytes.size()) + " bytes)");
    }
  }
  if (!reportedName.empty() && !reportedListed)
    problems.push_back("the backup " + reportedName + " was reported made but is not listed");
}

}  // namespace dk::crash

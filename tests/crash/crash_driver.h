#pragma once
// The crash-test driver: builds a small data folder, runs one storage operation on it (while the
// preloaded crash library may kill it or fail a write), and checks the folder afterwards. The
// operations print one line per outcome they report, so that a kill leaves exactly what was
// reported in their output.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "session/context.h"

namespace dk::crash {

namespace fs = std::filesystem;

// What the operations change in the folder the set-up builds.
inline constexpr int32_t kSavedReportStation = 3;
inline constexpr int32_t kSavedReportLocation = 2;
inline constexpr std::string_view kSavedReportText = "Heard again during the crash test";
inline constexpr int32_t kDeletedStation = 7;
inline constexpr int32_t kRenamedLocation = 1;
inline constexpr std::string_view kLocationNameBefore = "Home QTH";
inline constexpr std::string_view kLocationNameAfter = "Home QTH by the lake";
// Call signs of the log entries in the import listing start with this; none stored before do.
inline constexpr std::string_view kImportedCallPrefix = "XIMP";
// Search/Replace puts this location in place of another in every report and log entry.
inline constexpr int32_t kSearchedLocation = 1;
inline constexpr int32_t kReplacingLocation = 3;
inline constexpr std::string_view kReplacingLocationName = "Hilltop";
// The merge listing holds stations 1 to kMergedStations with a slogan and another city.
inline constexpr int32_t kMergedStations = 15;
inline constexpr std::string_view kMergedCity = "Shelbyville";
std::string MergedSlogan(int32_t stationId);
// The backup with pruning runs with this many kept, and that many backups already made.
inline constexpr int kKeptBackups = 2;

// Files the set-up writes beside the data folder.
inline constexpr std::string_view kManifestFile = "crash-manifest.txt";
inline constexpr std::string_view kImportListing = "import-listing.xml";
inline constexpr std::string_view kMergeListing = "merge-listing.xml";
// A working folder holding only "Backups/<name>": a backup of another state of the folder
// (station 7 deleted, location 1, equipment item 2 and band 2 renamed, a third network), which
// the restore moves into the case's Backups before it begins; its records are in the manifest.
inline constexpr std::string_view kRestoreSource = "restore-source";
inline constexpr std::string_view kRestoreManifest = "restore-manifest.txt";

// A context on dir with the fixed clock every run uses; not started.
std::unique_ptr<Context> MakeContext(const fs::path& dir);
// Prints one outcome line and flushes it at once.
void Say(const std::string& line);
// The record files a backup must hold, one per kind.
std::vector<std::string> RecordFileNames();
// Counting of the crash library: held from the start of main, armed where the operation begins.
void HoldCounting();
void ArmCounting();

// Calls f.template operator()<Rec>() for each of the eight kinds.
template <class F>
void ForEachKind(F&& f) {
  f.template operator()<LocationRec>();
  f.template operator()<NetworkRec>();
  f.template operator()<EquipSetRec>();
  f.template operator()<EquipmentRec>();
  f.template operator()<StationRec>();
  f.template operator()<ReceptionReportRec>();
  f.template operator()<LogEntryRec>();
  f.template operator()<RadioBandRec>();
}

// Every live main record of the folder by kind name and identifier, as slot bytes.
using Manifest = std::map<std::string, std::map<int32_t, std::string>, std::less<>>;
Manifest TakeManifest(Database& db);
// False with *error set when the file cannot be written.
bool WriteManifest(const Manifest& manifest, const fs::path& file, std::string* error);
// False with *error set when the file is missing or a line is not a manifest line.
bool ReadManifest(const fs::path& file, Manifest& manifest, std::string* error);

// The subcommands; each returns the exit status (0 success, 1 failure reported).
int RunSetup(const fs::path& dir);
int RunSave(const fs::path& dir);
int RunDelete(const fs::path& dir);
int RunRename(const fs::path& dir);
int RunImport(const fs::path& dir, const fs::path& listing);
int RunStartup(const fs::path& dir);
int RunBackup(const fs::path& dir);
int RunRestore(const fs::path& dir);
int RunReplace(const fs::path& dir);
int RunMerge(const fs::path& dir, const fs::path& listing);
int RunVerify(const fs::path& dir, const fs::path& opLog);

// The checks of the folders around Data, made by verify: each appends one line per problem.
// Leftovers of an unfinished backup, removal or restore in the working folder, Backups and Data.
void CheckWorkingFolder(const fs::path& dir, std::vector<std::string>& problems);
// Every listed backup holds the record files of data, byte for byte, and the backup reported
// made (when not empty) is listed.
void CheckBackupsWhole(const fs::path& dir, const std::map<std::string, std::string>& recordFiles,
                       const std::string& reportedName, std::vector<std::string>& problems);
// The record files of a folder by name, as bytes; a missing one is left out.
std::map<std::string, std::string> ReadRecordFiles(const fs::path& folder);

}  // namespace dk::crash

/*
 * Drives the import window, where each kind of record has a row with a file name, counts and an
 * import button. Browse puts a file in a row, Import checks and reads it and stages its records in
 * m_session, and Done backs up and then has the session finalize what is staged. Back discards the
 * staged records instead. Activate must run first, as it clears the rows and begins the session.
 * The unique and merge boxes are shared by the rows, so Import locks them once staging depends on
 * them, and Done and Activate release them.
 */
#include "exchange/import_center_screen.h"

#include <filesystem>
#include <system_error>

#include "exchange/import_file.h"
#include "exchange/sheet_text.h"
#include "session/backups.h"

namespace dk {

namespace {

// What kept a file from being staged as the operator reads it: the file, the line and what is
// wrong there, and what of the file is staged.
std::string RefusalMessage(const std::string& path, const ImportFileResult& result) {
  const ImportReadResult& read = result.read;
  std::string message = "The import of " + path + " stopped";
  // A line of 0 or less means the problem has no line to name, and the message then leaves that
  // part out.
  if (read.line > 0) message += " at line " + std::to_string(read.line);
  message += ": " + read.Describe() + ".";
  return message + (result.staged > 0
                        ? " The records staged before it stay staged; press Back to forget them."
                        : " Nothing of the file was staged.");
}

}  // namespace

// The rows must stand in the order of ImportCategory, because Import uses the category's number as
// an index here. The third field is looked for in the file's path; without its first letter,
// "ocations" fits both "Locations.csv" and "locations.csv". The empty names belong to categories
// that count no broken links.
const std::array<ImportCenterScreen::RowInfo, kImportCategoryCount>& ImportCenterScreen::Rows() {
  static const std::array<RowInfo, kImportCategoryCount> kRows = {{
      {ImportCategory::kLocations, "Locations:", "ocations", "Not a locations file.",
       "fLocFileName", "fLocRecs", "", "Button11", "Button1"},
      {ImportCategory::kNetworks, "Networks:", "etworks", "Not a networks file.", "fNetFileName",
       "fNetRecs", "", "Button17", "Button10"},
      {ImportCategory::kEquipment, "Equipment Items:", "quipment", "Not an equipment file.",
       "fEquipFileName", "fEquipRecs", "", "Button12", "Button2"},
      {ImportCategory::kEquipSets, "Equipment Sets:", "quipmentSets", "Not an Equipment Sets file.",
       "fESFileName", "fESRecs", "fBrES", "Button13", "Button3"},
      {ImportCategory::kStations, "Stations:", "ations", "Not a stations file.", "fStationFileName",
       "fStnRecs", "fBrStn", "Button14", "Button4"},
      {ImportCategory::kReceptionReports, "Reception Reports:", "eceptionReports",
       "Not a reception reports file.", "fRRFileName", "fRRRecs", "fBrRR", "Button15", "Button5"},
      {ImportCategory::kLogEntries, "Log Entries:", "ogEntries", "Not a Log Entries file.",
       "fLogFileName", "fLogRecs", "fBrLog", "Button16", "Button6"},
  }};
  return kRows;
}

ImportCenterScreen::ImportCenterScreen(Context& ctx, Host& host, WaitScreen& wait)
    : m_ctx(ctx), m_host(host), m_wait(wait), m_session(ctx, host) {
  // The callback lets the host handle events when the session gives it a turn. It keeps this, so
  // the screen must stay at the same address for as long as the session may call it.
  m_session.SetTurn([this] { m_host.ProcessEvents(); });
}

void ImportCenterScreen::Activate() {
  for (const RowInfo& info : Rows()) {
    Row& row = RowOf(info.category);
    row.fileName.text.clear();
    row.records.text = "0";
    row.broken.text = "0";
    // Locations to equipment sets wait for Browse; the later rows keep their button as it was.
    if (info.category <= ImportCategory::kEquipSets) row.import.enabled = false;
  }
  // Import may have locked both boxes. An enabled cbUnique also tells the next Import to read the
  // mode anew.
  cbUnique.checked = false;
  cbUnique.enabled = true;
  cbMerge.checked = false;
  cbMerge.enabled = true;
  Button8.enabled = false;
  closeRequested = false;
  m_session.Begin();
}

void ImportCenterScreen::Browse(ImportCategory category) {
  const auto chosen = m_host.ChooseOpenFile(kOpenCaption, kOpenFolder,
                                            "Listings (*.txt *.csv *.xml);;ADIF log files "
                                            "(*.adi);;All files (*)");
  // A cancelled dialog leaves the row's earlier file and button as they were.
  if (!chosen) return;
  Row& row = RowOf(category);
  row.fileName.text = *chosen;
  row.import.enabled = true;
}

// Judges the file by its path alone, without reading it, and tells the operator the first thing
// wrong. Import relies on a true result meaning that the path contains a dot.
bool ImportCenterScreen::FileNameAccepted(const RowInfo& info, const std::string& path) {
  std::error_code error;
  if (path.empty() || !std::filesystem::exists(path, error)) {
    m_host.Inform(kCaption, kCannotLocate);
    return false;
  }
  // Without this test, Import would call substr with npos for the extension, which throws.
  if (path.rfind('.') == std::string::npos) {
    m_host.Inform(kCaption, kNoFiletype);
    return false;
  }
  // Other loggers name their ADIF files as they please: only the row tells the kind.
  if (path.substr(path.rfind('.')) == ".adi") {
    if (info.category == ImportCategory::kLogEntries) return true;
    m_host.Inform(kCaption, kAdifForLogEntries);
    return false;
  }
  // The search is case-sensitive and covers the whole path, folders included.
  if (path.find(info.word) == std::string::npos) {
    m_host.Inform(kCaption, info.notThisKind);
    return false;
  }
  return true;
}

// Runs both during staging, from the progress callback, and once after it. Rows without broken
// links keep the "0" set by Activate or Done.
void ImportCenterScreen::ShowCounts(ImportCategory category, int32_t count) {
  Row& row = RowOf(category);
  row.records.text = std::to_string(count);
  if (HasBrokenLinks(category)) row.broken.text = std::to_string(m_session.BrokenLinks(category));
}

void ImportCenterScreen::Import(ImportCategory category) {
  const RowInfo& info = Rows()[static_cast<size_t>(category)];
  Row& row = RowOf(category);
  const std::string path = row.fileName.text;
  if (!FileNameAccepted(info, path)) return;
  // Rests on the enum order: stations, reception reports and log entries come last and ask before
  // going on; the four before them do not.
  const bool large = category >= ImportCategory::kStations;
  if (large && !m_host.AskYesNo(kProceedCaption, kProceedQuestion)) return;
  // Cut at the last dot, so "stations.old.csv" gives ".csv".
  const std::string extension = path.substr(path.rfind('.'));
  ListingFormat format = ListingFormat::kText;
  if (extension == ".txt") {
    m_ctx.Log().Info("Text file");
  } else if (extension == ".csv") {
    format = ListingFormat::kCsv;
    m_ctx.Log().Info("CSV file");
  } else if (extension == ".xml") {
    format = ListingFormat::kXml;
    m_ctx.Log().Info("XML file");
  } else if (extension == ".adi") {
    // Reached for log entries alone, since FileNameAccepted turns .adi away from the other rows.
    format = ListingFormat::kAdif;
    m_ctx.Log().Info("ADIF file");
  } else {
    m_host.Inform(kCaption, kNotAllowable);
    return;
  }
  // Read before anything on the screen is changed, so a failure here leaves the boxes unlocked and
  // shows no wait window.
  const ImportFileContent file = ReadImportFile(path);
  if (!file.content) {
    m_host.Inform(kCaption, file.problem == kImportFileMissing ? std::string(kCannotLocate)
                                                               : path + ": " + file.problem + ".");
    return;
  }
  // Both CSV formats share the extension, so the content decides which of them is read.
  if (format == ListingFormat::kCsv && IsSheetContent(*file.content)) {
    format = ListingFormat::kSheet;
    m_ctx.Log().Info("Spreadsheet file");
  }
  // Needs a display to be set; without one the log entries are staged with no wait window.
  const bool waitNotice = category == ImportCategory::kLogEntries && m_display;
  if (waitNotice) {
    m_wait.Activate();
    m_wait.lStatus.caption = WaitScreen::kInitialStatus;
    // Disabled for the time of the staging; enabled again below once Stage has returned.
    m_wait.Button1.enabled = false;
    m_display->ShowWaitWindow();
  }
  // The first staging fixes the mode and locks the box, so later categories are staged with the
  // same mode until Done or Activate unlocks it. Changing cbUnique in between would otherwise mix
  // two modes in one import.
  if (cbUnique.enabled) m_uniqueMode = cbUnique.checked;
  cbUnique.enabled = false;
  if (category == ImportCategory::kStations) {
    // Staged for a merge, the stations count against the quota only where they would add one:
    // the box then stays ticked until Done so that they are merged. Ticked later, Done still
    // merges, but the quota has counted every row.
    m_session.SetMergeStations(cbMerge.checked);
    if (cbMerge.checked) cbMerge.enabled = false;
  }
  // category is captured by value and the session's second number is ignored. The row is updated
  // before onProgress runs, so a repaint there shows the new counts.
  m_session.SetProgress([this, category](int32_t count, int32_t) {
    ShowCounts(category, count);
    if (onProgress) onProgress();
  });
  const ImportFileResult result = m_session.Stage(category, format, *file.content, m_uniqueMode);
  // Removed so that later work in the session does not write its counts into this category's row.
  m_session.SetProgress({});
  // Shows the final number even if the last progress call came earlier, and also when the file was
  // refused partway.
  ShowCounts(category, result.staged);
  // Must come before the return for a refused file, or the wait window would keep a disabled
  // button. The window is not closed here.
  if (waitNotice) {
    m_wait.Button1.enabled = true;
    m_display->RefreshWaitWindow();
  }
  // A refused file leaves the row's import button enabled, so the operator can try again, and does
  // not itself enable Button8.
  if (!result.read.ok) {
    m_host.Inform(kCaption, RefusalMessage(path, result));
    return;
  }
  // Keeps the same file from being staged twice by a second click; Browse enables the button
  // again.
  row.import.enabled = false;
  // A file with no records leaves Button8 alone, as an earlier category may already have enabled
  // it.
  if (result.staged > 0) Button8.enabled = true;
  std::string notes;
  for (const std::string& note : result.read.notes) notes += "\n" + note;
  if (!notes.empty()) m_host.Inform(kCaption, path + ":" + notes);
}

void ImportCenterScreen::Done() {
  // Noted before Finalize, which changes what is staged; the loop below needs to know which rows
  // took part.
  std::array<bool, kImportCategoryCount> staged{};
  for (const RowInfo& info : Rows())
    staged[static_cast<size_t>(info.category)] = m_session.IsStaged(info.category);
  m_session.SetMergeStations(cbMerge.checked);
  // An import cannot be undone other than from the backup made just before it.
  const BackupOutcome backup = MakeBackup(m_ctx, "import");
  if (!backup.ok) m_host.Inform(kCaption, backup.message);
  const ImportDoneResult done = m_session.Finalize();
  for (const RowInfo& info : Rows()) {
    if (!staged[static_cast<size_t>(info.category)]) continue;
    Row& row = RowOf(info.category);
    // From the category that stopped Done on, nothing is staged any more: the row offers its
    // file again.
    const bool again = done.stoppedAt && info.category >= *done.stoppedAt;
    // If Done stops at equipment sets, staged locations, networks and equipment are cleared, while
    // staged equipment sets and later rows keep their file name and get their button back.
    row.import.enabled = again;
    if (!again) row.fileName.text.clear();
    row.records.text = "0";
    row.broken.text = "0";
  }
  Button8.enabled = false;
  // With nothing staged any more, the mode may be chosen afresh for the next import.
  cbUnique.enabled = true;
  cbMerge.enabled = true;
  // A failure shows its own message, and a successful import without a station merge shows no box
  // here. The merge counts are read from the stations' slot of each result array.
  if (!done.ok) {
    m_host.Inform(kCaption, done.message);
  } else if (cbMerge.checked && staged[static_cast<size_t>(ImportCategory::kStations)]) {
    const size_t slot = static_cast<size_t>(ImportCategory::kStations);
    m_host.Inform(kCaption, "Stations merged: " + std::to_string(done.imported[slot]) + " added, " +
                                std::to_string(done.updated[slot]) + " updated, " +
                                std::to_string(done.unchanged[slot]) + " unchanged.");
  }
}

// Drops what was staged but not finalized; earlier completed imports are not undone here. The
// window is not closed directly: closeRequested asks for it, and Activate clears the flag for the
// next showing.
void ImportCenterScreen::Back() {
  m_session.Discard();
  closeRequested = true;
}

}  // namespace dk

/*
 * Carries out one import from the command line in a single pass: the words are parsed, the format
 * is settled, the file is read whole, and an import session stages its records and then moves them
 * into the main stores. Every check that can refuse the file comes before the backup and the
 * finalizing, so those refusals leave the main stores untouched. Results go to the output stream
 * and problems to the error stream, and the first failure that ends the run decides the exit code.
 */
#include "exchange/import_command.h"

#include <filesystem>
#include <optional>

#include "exchange/export_command.h"
#include "exchange/import_file.h"
#include "exchange/import_session.h"
#include "exchange/sheet_text.h"
#include "session/backups.h"

namespace dk {
namespace {

constexpr int kOk = 0, kFailed = 1, kBadUsage = 2;

// The categories in the order of the export command's kind names (radio bands have none).
constexpr ImportCategory kCategoryOfKind[] = {
    ImportCategory::kStations,  ImportCategory::kReceptionReports, ImportCategory::kLogEntries,
    ImportCategory::kLocations, ImportCategory::kEquipSets,        ImportCategory::kEquipment,
    ImportCategory::kNetworks};

// The category and the file stay empty until a word fills them; Parse relies on this to tell the
// first plain word (the kind) from the second (the file).
struct ImportRequest {
  std::optional<ImportCategory> category;
  std::string kindName;
  std::optional<std::string> file;
  bool unique = false;
  bool merge = false;
};

// Returns an empty string when the request is complete, otherwise what was wrong, without prefix
// or line end. Options may stand before, between or after the two plain words. A lone "-" is too
// short to count as an option and is taken as a plain word.
std::string Parse(const std::vector<std::string>& args, ImportRequest& request) {
  for (const std::string& word : args) {
    if (word == "--unique") {
      request.unique = true;
    } else if (word == "--merge") {
      request.merge = true;
    } else if (word.size() > 1 && word[0] == '-') {
      return "unknown import option " + word;
    } else if (!request.category) {
      // Both arrays are matched by index, so their order must stay the same. The bound is the size
      // of the category array: an export kind past its end is reported as unknown.
      for (size_t i = 0; i < std::size(kCategoryOfKind); ++i)
        if (kExportKindNames[i] == word) request.category = kCategoryOfKind[i];
      if (!request.category) return "unknown import kind " + word;
      request.kindName = word;
    } else if (!request.file) {
      request.file = word;
    } else {
      return "import takes one kind and one file, not " + word;
    }
  }
  if (!request.category || !request.file) return "import needs a kind and a file";
  // Checked only after the loop, because --merge may come before the kind it depends on.
  if (request.merge && request.category != ImportCategory::kStations)
    return "--merge is for stations only (import stations FILE --merge)";
  return {};
}

// The quota notice of the command: its message on the error stream.
class StreamNotice : public QuotaNotice {
 public:
  explicit StreamNotice(std::ostream& err) : m_err(err) {}
  void ShowQuotaNotice(const std::string& message) override {
    m_err << "dialkeeper: " << message << "\n";
    reached = true;
  }
  bool reached = false;

 private:
  std::ostream& m_err;
};

std::string Records(int32_t n) { return std::to_string(n) + (n == 1 ? " record" : " records"); }

// The comparison is exact, case included: "log.csv" is CSV, while "log.CSV" yields no format and
// is refused.
std::optional<ListingFormat> FormatOf(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".txt") return ListingFormat::kText;
  if (extension == ".csv") return ListingFormat::kCsv;
  if (extension == ".xml") return ListingFormat::kXml;
  if (extension == ".adi") return ListingFormat::kAdif;
  return std::nullopt;
}

}  // namespace

int RunImportCommand(Context& ctx, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err) {
  ImportRequest request;
  if (const std::string wrong = Parse(args, request); !wrong.empty()) {
    err << "dialkeeper: " << wrong << "\n";
    return kBadUsage;
  }
  std::filesystem::path file(*request.file);
  // A relative name is resolved against the context's working directory, not the process's current
  // one; messages keep the name as it was typed.
  if (file.is_relative()) file = ctx.WorkingDir() / file;
  std::optional<ListingFormat> format = FormatOf(file);
  if (!format) {
    err << "dialkeeper: " << *request.file
        << ": Not an allowable filetype (.txt, .csv or .xml; .adi for log-entries)\n";
    return kFailed;
  }
  if (format == ListingFormat::kAdif && request.category != ImportCategory::kLogEntries) {
    err << "dialkeeper: an ADIF file (.adi) imports as log-entries only (import log-entries "
        << *request.file << ")\n";
    return kBadUsage;
  }
  if (format == ListingFormat::kAdif && request.unique) {
    err << "dialkeeper: --unique compares the record identifiers of a listing; an ADIF file "
           "has none\n";
    return kBadUsage;
  }
  const ImportFileContent read = ReadImportFile(file);
  if (!read.content) {
    err << "dialkeeper: " << *request.file << ": " << read.problem << "\n";
    return kFailed;
  }
  // A sheet shares the .csv extension and can be told apart only by its content, so the format is
  // corrected after the read and before staging.
  if (format == ListingFormat::kCsv && IsSheetContent(*read.content))
    format = ListingFormat::kSheet;
  // Declared before the session, which receives it by reference, so that it is destroyed after the
  // session.
  StreamNotice notice(err);
  ImportSession session(ctx, notice);
  session.Begin();
  session.SetMergeStations(request.merge);
  const ImportCategory category = *request.category;
  const ImportFileResult result = session.Stage(category, *format, *read.content, request.unique);
  // A listing that fails partway may already have staged records; they are discarded, and the
  // return comes before the backup and Finalize.
  if (!result.read.ok) {
    session.Discard();
    err << "dialkeeper: " << *request.file;
    if (result.read.line > 0) err << ":" << result.read.line;
    err << ": " << result.read.Describe() << "; nothing was imported\n";
    return kFailed;
  }
  out << "Staged " << Records(result.staged) << " from " << *request.file;
  if (result.skipped > 0) out << "; " << result.skipped << " already stored skipped";
  if (HasBrokenLinks(category)) {
    const int32_t broken = session.BrokenLinks(category);
    out << "; " << broken << (broken == 1 ? " broken link" : " broken links");
  }
  out << "\n";
  for (const std::string& note : result.read.notes) out << *request.file << ": " << note << "\n";
  // An import cannot be undone other than from the backup made just before it.
  const BackupOutcome backup = MakeBackup(ctx, "import");
  // A failed backup is reported, but the import goes on.
  if (!backup.ok) err << "dialkeeper: " << backup.message << "\n";
  const ImportDoneResult done = session.Finalize();
  if (!done.ok) {
    err << "dialkeeper: " << done.message << "\n";
    return kFailed;
  }
  // The per-category counts are indexed by the enum's value.
  const size_t slot = static_cast<size_t>(category);
  // The total covers every staged station that was handled: 2 added, 3 updated and 1 unchanged
  // print as "Merged 6 records".
  if (request.merge)
    out << "Merged " << Records(done.imported[slot] + done.updated[slot] + done.unchanged[slot])
        << " into " << request.kindName << ": " << done.imported[slot] << " added, "
        << done.updated[slot] << " updated, " << done.unchanged[slot] << " unchanged";
  else
    out << "Imported " << Records(done.imported[slot]) << " into " << request.kindName;
  if (done.skipped[slot] > 0) out << "; " << done.skipped[slot] << " already stored skipped";
  out << "\n";
  // Tested after Finalize on purpose: the records staged before the quota was reached are stored,
  // yet the exit code still tells a script that the import is incomplete.
  if (result.stopped) {
    err << "dialkeeper: the quota stopped the import; the records after the first " << result.staged
        << " were not imported\n";
    return kFailed;
  }
  return kOk;
}

}  // namespace dk

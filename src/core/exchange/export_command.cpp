/*
 * Turns the words after the command name into one listing file and an exit code. Parse sorts the
 * words into an ExportRequest, Inapplicable and OutputRefusal check it, and ChoiceOf turns it into
 * the same ExportChoice the Data Center uses. RunExportCommand then makes the listing, picks the
 * target path and writes it. The checking steps share one error text that is empty while nothing
 * is wrong, and each runs only if the steps before it found nothing. Bad usage is therefore
 * reported before a listing is made or a file is touched.
 */
#include "exchange/export_command.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "exchange/data_center_screen.h"
#include "exchange/listing_driver.h"
#include "foundation/text_file.h"
#include "foundation/text_utils.h"
#include "session/backups.h"

namespace dk {
namespace {

constexpr int kOk = 0, kFailed = 1, kBadUsage = 2;

// The words as typed, not yet looked up in the records. An unset optional means the option was not
// given; kindName keeps the typed kind for the message in Inapplicable.
struct ExportRequest {
  std::optional<ListingKind> kind;
  std::optional<ListingFormat> format;
  std::string kindName;
  bool condensed = false;
  std::optional<std::string> location, equipSet, band, from, to, file;
};

// Looks word up by position: "csv" is names[1], so it gives values[1], which is
// ListingFormat::kCsv. The match is exact, and no match gives nullopt.
template <class T, size_t N, size_t M>
std::optional<T> Named(std::string_view word, const std::string_view (&names)[N],
                       const std::array<T, M>& values) {
  // This ties the lengths together but not the order: an entry moved in one array must be moved in
  // the other, or a name silently selects the wrong value.
  static_assert(N == M);
  for (size_t i = 0; i < N; ++i)
    if (names[i] == word) return values[i];
  return std::nullopt;
}

// The option's value slot, or null for a word that is no option taking a value.
std::optional<std::string>* ValueOf(ExportRequest& request, std::string_view word) {
  if (word == "--location") return &request.location;
  if (word == "--equipment-set") return &request.equipSet;
  if (word == "--band") return &request.band;
  if (word == "--from") return &request.from;
  if (word == "--to") return &request.to;
  if (word == "-o") return &request.file;
  return nullptr;
}

// Position decides the meaning: the first bare word is the kind, the second the format, a third is
// refused. Options may stand between them. Returns the complaint, or the empty text when the word
// was taken.
std::string Positional(ExportRequest& request, const std::string& word) {
  if (!request.kind) {
    request.kind = Named(word, kExportKindNames, DataCenterScreen::kRadioKinds);
    request.kindName = word;
    return request.kind ? "" : "unknown export kind " + word;
  }
  if (!request.format) {
    request.format = Named(word, kExportFormatNames, DataCenterScreen::kFormats);
    return request.format ? "" : "unknown export format " + word;
  }
  return "export takes one kind and one format, not " + word;
}

// Reads the words into request; returns what was wrong, or the empty text.
std::string Parse(const std::vector<std::string>& args, ExportRequest& request) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--condensed") {
      request.condensed = true;
    } else if (std::optional<std::string>* value = ValueOf(request, word)) {
      // The bound is tested before args[i + 1] is read. The value is consumed with ++i, so the
      // loop does not go on to take it for a kind or a format.
      if (i + 1 >= args.size() || args[i + 1].empty()) return word + " needs a value";
      // value points at the slot inside request, so a slot already filled means the option came
      // earlier; the first value is not overwritten.
      if (*value) return word + " is given twice";
      *value = args[++i];
    } else if (word.size() > 1 && word[0] == '-') {
      // A lone "-" does not get here, because of the length test; it goes to Positional and is
      // refused there as a bare word.
      return "unknown export option " + word;
    } else if (std::string wrong = Positional(request, word); !wrong.empty()) {
      return wrong;
    }
  }
  if (!request.kind || !request.format) return "export needs a kind and a format";
  return {};
}

// What does not apply to the kind: filters outside stations, reports and log entries, dates
// outside reports and log entries.
std::string Inapplicable(const ExportRequest& request) {
  // Requires a request that Parse accepted: kind and format are dereferenced without a check.
  const ListingKind kind = *request.kind;
  const bool dated = kind == ListingKind::kReceptionReports || kind == ListingKind::kLogEntries;
  const bool filtered = dated || kind == ListingKind::kStations;
  // The rows hold references into request, so the table must not outlive it. The first misplaced
  // option in table order is reported, whatever the order typed: networks with --to and --band
  // complains about --band.
  const struct {
    const std::optional<std::string>& value;
    const char* option;
    bool applies;
  } options[] = {{request.location, "--location", filtered},
                 {request.equipSet, "--equipment-set", filtered},
                 {request.band, "--band", filtered},
                 {request.from, "--from", dated},
                 {request.to, "--to", dated}};
  for (const auto& o : options)
    if (o.value && !o.applies)
      return std::string(o.option) + " does not apply to a " + request.kindName + " listing";
  // Asked last, so a misplaced option is reported before a format that cannot list the kind.
  if (const std::string refusal = FormatRefusal(kind, *request.format); !refusal.empty())
    return refusal + " (export reception-reports adif, export log-entries adif)";
  return {};
}

// The list entry of the identifier text, as the Data Center's list shows it.
std::optional<std::string> EntryOf(Context& ctx, FilterList list, const std::string& text) {
  if (!IsDecimalInteger(text)) return std::nullopt;
  // Held in 64 bits so that a number above the int32_t range can be recognised and refused instead
  // of being narrowed to some other record's identifier.
  const int64_t id = IntegerOf(text);
  if (id <= 0 || id > std::numeric_limits<int32_t>::max()) return std::nullopt;
  const FilterListEntries filled = FillFilterList(ctx, list);
  // Starts at 1 because entry 0 is "(All)". The identifier is compared, but the whole entry is
  // returned, as ExportChoice holds entries: "7" gives "Radio Net (#7)".
  for (size_t i = 1; i < filled.entries.size(); ++i)
    if (FilterIdOfEntry(filled.entries[i]) == id) return filled.entries[i];
  return std::nullopt;
}

// "YYYY-MM-DD", a real date within the picker's range.
std::optional<CalendarDate> DateOf(const std::string& text, CalendarDate low, CalendarDate high) {
  // Fixing the length and both dashes first makes the substr offsets below valid: year at 0, month
  // at 5, day at 8.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const std::string_view t(text);
  if (!IsDecimalInteger(t.substr(0, 4)) || !IsDecimalInteger(t.substr(5, 2)) ||
      !IsDecimalInteger(t.substr(8, 2)))
    return std::nullopt;
  const CalendarDate d{static_cast<int>(IntegerOf(t.substr(0, 4))),
                       static_cast<int>(IntegerOf(t.substr(5, 2))),
                       static_cast<int>(IntegerOf(t.substr(8, 2)))};
  // Refuses days the month does not have, such as 2023-02-29, since that February has 28.
  if (d.day < 1 || d.day > DaysInMonth(d.year, d.month)) return std::nullopt;
  // Packs a date into one number that sorts by time: 2024-03-05 becomes (2024 * 100 + 3) * 100 + 5
  // = 20240305. Both bounds are themselves accepted.
  const auto key = [](const CalendarDate& c) { return (c.year * 100 + c.month) * 100 + c.day; };
  if (key(d) < key(low) || key(d) > key(high)) return std::nullopt;
  return d;
}

// Writes a date in the form DateOf reads, so that the range in the error message can be typed
// back: 1752, 10, 1 gives "1752-10-01".
std::string DateText(const CalendarDate& d) {
  return PadLeftWith(std::to_string(d.year), 4, '0') + "-" + TwoDigitText(d.month) + "-" +
         TwoDigitText(d.day);
}

// The Data Center's choices of the request; what was wrong in *wrong otherwise.
std::optional<ExportChoice> ChoiceOf(Context& ctx, const ExportRequest& request,
                                     std::string* wrong) {
  // Requires a request with kind and format set, and a wrong that is not null. Filters are
  // resolved before dates, so with both bad the filter is the one reported.
  ExportChoice choice;
  choice.kind = *request.kind;
  choice.format = *request.format;
  choice.condensed = request.condensed;
  const struct {
    const std::optional<std::string>& value;
    FilterList list;
    std::string* entry;
    const char* what;
  } filters[] = {{request.location, FilterList::kLocations, &choice.locationEntry, "location"},
                 {request.equipSet, FilterList::kEquipSets, &choice.equipSetEntry, "equipment set"},
                 {request.band, FilterList::kBands, &choice.bandEntry, "radio band"}};
  for (const auto& f : filters) {
    // An option not given leaves its entry empty, which ExportChoice reads as "(All)".
    if (!f.value) continue;
    const std::optional<std::string> entry = EntryOf(ctx, f.list, *f.value);
    if (!entry) {
      *wrong = std::string("no ") + f.what + " has the identifier " + *f.value;
      return std::nullopt;
    }
    *f.entry = *entry;
  }
  // The two dates have different ranges, those of the Data Center's pickers: --from ends at
  // 2049-12-31, while --to runs from 1752-10-01 to 9999-12-31.
  const struct {
    const std::optional<std::string>& value;
    std::optional<CalendarDate>* date;
    const char* option;
    CalendarDate low, high;
  } dates[] = {{request.from, &choice.startDate, "--from", DataCenterScreen::kStartMinimum,
                DataCenterScreen::kStartMaximum},
               {request.to, &choice.endDate, "--to", DataCenterScreen::kEndMinimum,
                DataCenterScreen::kEndMaximum}};
  for (const auto& d : dates) {
    if (!d.value) continue;
    *d.date = DateOf(*d.value, d.low, d.high);
    if (!*d.date) {
      *wrong = std::string(d.option) + " takes a date YYYY-MM-DD from " + DateText(d.low) + " to " +
               DateText(d.high) + ", not " + *d.value;
      return std::nullopt;
    }
  }
  return choice;
}

// A relative name is taken from the context's working directory, not the process's current one; an
// absolute name is used as it is.
std::filesystem::path InWorkingDir(Context& ctx, const std::string& name) {
  const std::filesystem::path file(name);
  return file.is_relative() ? ctx.WorkingDir() / file : file;
}

// Why -o FILE names no file an export may write: a live store, a backup, or no regular file.
std::string OutputRefusal(Context& ctx, const ExportRequest& request) {
  if (!request.file) return {};
  // The path is resolved exactly as TargetOf resolves it, so the file checked here is the file
  // written later.
  const std::string why =
      OutputFileRefusal(InWorkingDir(ctx, *request.file),
                        {{ctx.DataDir(), "the data folder"}, {BackupsFolder(ctx), "the backups"}});
  return why.empty() ? why : "-o " + why + "; nothing was written";
}

// With -o the given name is used even if the file exists, and is then replaced. Otherwise a name
// is proposed from the listing, which is why the target is chosen after the listing is made.
// Joining with "" ends the folder in a separator, so a file name can follow it directly.
std::filesystem::path TargetOf(Context& ctx, const ExportRequest& request, const Listing& listing) {
  if (request.file) return InWorkingDir(ctx, *request.file);
  return ProposedFileName((ctx.WorkingDir() / "").string(), listing.baseName, listing.extension,
                          [](const std::string& path) {
                            // The error_code form does not throw; a path that cannot be examined
                            // counts as not existing.
                            std::error_code ec;
                            return std::filesystem::exists(path, ec);
                          });
}

}  // namespace

int RunExportCommand(Context& ctx, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err) {
  ExportRequest request;
  std::string wrong = Parse(args, request);
  if (wrong.empty()) wrong = Inapplicable(request);
  std::optional<ExportChoice> choice;
  if (wrong.empty()) wrong = OutputRefusal(ctx, request);
  if (wrong.empty()) choice = ChoiceOf(ctx, request, &wrong);
  // choice is still empty whichever step failed, so this one test covers them all, and wrong holds
  // the first complaint.
  if (!choice) {
    err << "dialkeeper: " << wrong << "\n";
    return kBadUsage;
  }
  const Listing listing =
      MakeListing(ctx, choice->kind, choice->format, ExportListingChoices(*choice, ctx.GetClock()));
  // Tested before the target is chosen, so an empty result leaves no file behind.
  if (listing.content.empty()) {
    err << "dialkeeper: " << DataCenterScreen::kNothingFound << "\n";
    return kFailed;
  }
  const std::filesystem::path file = TargetOf(ctx, request, listing);
  std::string error;
  if (!WriteListingFile(file, listing, &error)) {
    err << "dialkeeper: the listing could not be written to " << file.string() << ": " << error
        << "\n";
    return kFailed;
  }
  out << file.string() << "\n";
  for (const std::string& note : listing.notes)
    out << file.filename().string() << ": " << note << "\n";
  // The stream's state becomes part of the result: if the path or a note could not be printed, the
  // code is 1 even though the listing has been written.
  return out ? kOk : kFailed;
}

}  // namespace dk

#pragma once
// A listing: one kind of record turned into a text, CSV or XML file by the Data Center (and the
// export command). The driver selects and orders the records and names the file; the writers of
// each format turn the selected records into the file's content.

#include <cstdint>
#include <string>
#include <vector>

#include "session/context.h"
#include "settings/operator_settings.h"
#include "storage/records.h"

namespace dk {

enum class ListingKind {
  kStations,
  kReceptionReports,
  kLogEntries,
  kLocations,
  kEquipmentSets,
  kEquipment,
  kNetworks,
  kRadioBands,
};

// kSheet: RFC 4180 CSV in UTF-8 for spreadsheet programs, one column per field. kAdif: an ADIF
// ".adi" file for other loggers, of reception reports and log entries only.
enum class ListingFormat { kText, kCsv, kXml, kSheet, kAdif };

// The Data Center's choices as every writer reads them.
struct ListingChoices {
  bool condensed = false;
  // The selected entry of each filter list exactly as shown ("Home (#3)"); empty when the first
  // entry "(All)" is selected.
  std::string locationEntry;
  std::string equipSetEntry;
  std::string bandEntry;
  // "-" for no bound, otherwise a date-time stamp ("2024-03-09@23:59").
  std::string startBound = "-";
  std::string endBound = "-";
  // "20240302_140509": the date and time of the Submit.
  std::string exportStamp;
};

// What a listing gives: the file's base name, its extension (".txt", ".csv" also for a sheet,
// ".xml", ".adi") and its
// content. An empty content means there is nothing to write.
struct Listing {
  std::string baseName;
  std::string extension;
  std::string content;
  // The file ends in one more line end after the content, as every listing has but the sheet:
  // a sheet ends with its last row's, as spreadsheets write CSV (an empty line there would read
  // as an empty row).
  bool closingLineEnd = true;
  // What the operator is told besides the file: the records written without a value the format
  // cannot hold (an ADIF record without its impossible date). Empty when nothing was left out.
  std::vector<std::string> notes;
};

// The records a writer lists, in listing order (pointers into the store's table, valid until the
// store changes), and the number of records in the kind's store.
template <class Rec>
struct Selected {
  std::vector<const Rec*> records;
  int32_t total = 0;
};

// Appends each selected record to out with append(out, record). Every record takes about as
// much room as the first: once the first is in, room for all of them with a quarter to spare is
// reserved, so the listing is never copied as it grows.
template <class Rec, class Append>
void AppendRecords(std::string& out, const Selected<Rec>& selected, Append append) {
  for (const Rec* rec : selected.records) {
    const size_t before = out.size();
    append(out, *rec);
    if (rec == selected.records.front())
      out.reserve(out.size() + (out.size() - before) * (selected.records.size() * 5 / 4 + 1));
  }
}

}  // namespace dk

#pragma once
// Reading ADIF files (the tagged ".adi" form) that other loggers write, as log entries. Tags and
// field names in any letter case, fields in any order, data type indicators ("<CALL:4:S>"), an
// optional header (free text up to <EOH>; a file that starts with "<" may have none), and text
// between fields are all accepted. Field lengths count bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_values.h"
#include "storage/records.h"

namespace dk {

// One field of a record: its name in capitals, its data (a view into the content), and the byte
// offset (from 0) of its tag.
struct AdifField {
  std::string name;
  std::string_view data;
  size_t offset = 0;
};
using AdifRecord = std::vector<AdifField>;

// The records of content, each closed by <EOR>; header fields (before <EOH>) are not among them.
// A malformed file (a tag never closed, a field without length or with a length that is not a
// number, a length running past the end, fields after the last <EOR>, text without <EOH> before
// the first field) gives a failure whose message names the byte offset, and no records.
ImportReadResult ReadAdifRecords(std::string_view content, std::vector<AdifRecord>& records);

// The import reader of log entries from an ADIF file (see import_readers.h for the contract of a
// reader). Each record becomes a log entry: FREQ (megahertz) stored in kilohertz below 10 MHz and
// in megahertz above, as a typed frequency is, CALL, QSO_DATE with TIME_ON, QTH as the city,
// COMMENT, NOTES and QSLMSG (in that order, joined by "; ") as the observations, and the
// program's own APP_DIALKEEPER_POSTED and APP_DIALKEEPER_FLAG. A note counts and names the
// records whose NOTES or QSLMSG the observations' width cut. A record without a readable QSO_DATE,
// TIME_ON or FREQ is skipped and named in the notes ("record 3: no QSO_DATE; skipped"). Other
// fields are counted in one note ("3 unknown fields ignored (MODE, RST_SENT)"), except those our
// own export works out from the catalogue, the location and the equipment set (SWL, BAND, COUNTRY,
// STATE, GRIDSQUARE, MY_*, DISTANCE, APP_DIALKEEPER_STATION and a NAME that repeats it), which are
// passed over without a word. Texts lose the spaces at their ends; UTF-8 text is turned into
// Latin-1 (a note counts what Latin-1 cannot hold). When every record is skipped the result is a
// failure naming the first. unique has no effect: ADIF records carry no identifiers of ours.
ImportReadResult ImportLEAdif(std::string_view content, bool unique,
                              const ImportCommit<LogEntryRec>& commit);

}  // namespace dk

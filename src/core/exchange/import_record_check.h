#pragma once
// What every imported record goes through before it is staged, whatever format it came in: its
// values checked as the entry screens check what is typed (frequencies and their units, powers,
// coordinates in range, report and log dates, equipment types),
// and texts longer than their field cut to it, counted per field so that the operator hears of
// every cut.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "exchange/import_values.h"
#include "storage/records.h"

namespace dk {

// A value the entry screens would refuse: the record's field, the value as read, and what it is
// not. hasText false: the field is missing rather than wrong (message says it all).
struct ImportValueProblem {
  std::string field;
  std::string text;
  std::string message;
  bool hasText = true;
};

// Checks the record's values. A coordinate given as decimal degrees or as degrees, minutes and
// seconds with a hemisphere letter is rewritten in the stored form; anything else is left as read.
std::optional<ImportValueProblem> CheckImportedRecord(LocationRec& rec);
std::optional<ImportValueProblem> CheckImportedRecord(NetworkRec& rec);
std::optional<ImportValueProblem> CheckImportedRecord(EquipmentRec& rec);
std::optional<ImportValueProblem> CheckImportedRecord(EquipSetRec& rec);
std::optional<ImportValueProblem> CheckImportedRecord(StationRec& rec);
std::optional<ImportValueProblem> CheckImportedRecord(ReceptionReportRec& rec);
std::optional<ImportValueProblem> CheckImportedRecord(LogEntryRec& rec);

// The problem as a reader's failure at the line (the field named after the line).
ImportReadResult ImportValueFailure(int line, const ImportValueProblem& problem);

// Texts cut to their fields while a file was read: per field name, the number of values cut and
// the field's capacity.
class ImportCuts {
 public:
  // Cuts every text of the record that is longer than its field, and counts it.
  template <class Rec>
  void Cut(Rec& rec);
  bool Empty() const { return m_cuts.empty(); }
  // One line per field in field order: "city: 12 values cut to 30 characters".
  std::vector<std::string> Notes() const;

 private:
  struct Count {
    int order = 0;
    int values = 0;
    size_t capacity = 0;
  };
  std::map<std::string, Count> m_cuts;
};

}  // namespace dk

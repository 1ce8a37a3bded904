#pragma once
// The import readers: one per kind and listing format. Each turns the content of one listing
// file into records of its kind, hands every record to the commit function in file order, and
// stops at the first value it cannot convert. Every record starts from its kind's cleared values;
// the identifier found in the file goes into oldId and, in unique mode, into the record's own
// identifier too (0 otherwise). Readers accept what the Data Center's listings write, full or
// condensed, and the older layouts described with each reader where they are unambiguous.

#include <string_view>

#include "exchange/import_values.h"
#include "storage/records.h"

namespace dk {

// Text listings (import_text_readers.cpp).
ImportReadResult ImportLocsText(std::string_view content, bool unique,
                                const ImportCommit<LocationRec>& commit);
ImportReadResult ImportNetsText(std::string_view content, bool unique,
                                const ImportCommit<NetworkRec>& commit);
ImportReadResult ImportEquipText(std::string_view content, bool unique,
                                 const ImportCommit<EquipmentRec>& commit);
ImportReadResult ImportESText(std::string_view content, bool unique,
                              const ImportCommit<EquipSetRec>& commit);
ImportReadResult ImportStnText(std::string_view content, bool unique,
                               const ImportCommit<StationRec>& commit);
ImportReadResult ImportRRText(std::string_view content, bool unique,
                              const ImportCommit<ReceptionReportRec>& commit);
ImportReadResult ImportLEText(std::string_view content, bool unique,
                              const ImportCommit<LogEntryRec>& commit);

// CSV listings (import_csv_readers.cpp).
ImportReadResult ImportLocsCSV(std::string_view content, bool unique,
                               const ImportCommit<LocationRec>& commit);
ImportReadResult ImportNetsCSV(std::string_view content, bool unique,
                               const ImportCommit<NetworkRec>& commit);
ImportReadResult ImportEquipCSV(std::string_view content, bool unique,
                                const ImportCommit<EquipmentRec>& commit);
ImportReadResult ImportESCSV(std::string_view content, bool unique,
                             const ImportCommit<EquipSetRec>& commit);
ImportReadResult ImportStnCSV(std::string_view content, bool unique,
                              const ImportCommit<StationRec>& commit);
ImportReadResult ImportRRCSV(std::string_view content, bool unique,
                             const ImportCommit<ReceptionReportRec>& commit);
ImportReadResult ImportLECSV(std::string_view content, bool unique,
                             const ImportCommit<LogEntryRec>& commit);

// XML listings (import_xml_readers.cpp, on the XML functions of import_xml.h).
ImportReadResult ImportLocsXML(std::string_view content, bool unique,
                               const ImportCommit<LocationRec>& commit);
ImportReadResult ImportNetsXML(std::string_view content, bool unique,
                               const ImportCommit<NetworkRec>& commit);
ImportReadResult ImportEquipXML(std::string_view content, bool unique,
                                const ImportCommit<EquipmentRec>& commit);
ImportReadResult ImportESXML(std::string_view content, bool unique,
                             const ImportCommit<EquipSetRec>& commit);
ImportReadResult ImportStnXML(std::string_view content, bool unique,
                              const ImportCommit<StationRec>& commit);
ImportReadResult ImportRRXML(std::string_view content, bool unique,
                             const ImportCommit<ReceptionReportRec>& commit);
ImportReadResult ImportLEXML(std::string_view content, bool unique,
                             const ImportCommit<LogEntryRec>& commit);

// Spreadsheet files and outside CSV lists (import_sheet_readers.cpp): RFC 4180 CSV with a header
// row whose names choose the fields (see SheetFieldOf), in UTF-8 (with or without byte-order
// mark) or Latin-1. Columns that name no field are left out and listed once in the result's
// notes, as is the number of characters Latin-1 cannot hold (replaced by their plain letters).
// A column that is missing, or empty on a line, leaves the field at its cleared value; a station
// needs a frequency. An error names the line, the column and its text.
template <class Rec>
ImportReadResult ImportSheet(std::string_view content, bool unique,
                             const ImportCommit<Rec>& commit);

}  // namespace dk

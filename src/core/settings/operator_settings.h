#pragma once
// The operator settings: one OperatorRec owned by the program for its whole run, stored in
// "Operator.txt" in the data folder. The stores save it after every change of a count, a default
// or a date, so the file always matches memory.
//
// Operator.txt holds exactly 24 lines, each ended by CR LF (the last one too), one value a line,
// without quotes, filling or leading zeros:
//   1 firstName   2 lastName   3 spareText   4 address1   5 address2   6 city   7 provState
//   8 postalZip   9 country   10 defaultLocId   11 defaultEquipSetId   12 autoPostRR
//  13 spareFlag  14 stationCount  15 receptionReportCount  16 locationCount  17 equipSetCount
//  18 equipmentCount  19 networkCount  20 logEntryCount  21 firstLogDate  22 latestLogDate
//  23 firstRRDate  24 latestRRDate
// Texts are written as stored, numbers in plain decimal (0-65535), switches as "True" or "False".

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/activity_log.h"

namespace dk {

// Field order is the record's own order; the file order differs (logEntryCount is on line 20).
// A default-constructed record is the cleared record: texts empty, numbers 0, switches off.
struct OperatorRec {
  static constexpr std::size_t kFirstNameCapacity = 30;
  static constexpr std::size_t kLastNameCapacity = 30;
  static constexpr std::size_t kSpareTextCapacity = 30;
  static constexpr std::size_t kAddressCapacity = 40;
  static constexpr std::size_t kCityCapacity = 30;
  static constexpr std::size_t kProvStateCapacity = 10;
  static constexpr std::size_t kPostalZipCapacity = 10;
  static constexpr std::size_t kCountryCapacity = 20;
  static constexpr std::size_t kStampCapacity = 16;

  std::string firstName;
  std::string lastName;
  std::string spareText;  // no screen shows it; only carried through the file
  std::string address1;
  std::string address2;
  std::string city;
  std::string provState;
  std::string postalZip;
  std::string country;
  uint16_t defaultLocId = 0;       // 0 = no default location
  uint16_t defaultEquipSetId = 0;  // 0 = no default equipment set
  bool autoPostRR = false;
  bool spareFlag = false;  // no screen shows it; only carried through the file
  uint16_t logEntryCount = 0;
  uint16_t stationCount = 0;
  uint16_t receptionReportCount = 0;
  uint16_t locationCount = 0;
  uint16_t equipSetCount = 0;
  uint16_t equipmentCount = 0;
  uint16_t networkCount = 0;
  std::string firstLogDate;
  std::string latestLogDate;
  std::string firstRRDate;
  std::string latestRRDate;

  friend bool operator==(const OperatorRec&, const OperatorRec&) = default;
};

inline constexpr std::string_view kOperatorFileName = "Operator.txt";
inline constexpr int kOperatorLineCount = 24;

// Results of LoadOperatorSettings and SaveOperatorSettings.
inline constexpr int kOperatorOk = 0;
inline constexpr int kOperatorFileMissing = 255;     // load: no file; the record is untouched
inline constexpr int kOperatorFileUnreadable = 254;  // load: file exists but cannot be read
inline constexpr int kOperatorSaveFailed = 255;      // save: file not written; old file kept

// Gives every field its cleared value (texts empty, numbers 0, switches off).
void ClearOperatorRec(OperatorRec& rec);

// Cuts every text field to its capacity, as storing a longer value must.
void CutOperatorTexts(OperatorRec& rec);

// The whole content of Operator.txt for rec: 24 lines, each ended by CR LF. Texts are cut to
// their capacity; a line break inside a text is written as a space so that it cannot shift the
// lines that follow.
std::string RenderOperatorSettings(const OperatorRec& rec);

// Reads the lines of Operator.txt (without line ends) into rec. Every field is set: from its line
// when that line can be read, otherwise to its cleared value with a WARNING naming the line.
// Texts are cut to capacity; a switch is on exactly when its line is "True". Returns the number
// of fields that took their cleared value because their line was missing or bad.
int ParseOperatorSettings(const std::vector<std::string>& lines, OperatorRec& rec,
                          ActivityLog& log);

// Loads dataDir / "Operator.txt" into rec. Returns kOperatorOk when the file was read (bad or
// missing lines are cleared and warned about); kOperatorFileMissing when there is no file (rec is
// untouched); kOperatorFileUnreadable when it exists but cannot be read (WARNING, rec cleared).
int LoadOperatorSettings(const std::filesystem::path& dataDir, OperatorRec& rec, ActivityLog& log);

// Rewrites dataDir / "Operator.txt" from rec through a temporary file and a rename. Returns
// kOperatorOk, or kOperatorSaveFailed with a WARNING when the file cannot be written; the old file
// then keeps its content. The data folder must exist.
int SaveOperatorSettings(const std::filesystem::path& dataDir, const OperatorRec& rec,
                         ActivityLog& log);

}  // namespace dk

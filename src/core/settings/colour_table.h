#pragma once
// The country colour table: at most 255 definitions giving a country the text colour of its
// station rows on the Main Screen, kept in ascending byte order of the country name with no name
// twice. Stored in "ColourDefs.txt" in the data folder, one `countryName=colourDef` line per
// definition, each ended by CR LF and cut to 255 characters.
//
// Reading trims each line of spaces and skips empty lines, lines starting with "#", lines that
// read "END" and lines without "="; the rest split at the first "=" into name and colour, each
// trimmed and cut to 255 characters, and go through the sorted insert.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/activity_log.h"

namespace dk {

// One definition. colourDef is six hexadecimal digits in blue, green, red order ("000000" is
// black); a file edited by hand may hold any text.
struct ColourDefRec {
  std::string countryName;
  std::string colourDef;

  friend bool operator==(const ColourDefRec&, const ColourDefRec&) = default;
};

inline constexpr std::string_view kColourDefsFileName = "ColourDefs.txt";
// The answer of ColourTable::Lookup when no definition has the name.
inline constexpr std::string_view kColourNotFound = "Not Found";

// Results of ColourTable::Load and ColourTable::Save.
inline constexpr int kColourOk = 0;
inline constexpr int kColourFileMissing = 255;     // load: no file; the table is empty
inline constexpr int kColourFileUnreadable = 254;  // load: cannot be read; the table is empty
inline constexpr int kColourSaveFailed = 255;      // save: file not written; old file kept

// A value type: copying it gives the backup copy the colour screens restore on Back.
class ColourTable {
 public:
  static constexpr std::size_t kMaxEntries = 255;
  static constexpr std::size_t kTextCapacity = 255;

  enum class InsertResult { kInserted, kDuplicate, kFull };

  // Puts def (texts cut to 255) at its place in name order. A name already present changes
  // nothing (kDuplicate; the existing colour stays); a full table refuses (kFull).
  InsertResult SortedInsert(const ColourDefRec& def);

  // The colourDef of the definition named exactly countryName (no case folding, no trimming);
  // kColourNotFound when there is none.
  std::string Lookup(std::string_view countryName) const;

  std::size_t Count() const { return m_entries.size(); }
  bool IsFull() const { return m_entries.size() >= kMaxEntries; }
  // Entries are numbered from 0 here. REQUIRES: index < Count().
  const ColourDefRec& At(std::size_t index) const { return m_entries[index]; }
  const std::vector<ColourDefRec>& Entries() const { return m_entries; }

  void Clear() { m_entries.clear(); }
  // Removes entry index, moving the later entries down; false when index is out of range.
  bool Remove(std::size_t index);
  // Replaces entry index by def (texts cut to 255), moving it to its place when the name changes.
  // False, with nothing changed, when index is out of range or another entry has def's name.
  bool Replace(std::size_t index, const ColourDefRec& def);

  // Empties the table and adds the definitions of lines (without line ends) as ColourDefs.txt is
  // read. When more than 255 different names come, the first 255 stay and a WARNING names the
  // first one left out.
  void LoadLines(const std::vector<std::string>& lines, ActivityLog& log);
  // The whole content of ColourDefs.txt: one line per entry in table order, each cut to 255
  // characters and ended by CR LF; empty for an empty table.
  std::string RenderFile() const;

  // Empties the table and loads dataDir / "ColourDefs.txt". Returns kColourOk, kColourFileMissing,
  // or kColourFileUnreadable (with a WARNING).
  int Load(const std::filesystem::path& dataDir, ActivityLog& log);
  // Rewrites dataDir / "ColourDefs.txt" through a temporary file and a rename; an empty table
  // writes an empty file so that deleting the last definition lasts. Returns kColourOk, or
  // kColourSaveFailed with a WARNING, the old file keeping its content.
  int Save(const std::filesystem::path& dataDir, ActivityLog& log) const;

  friend bool operator==(const ColourTable&, const ColourTable&) = default;

 private:
  // The position of the first entry whose name does not sort before name.
  std::vector<ColourDefRec>::iterator LowerBound(std::string_view name);
  std::vector<ColourDefRec>::const_iterator LowerBound(std::string_view name) const;

  std::vector<ColourDefRec> m_entries;
};

}  // namespace dk

/*
 * Keeps the definitions in one sorted vector, so that inserting, looking up and replacing find
 * their place by the same binary search. That search is only valid while the order holds, which is
 * why a changed name is taken out and inserted again rather than edited where it stands. Loading
 * turns the file into lines, each line into a definition, and passes each definition to the sorted
 * insert, which settles duplicates and the size limit. Saving renders the entries back to text and
 * replaces the file as a whole. Indexes shift whenever an entry is inserted, removed or renamed.
 */
#include "settings/colour_table.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "foundation/text_file.h"
#include "foundation/text_utils.h"

namespace dk {
namespace {

constexpr int kCapacity = static_cast<int>(ColourTable::kTextCapacity);

ColourDefRec CutToCapacity(const ColourDefRec& def) {
  return {Left(def.countryName, kCapacity), Left(def.colourDef, kCapacity)};
}

// Names compare as plain bytes: std::char_traits<char> compares as unsigned char, so a Latin-1
// letter sorts after "z" and a prefix sorts before the longer name.
bool NameBefore(const ColourDefRec& entry, std::string_view name) {
  return std::string_view(entry.countryName) < name;
}

// A line break inside a name would split its definition in two when the file is read back.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

// The definition held by one file line; false for comments, "END" and lines without "=".
bool DefinitionOfLine(std::string_view rawLine, ColourDefRec& def) {
  const std::string line = Trim(rawLine);
  if (line.empty() || line.front() == '#' || line == "END") return false;
  // Only the first "=" separates: " Peru = 00=FF " gives the name "Peru" and the colour "00=FF".
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  def.countryName = Left(Trim(std::string_view(line).substr(0, equals)), kCapacity);
  def.colourDef = Left(Trim(std::string_view(line).substr(equals + 1)), kCapacity);
  return true;
}

}  // namespace

std::vector<ColourDefRec>::iterator ColourTable::LowerBound(std::string_view name) {
  return std::lower_bound(m_entries.begin(), m_entries.end(), name, NameBefore);
}

std::vector<ColourDefRec>::const_iterator ColourTable::LowerBound(std::string_view name) const {
  return std::lower_bound(m_entries.begin(), m_entries.end(), name, NameBefore);
}

ColourTable::InsertResult ColourTable::SortedInsert(const ColourDefRec& def) {
  ColourDefRec cut = CutToCapacity(def);
  // The search uses the cut name, since that is what the table holds; long names that differ only
  // after the cut count as duplicates.
  const auto place = LowerBound(cut.countryName);
  if (place != m_entries.end() && place->countryName == cut.countryName) {
    return InsertResult::kDuplicate;
  }
  // Tested after the duplicate check, so a name already present gives kDuplicate even in a full
  // table.
  if (IsFull()) return InsertResult::kFull;
  m_entries.insert(place, std::move(cut));
  return InsertResult::kInserted;
}

std::string ColourTable::Lookup(std::string_view countryName) const {
  const auto place = LowerBound(countryName);
  if (place != m_entries.end() && place->countryName == countryName) return place->colourDef;
  return std::string(kColourNotFound);
}

bool ColourTable::Remove(std::size_t index) {
  if (index >= m_entries.size()) return false;
  m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

bool ColourTable::Replace(std::size_t index, const ColourDefRec& def) {
  if (index >= m_entries.size()) return false;
  ColourDefRec cut = CutToCapacity(def);
  // With the name unchanged the place stays right. Without this branch the search below would find
  // the entry itself and refuse the change.
  if (cut.countryName == m_entries[index].countryName) {
    m_entries[index] = std::move(cut);
    return true;
  }
  const auto other = LowerBound(cut.countryName);
  if (other != m_entries.end() && other->countryName == cut.countryName) return false;
  m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
  // The place is searched anew because the erase shifted the entries: renaming A to D in A, C, E
  // finds index 2 before the erase but needs index 1 after it, giving C, D, E.
  m_entries.insert(LowerBound(cut.countryName), std::move(cut));
  return true;
}

void ColourTable::LoadLines(const std::vector<std::string>& lines, ActivityLog& log) {
  Clear();
  bool warnedFull = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ColourDefRec def;
    if (!DefinitionOfLine(lines[i], def)) continue;
    // The first definition of a name wins, as later duplicates are dropped without a warning. The
    // loop goes on when the table is full, but warns once.
    if (SortedInsert(def) == InsertResult::kFull && !warnedFull) {
      log.Warning(std::string(kColourDefsFileName) + " line " + std::to_string(i + 1) +
                  ": the colour table is full (" + std::to_string(kMaxEntries) +
                  " definitions); \"" + def.countryName +
                  "\" and any later new names are not loaded");
      warnedFull = true;
    }
  }
}

std::string ColourTable::RenderFile() const {
  std::string out;
  for (const auto& entry : m_entries) {
    // The cut applies to the joined line, so name, "=" and colour share the 255 characters.
    out += Left(OneLine(entry.countryName + "=" + entry.colourDef), kCapacity);
    out += kLineEnd;
  }
  return out;
}

int ColourTable::Load(const std::filesystem::path& dataDir, ActivityLog& log) {
  Clear();
  const std::filesystem::path file = dataDir / kColourDefsFileName;
  std::error_code ec;
  const bool exists = std::filesystem::exists(file, ec);
  // A missing file leaves ec clear; an error in ec means the check itself failed, which counts as
  // unreadable.
  if (!exists && !ec) return kColourFileMissing;
  const auto lines = ec ? std::nullopt : ReadTextLines(file);
  if (!lines) {
    log.Warning("Cannot read " + file.string() +
                "; no custom country colours are used for this run");
    return kColourFileUnreadable;
  }
  LoadLines(*lines, log);
  return kColourOk;
}

int ColourTable::Save(const std::filesystem::path& dataDir, ActivityLog& log) const {
  const std::filesystem::path file = dataDir / kColourDefsFileName;
  std::string error;
  if (!WriteFileAtomically(file, RenderFile(), &error)) {
    log.Warning("Cannot write " + file.string() + " (" + error +
                "); the colour definitions stay in memory and the file is not changed");
    return kColourSaveFailed;
  }
  return kColourOk;
}

}  // namespace dk

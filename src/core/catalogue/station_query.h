#pragma once
// The station query behind the Main Screen's grid: one walk of the catalogue index that keeps
// the record numbers of the stations passing the filters and the search in the station list (a
// typed letter that narrows the search walks only the last list), the grid rows and count text
// made from that list, and the reselect key through which a station just added on Station
// Details comes back selected.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/control_states.h"
#include "session/context.h"
#include "storage/records.h"

namespace dk {

// The five inputs of a query as the Main Screen gathers them from its controls. A filter name
// is the item text of a box whose item index is above 0; nullopt means no filter.
struct StationFilter {
  std::optional<std::string> location;
  std::optional<std::string> equipSet;
  std::optional<std::string> band;
  bool activeOnly = false;
  // Only its first 255 characters count.
  std::string searchText;
};

// A number in its shortest general form with up to 15 significant digits ("%.15g", "." as
// decimal separator), then a space and unit; with an empty unit the number alone.
std::string RealWithUnit(double value, std::string_view unit);

class StationQuery {
 public:
  static constexpr int kColumnCount = 12;
  static constexpr size_t kSearchLength = 255;
  static constexpr std::string_view kCountSuffix = " stations found";
  static constexpr std::array<std::string_view, kColumnCount> kColumnTitles = {
      "Freq",    "Callsign", "Slogan", "Station Name", "City",   "Prov/State",
      "Country", "DTP",      "NTP",    "Network",      "Format", "Last Received"};

  // ctx must outlive the query.
  explicit StationQuery(Context& ctx);

  // Rebuilds the station list from the catalogue index in catalogue-key order and clears the
  // reselect key. Returns the list row (from 1) of the station the key named, or -1. A filter
  // name that its name index does not hold filters nothing (with a WARNING).
  int Run(const StationFilter& filter);
  // Run, then the grid's twelve columns (headers and one row per list entry, or the placeholder
  // row) and the count label. The selected row becomes the reselected station's; otherwise it
  // stays where it was, moved into 1..Count(); -1 when the list is empty. Rows past the list go
  // to a spare pool, so that a longer list later allocates nothing.
  void Fill(const StationFilter& filter, GridState& grid, LabelState& countLabel);

  // As Fill, but the grid's rows are left as they are: a window that shows the list reads each
  // row with RowCells when it paints it, so a query formats no row.
  void List(const StationFilter& filter, GridState& grid, LabelState& countLabel);
  // The rows the grid shows after List: the list's, or the one placeholder row of an empty list.
  int RowCount() const { return m_count > 0 ? m_count : 1; }
  // The twelve cells of row (from 1) as Fill writes them; empty cells past the list.
  void RowCells(int row, std::vector<std::string>& cells) const;

  // Set by Station Details when it saves a new station; frequency 0 means no key.
  void SetReselectKey(double frequency, const std::string& text, bool active,
                      const std::string& city);
  void ClearReselectKey();
  bool HasReselectKey() const { return m_keyFrequency != 0; }

  int Count() const { return m_count; }
  // The station of grid row (from 1), as the station table holds it now. REQUIRES: 1 <= row <=
  // Count(), and the station table not changed since the last query.
  const StationRec& Entry(int row) const;
  // The count in decimal followed by " stations found".
  std::string CountText() const;
  // Frees the list's memory (at Exit); the next query allocates it again.
  void Release();

 private:
  // The resolved filters of one query.
  struct Resolved {
    bool byLocation = false, byEquipSet = false, byBand = false;
    char locationByte = 0, equipSetByte = 0;
    int64_t bandLow = 0, bandHigh = 0;
    bool activeOnly = false;
    std::string_view search;
    std::optional<double> number;
  };

  Resolved Resolve(const StationFilter& filter);
  bool Passes(const StationRec& station, const Resolved& r) const;
  bool MatchesKey(const StationRec& station) const;
  // The walk; with a grid, each listed station's row is written as the station is listed.
  int Walk(const StationFilter& filter, GridState* grid);
  // One station of the walk at record number rn: listed when it passes.
  void Visit(int32_t rn, const Resolved& r, GridState* grid, int& selected);
  // True when filter can only list stations of the last query's list: the same filters, and a
  // search text that holds the last one and is longer (a typed letter) and no number (a number
  // also matches frequencies and powers, which the shorter text need not).
  bool Narrows(const StationFilter& filter) const;
  // The headers, the selected row and the count label after a walk.
  void Finish(GridState& grid, int previous, int reselected, LabelState& countLabel) const;
  // Puts the station's record number into the next entry; false when the entry held it already.
  bool Append(int32_t rn);
  void FillRow(const StationRec& station, std::vector<std::string>& cells) const;
  // Row i of the grid (from 0), added when missing, with its twelve cells.
  std::vector<std::string>& Row(GridState& grid, size_t i);
  // Leaves the grid with rows rows at most.
  void DropRowsFrom(GridState& grid, size_t rows);

  Context& m_ctx;
  // The listed stations' record numbers in the station table, in catalogue-key order. The list
  // refers to the table rather than holding copies, so that a query copies no station.
  std::vector<int32_t> m_list;
  int m_count = 0;
  // The inputs of the last query, while its list stands.
  std::optional<StationFilter> m_last;
  // Grid rows dropped by a shorter list, kept for the next longer one. They come back in the
  // order they left, each to the position it had.
  std::vector<std::vector<std::string>> m_spareRows;
  // m_shown[i]: row i of the grid m_shownIn shows entry i as it stands.
  std::vector<bool> m_shown;
  const GridState* m_shownIn = nullptr;
  double m_keyFrequency = 0;
  std::string m_keyText;
  bool m_keyActive = false;
  std::string m_keyCity;
};

}  // namespace dk

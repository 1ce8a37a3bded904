#pragma once
// The marker "Data/dialkeeper.dirty": while it exists, index files and Operator.txt may lag
// behind the record files of the kinds it names, and the operations it lists (cascades, an
// emptying) may be half done. It is written before the first change that may lag and removed
// once everything is on disk, so that start-up finding it knows exactly what to rebuild from the
// records and what to finish. docs/file-formats.md ("The dirty marker") gives the layout.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dk {

class DirtyMarker {
 public:
  static constexpr std::string_view kFileName = "dialkeeper.dirty";

  explicit DirtyMarker(std::filesystem::path file) : m_file(std::move(file)) {}

  // What a marker on disk says.
  struct Content {
    std::vector<std::string> kinds;       // record file names ("Stations.DB")
    std::vector<std::string> operations;  // "relabel Locations.DB 5", "delete Stations.DB 7"
    bool unreadable = false;              // then every kind counts as named
  };
  // The marker an earlier run left, or nullopt when there is none.
  static std::optional<Content> Read(const std::filesystem::path& file);

  // Names the record file in the marker before anything of its kind may lag behind it. Writes
  // the marker only when the name is new to it. False when it cannot be written (LastError(),
  // LastErrno()): the caller must then change nothing.
  bool Mark(std::string_view recordFile);
  // Adds an operation that start-up finishes when this run does not; EndOperation takes it out
  // again (only needed for operations that must not run twice, such as an emptying).
  bool BeginOperation(const std::string& line);
  bool EndOperation(const std::string& line);
  // Takes over an earlier run's marker: its kinds and operations stay named until Clear.
  void Adopt(const Content& content);

  // True while a marker of this run is on disk.
  bool IsSet() const { return m_onDisk; }
  // After a refused write the tables in memory may differ from the files: the marker then stays
  // until the program ends, so that the next start-up rebuilds from what is really on disk and
  // finishes the listed operations.
  void KeepUntilNextStart() { m_keep = true; }
  // Removes the marker after everything it covers is on disk (a kept marker stays). False when
  // it cannot be removed.
  bool Clear();

  const std::string& LastError() const { return m_lastError; }
  int LastErrno() const { return m_lastErrno; }

 private:
  bool Write();
  std::filesystem::path m_file;
  std::vector<std::string> m_kinds;
  std::vector<std::string> m_operations;
  bool m_onDisk = false;
  bool m_keep = false;
  std::string m_lastError;
  int m_lastErrno = 0;
};

}  // namespace dk

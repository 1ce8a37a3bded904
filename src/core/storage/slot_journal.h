#pragma once
// The journal "Data/dialkeeper.journal": before a slot of a main record file is written in place
// (an edit, a merge, a cascade's run, a delete), one entry with the slots' old and new bytes is
// appended, so that a stop in the middle of that write (a kill) can be put right at the next
// start: a slot that holds neither its old nor its new bytes gets its old bytes back, since its
// save was never reported. The journal lives only while the dirty marker does: it is removed
// when the marker is, and read at start-up only when a marker is found. docs/file-formats.md
// ("Data/dialkeeper.journal") gives the layout.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dk {

class SlotJournal {
 public:
  static constexpr std::string_view kFileName = "dialkeeper.journal";

  explicit SlotJournal(std::filesystem::path file) : m_file(std::move(file)) {}
  ~SlotJournal() { Close(); }
  SlotJournal(const SlotJournal&) = delete;
  SlotJournal& operator=(const SlotJournal&) = delete;

  // Appends one entry: the slots of recordFile from record number firstRecord on hold `before`
  // and are about to be written with `after`. The file is opened at the first entry and stays
  // open. False (LastErrno()) when the entry could not be appended whole: the caller must then
  // not write the slots. A part-appended entry is cut off again, or, when even that is refused,
  // every later entry is refused until Clear.
  bool Note(std::string_view recordFile, int32_t firstRecord, std::string_view before,
            std::string_view after);
  // Appends that recordFile is about to be cut to its header: the entries before it no longer
  // describe what its slots hold. False as Note.
  bool NoteCut(std::string_view recordFile);
  // Closes and removes the journal, once the marker is gone and every write it covers returned.
  // False when it cannot be removed.
  bool Clear();

  const std::string& LastError() const { return m_lastError; }
  int LastErrno() const { return m_lastErrno; }

  struct Entry {
    bool cut = false;    // NoteCut's entry; before and after are then empty
    std::string file;    // record file name ("Stations.DB")
    int32_t first = 0;   // record number of the first slot
    std::string before;  // the slots' old bytes
    std::string after;   // the bytes written over them
  };
  struct Contents {
    std::vector<Entry> entries;  // the whole entries, in the order they were appended
    bool tornTail = false;       // bytes after them that are no whole entry (a stop mid-append)
    bool unreadable = false;     // the journal exists but is not a regular file or cannot be read
  };
  // The entries of a journal on disk up to the first one that is not whole; empty when there is
  // no journal.
  static Contents Read(const std::filesystem::path& file);

  // An entry's bytes as Note appends them (tests build journals with it).
  static std::string Encode(const Entry& entry);

 private:
  bool Append(const std::string& bytes);
  bool Open();
  void Close();
  bool Failed(int err, std::string_view what);
  std::filesystem::path m_file;
  int m_fd = -1;
  // Size of the journal on disk, so that a part-appended entry can be cut off.
  int64_t m_size = 0;
  // A part-appended entry could not be cut off: later entries would follow it unread.
  bool m_broken = false;
  std::string m_lastError;
  int m_lastErrno = 0;
};

// What RepairTornSlots did: one line per slot put back, and whether every write it needed was
// taken (otherwise the journal and the marker must stay for the next start).
struct TornSlotRepair {
  std::vector<std::string> repairs;
  std::vector<std::string> problems;
  bool complete = true;
};

// Puts back the old bytes of every slot the last journal entry naming it left neither old nor
// new, in the record files of dataDir. slotSize gives the slot size of a main record file's
// name and 0 for any other name (such entries are skipped). Only the part of a slot present in
// the file is compared and written; files that are not regular files of the current version are
// left alone.
TornSlotRepair RepairTornSlots(const std::filesystem::path& dataDir,
                               const std::vector<SlotJournal::Entry>& entries,
                               const std::function<size_t(std::string_view)>& slotSize);

}  // namespace dk

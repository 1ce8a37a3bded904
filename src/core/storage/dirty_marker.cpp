/*
 * Keeps the list of record files and unfinished operations in a small text file: a title line,
 * then one prefixed line per entry. Mark and BeginOperation add to the lists in memory and rewrite
 * the whole file, so file and lists agree after each successful write. Read parses what an earlier
 * run left, Adopt merges that into the lists, and Clear removes the file and empties them.
 */
#include "storage/dirty_marker.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "foundation/text_file.h"

namespace dk {

namespace {

constexpr std::string_view kTitle = "Dialkeeper dirty marker";
// The trailing space belongs to the prefix, so cutting the prefix off "kind Stations.DB" leaves
// exactly "Stations.DB".
constexpr std::string_view kKindWord = "kind ";
constexpr std::string_view kOperationWord = "op ";

bool Has(const std::vector<std::string>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

std::optional<DirtyMarker::Content> DirtyMarker::Read(const std::filesystem::path& file) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link still counts as a marker and ends up
  // unreadable below rather than absent.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return std::nullopt;
  Content content;
  const auto lines = ReadTextLines(file);
  if (!lines || lines->empty() || (*lines)[0] != kTitle) {
    content.unreadable = true;
    return content;
  }
  for (size_t i = 1; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    if (line.starts_with(kKindWord))
      content.kinds.push_back(line.substr(kKindWord.size()));
    else if (line.starts_with(kOperationWord))
      content.operations.push_back(line.substr(kOperationWord.size()));
    else if (!line.empty())
      content.unreadable = true;
  }
  return content;
}

bool DirtyMarker::Write() {
  std::vector<std::string> lines{std::string(kTitle)};
  for (const auto& kind : m_kinds) lines.push_back(std::string(kKindWord) + kind);
  for (const auto& op : m_operations) lines.push_back(std::string(kOperationWord) + op);
  std::string error;
  if (!WriteFileAtomically(m_file, JoinLines(lines), &error)) {
    m_lastErrno = errno;
    m_lastError = error;
    return false;
  }
  m_onDisk = true;
  return true;
}

bool DirtyMarker::Mark(std::string_view recordFile) {
  if (m_onDisk && Has(m_kinds, recordFile)) return true;
  m_kinds.emplace_back(recordFile);
  // The name stays listed only when it reached the disk; otherwise the next Mark would take it for
  // written and return true.
  if (Write()) return true;
  m_kinds.pop_back();
  return false;
}

bool DirtyMarker::BeginOperation(const std::string& line) {
  if (m_onDisk && Has(m_operations, line)) return true;
  m_operations.push_back(line);
  if (Write()) return true;
  m_operations.pop_back();
  return false;
}

bool DirtyMarker::EndOperation(const std::string& line) {
  const auto it = std::find(m_operations.begin(), m_operations.end(), line);
  if (it == m_operations.end()) return true;
  m_operations.erase(it);
  return Write();
}

void DirtyMarker::Adopt(const Content& content) {
  for (const auto& kind : content.kinds)
    if (!Has(m_kinds, kind)) m_kinds.push_back(kind);
  // Kept until Clear, so that a rewrite during start-up's repair never drops what is unfinished.
  for (const auto& op : content.operations)
    if (!Has(m_operations, op)) m_operations.push_back(op);
  // Nothing is written here: the adopted marker is already on disk, so marking a kind it names
  // costs no write.
  m_onDisk = true;
}

bool DirtyMarker::Clear() {
  if (m_keep) return true;
  // A marker that is already gone counts as removed. The lists are emptied only after that, so a
  // failed removal leaves them matching the file.
  if (::unlink(m_file.c_str()) != 0 && errno != ENOENT) {
    m_lastErrno = errno;
    m_lastError = std::string("cannot remove ") + m_file.string() + ": " + std::strerror(errno);
    return false;
  }
  m_kinds.clear();
  m_operations.clear();
  m_onDisk = false;
  return true;
}

}  // namespace dk

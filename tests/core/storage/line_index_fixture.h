#pragma once
// The index module's test fixture: a module on a temporary folder with a fixed clock, and ways
// to read its entries and log lines back.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/clock.h"
#include "storage/line_index.h"
#include "temp_dir.h"

namespace dk::test {

constexpr uint8_t kInt = 1;
constexpr uint8_t kReal = 2;
constexpr uint8_t kText = 3;

// The four bytes of an int32 as they stand in an index file.
inline std::string Le32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
          static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
}

class LineIndexTest : public ::testing::Test {
 protected:
  LineIndexTest() : clock({2024, 3, 5, 14, 7, 9, 42}), log(clock), idx(log) {}

  // Log lines without their number and time stamp, e.g. "WARNING: Index full.".
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::istringstream in(log.PendingText(1));
    for (std::string line; std::getline(in, line);)
      lines.push_back(line.substr(line.find(" :") + 2));
    return lines;
  }
  std::string LastLogLine() const {
    const std::vector<std::string> all = LogLines();
    return all.empty() ? std::string() : all.back();
  }
  std::vector<std::string> LogLinesFrom(size_t first) const {
    std::vector<std::string> all = LogLines();
    return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end()};
  }
  std::vector<int32_t> RecNos(int h) const {
    std::vector<int32_t> rns;
    for (int32_t p = 1; p <= idx.EntryCount(h); ++p) rns.push_back(idx.RecNoAt(h, p));
    return rns;
  }
  std::vector<std::string> StrKeys(int h) const {
    std::vector<std::string> keys;
    for (int32_t p = 1; p <= idx.EntryCount(h); ++p) keys.emplace_back(idx.StrKeyAt(h, p));
    return keys;
  }
  // A listing as the screens make it: First, then Skip(1) until a negative result.
  std::vector<int> Walk(int h) {
    std::vector<int> rns;
    for (int rn = idx.Idx_First(h); rn >= 0; rn = idx.Idx_Skip(h, 1)) rns.push_back(rn);
    return rns;
  }

  TempDir dir;
  FixedClock clock;
  ActivityLog log;
  LineIndex idx;
};

}  // namespace dk::test

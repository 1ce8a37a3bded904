// The manifest: every live record of the set-up folder as its slot bytes, so that a check after
// an operation can tell a record that changed or vanished from one the operation was allowed to
// touch.

#include <fstream>
#include <sstream>

#include "crash_driver.h"
#include "storage/record_layout.h"

namespace dk::crash {

namespace {

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool FromHex(std::string_view hex, std::string& bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

}  // namespace

Manifest TakeManifest(Database& db) {
  Manifest manifest;
  ForEachKind([&]<class Rec>() {
    auto& records = manifest[std::string(StoreKind<Rec>::kName)];
    EntityStore<Rec>& store = db.Of<Rec>();
    for (int32_t n = 1; n <= store.SlotsUsed(); ++n) {
      const Rec& rec = store.At(n);
      if (StoreKind<Rec>::Id(rec) != 0) records[StoreKind<Rec>::Id(rec)] = EncodeRecord(rec);
    }
  });
  return manifest;
}

// One line per record: kind name, identifier and slot bytes in hexadecimal, tab-separated.
bool WriteManifest(const Manifest& manifest, const fs::path& file, std::string* error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const auto& [kind, records] : manifest)
    for (const auto& [id, bytes] : records) out << kind << '\t' << id << '\t' << Hex(bytes) << '\n';
  out.close();
  if (!out) *error = "cannot write " + file.string();
  return static_cast<bool>(out);
}

bool ReadManifest(const fs::path& file, Manifest& manifest, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = "cannot read " + file.string();
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const size_t first = line.find('\t');
    const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    std::string bytes;
    int32_t id = 0;
    std::istringstream idText(second == std::string::npos ? "" : line.substr(first + 1));
    if (second == std::string::npos || !(idText >> id) ||
        !FromHex(std::string_view(line).substr(second + 1), bytes)) {
      *error = file.string() + ":" + std::to_string(number) + ": not a manifest line";
      return false;
    }
    manifest[line.substr(0, first)][id] = bytes;
  }
  return true;
}

}  // namespace dk::crash

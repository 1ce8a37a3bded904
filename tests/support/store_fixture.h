/*
 * Runs each test on a Context over its own folder, started before the test body and shut down
 * after it. The Add builders save through the Context's Database, check the save and return the
 * identifier, which AddReport and AddLogEntry take to link records; the locations and sets they
 * name have to be stored first. Bytes and Snapshot flush before reading, so the files match the
 * records. The free functions at the end put together the bytes of record and index files by hand,
 * without the storage code.
 */
#pragma once
// A started Context on a fresh temporary folder, with small builders for records.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "session/context.h"
#include "session/lifecycle.h"
#include "storage/record_keys.h"
#include "temp_dir.h"

namespace dk::test {

class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override {
    if (ctx) ShutDown(*ctx);
  }

  // The clock stands still at 10:00 on 15 December 2026, so times taken from it are the same in
  // every run. A failed start ends only this function: from SetUp it keeps the test body from
  // running, but a body that called Restart carries on.
  void Start() {
    ctx = std::make_unique<Context>(
        dir.Path(), std::make_unique<FixedClock>(LocalDateTime{2026, 12, 15, 10, 0, 0, 0}));
    report = Startup(*ctx);
    ASSERT_TRUE(report.ok);
  }
  // The old Context is shut down and destroyed before the next opens the same folder. References
  // taken earlier from db() or op() are no longer valid afterwards.
  void Restart() {
    ShutDown(*ctx);
    ctx.reset();
    Start();
  }
  // Starts again on an empty data folder, for a table of cases that each need their own.
  void RestartEmpty() {
    ShutDown(*ctx);
    ctx.reset();
    // Done while no Context exists. Only Data goes; Debug.log lies beside it and stays.
    std::filesystem::remove_all(dir.Path() / "Data");
    Start();
  }

  Database& db() { return ctx->Stores(); }
  OperatorRec& op() { return ctx->Operator(); }
  std::filesystem::path Data(std::string_view name) const { return dir.Path() / "Data" / name; }
  // A file as it stands once what lags behind the records (index files, Operator.txt) is
  // written, as the program does at a quiet moment and at shut-down.
  std::string Bytes(std::string_view name) {
    Flush();
    return ReadBytes(Data(name));
  }
  // Without a Context it does nothing, so Bytes and Snapshot can still read the files after a test
  // has reset ctx.
  void Flush() {
    if (ctx) {
      EXPECT_TRUE(ctx->Stores().Flush());
    }
  }
  const std::string& PendingLog() { return ctx->Log().PendingText(1); }
  std::string DebugLog() const { return ReadBytes(dir.Path() / "Debug.log"); }

  // Every record and index file of the data folder, by name.
  std::map<std::string, std::string> Snapshot() {
    Flush();
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "Data")) {
      // The match is exact, so Operator.txt is left out. The map sorts by name, which makes two
      // snapshots comparable whatever order the folder is listed in.
      const auto ext = e.path().extension();
      if (ext == ".DB" || ext == ".idx") files[e.path().filename().string()] = ReadBytes(e.path());
    }
    return files;
  }

  int32_t AddLocation(const std::string& name, int32_t id = 0) {
    LocationRec r;
    r.locId = id;
    r.name = name;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    // Read after the save, because Save puts the identifier into r.
    return r.locId;
  }
  int32_t AddLocationAt(const std::string& name, const std::string& latitude,
                        const std::string& longitude) {
    LocationRec r;
    r.name = name;
    r.latitude = latitude;
    r.longitude = longitude;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.locId;
  }
  int32_t AddEquipment(const std::string& name) {
    EquipmentRec r;
    r.name = name;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.equipId;
  }
  int32_t AddSet(const std::string& name, int32_t receiverId = 0,
                 const std::string& receiver = "") {
    EquipSetRec r;
    r.name = name;
    r.receiverId = receiverId;
    r.receiver = receiver;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.equipSetId;
  }
  int32_t AddNetwork(const std::string& name, const std::string& abbreviation) {
    NetworkRec r;
    r.name = name;
    r.abbreviation = abbreviation;
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.netId;
  }
  StationRec MakeStation(int64_t hz, const std::string& call) {
    StationRec s;
    // Divided as doubles to keep fractions: 1010500 Hz gives 1010.5.
    s.frequency = static_cast<double>(hz) / 1000.0;
    s.frequencyType = 2;
    s.frequencyHz = hz;
    s.callSign = call;
    return s;
  }
  int32_t AddStation(int64_t hz, const std::string& call) {
    StationRec s = MakeStation(hz, call);
    EXPECT_GT(db().Save(Instance::kMain, s), 0);
    return s.stationId;
  }
  StationRec MakeStationAt(int64_t hz, const std::string& call, const std::string& latitude,
                           const std::string& longitude) {
    StationRec s = MakeStation(hz, call);
    s.latitude = latitude;
    s.longitude = longitude;
    return s;
  }
  int32_t AddStationWithPosition(int64_t hz, const std::string& call, const std::string& latitude,
                                 const std::string& longitude) {
    StationRec s = MakeStationAt(hz, call, latitude, longitude);
    EXPECT_GT(db().Save(Instance::kMain, s), 0);
    return s.stationId;
  }
  int32_t AddReport(int32_t stationId, const std::string& date, int32_t locId = 0,
                    int32_t setId = 0) {
    ReceptionReportRec r;
    r.stationId = stationId;
    r.date = date;
    r.locId = locId;
    r.equipSetId = setId;
    if (locId) r.location = db().Locations().At(db().Locations().Find(locId)).name;
    if (setId) r.equipSet = db().EquipSets().At(db().EquipSets().Find(setId)).name;
    // Unlike the location and set, the station may be missing: the report is then saved with its
    // label unset.
    const int sn = db().Stations().Find(stationId);
    if (sn > 0) r.station = StationLabel(db().Stations().At(sn));
    EXPECT_GT(db().Save(Instance::kMain, r), 0);
    return r.receptionId;
  }
  int32_t AddLogEntry(const std::string& dateTime, int32_t locId = 0, int32_t setId = 0) {
    LogEntryRec e;
    e.dateTime = dateTime;
    e.locId = locId;
    e.equipSetId = setId;
    if (locId) e.location = db().Locations().At(db().Locations().Find(locId)).name;
    if (setId) e.equipSet = db().EquipSets().At(db().EquipSets().Find(setId)).name;
    EXPECT_GT(db().Save(Instance::kMain, e), 0);
    return e.logId;
  }
  template <class Rec>
  Rec Stored(int32_t id) {
    const int rn = db().Of<Rec>().Find(id);
    EXPECT_GT(rn, 0) << "identifier " << id << " is not stored";
    // A missing record fails the test and yields a blank one, so At is not called with a number
    // that stands for no record.
    return rn > 0 ? db().Of<Rec>().At(rn) : Rec{};
  }

  TempDir dir;
  std::unique_ptr<Context> ctx;
  StartupReport report;
};

// Little-endian byte builders for hand-written file images.
inline std::string Le16(int v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
inline std::string Le32(int32_t v) {
  std::string s;
  // Made unsigned before shifting so that negative values work too: -1 gives four FF bytes.
  for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}
inline std::string RecordHeader(int count, int slots, int highest) {
  // The literal is split because a hex escape takes in every hex digit after it, and would swallow
  // the 1. The 5 counts the length byte and "1.00"; the whole header is 17 bytes.
  return std::string(
             "\x04"
             "1.00",
             5) +
         std::string(6, '\0') + Le16(count) + Le16(slots) + Le16(highest);
}
inline std::string IndexHeader(int32_t entries, int kind, bool ascending) {
  return Le32(entries) + static_cast<char>(kind) + static_cast<char>(ascending ? 1 : 0) +
         std::string(1, '\0') + std::string(1, '\x01');
}
inline std::string IntEntry(int32_t rn, int32_t key) { return Le32(rn) + Le32(key); }
// The key is not padded, so entries vary in length: "CFRB" takes 4 + 1 + 4 = 9 bytes. One length
// byte allows at most 255.
inline std::string TextEntry(int32_t rn, const std::string& key) {
  return Le32(rn) + static_cast<char>(key.size()) + key;
}
// text[n]: length byte and n bytes, zeros after the text.
inline std::string Text(const std::string& s, size_t capacity) {
  // s must not be longer than capacity, or the unsigned subtraction wraps round. Text("CBC", 5) is
  // 03, the three letters and two zeros.
  return static_cast<char>(s.size()) + s + std::string(capacity - s.size(), '\0');
}

}  // namespace dk::test

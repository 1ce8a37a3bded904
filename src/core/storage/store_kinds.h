#pragma once
// What tells the eight kinds apart inside the stores: file names, table capacity, identifier
// field, the text indexes and their keys, and the count kept in the operator settings.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/operator_settings.h"
#include "storage/record_keys.h"
#include "storage/records.h"

namespace dk {

template <class Rec>
struct TextIndexSpec {
  std::string_view file;
  bool ascending;
  std::string (*key)(const Rec&);
};

template <class Rec>
struct StoreKind;

template <>
struct StoreKind<LocationRec> {
  static constexpr std::string_view kName = "location";
  static constexpr std::string_view kFile = "Locations.DB", kStagingFile = "aLocations.DB";
  static constexpr std::string_view kIdIndex = "lIdxId.idx", kStagingIdIndex = "alIdxId.idx",
                                    kStagingOldIdIndex = "alIdxOldId.idx";
  static constexpr int32_t kCapacity = 255;
  static constexpr bool kHasStaging = true;
  static int32_t& Id(LocationRec& r) { return r.locId; }
  static int32_t Id(const LocationRec& r) { return r.locId; }
  static std::vector<TextIndexSpec<LocationRec>> MainTextIndexes() {
    return {{"lIdxN.idx", true, [](const LocationRec& r) { return r.name; }}};
  }
  static std::vector<TextIndexSpec<LocationRec>> StagingTextIndexes() { return {}; }
  static constexpr uint16_t OperatorRec::*kCount = &OperatorRec::locationCount;
};

template <>
struct StoreKind<NetworkRec> {
  static constexpr std::string_view kName = "network";
  static constexpr std::string_view kFile = "Networks.DB", kStagingFile = "aNetworks.DB";
  static constexpr std::string_view kIdIndex = "nIdxId.idx", kStagingIdIndex = "anIdxId.idx",
                                    kStagingOldIdIndex = "anIdxOldId.idx";
  static constexpr int32_t kCapacity = 1000;
  static constexpr bool kHasStaging = true;
  static int32_t& Id(NetworkRec& r) { return r.netId; }
  static int32_t Id(const NetworkRec& r) { return r.netId; }
  static std::vector<TextIndexSpec<NetworkRec>> MainTextIndexes() {
    return {{"nIdxN.idx", true, [](const NetworkRec& r) { return r.name; }},
            {"nIdxA.idx", true, [](const NetworkRec& r) { return r.abbreviation; }}};
  }
  static std::vector<TextIndexSpec<NetworkRec>> StagingTextIndexes() {
    return {{"anIdxA.idx", true, [](const NetworkRec& r) { return r.abbreviation; }}};
  }
  static constexpr uint16_t OperatorRec::*kCount = &OperatorRec::networkCount;
};

template <>
struct StoreKind<EquipSetRec> {
  static constexpr std::string_view kName = "equipment set";
  static constexpr std::string_view kFile = "EquipSets.DB", kStagingFile = "aEquipSets.DB";
  static constexpr std::string_view kIdIndex = "esIdxId.idx", kStagingIdIndex = "aesIdxId.idx",
                                    kStagingOldIdIndex = "aesIdxOldId.idx";
  static constexpr int32_t kCapacity = 255;
  static constexpr bool kHasStaging = true;
  static int32_t& Id(EquipSetRec& r) { return r.equipSetId; }
  static int32_t Id(const EquipSetRec& r) { return r.equipSetId; }
  static std::vector<TextIndexSpec<EquipSetRec>> MainTextIndexes() {
    return {{"esIdxN.idx", true, [](const EquipSetRec& r) { return r.name; }}};
  }
  static std::vector<TextIndexSpec<EquipSetRec>> StagingTextIndexes() { return {}; }
  static constexpr uint16_t OperatorRec::*kCount = &OperatorRec::equipSetCount;
};

template <>
struct StoreKind<EquipmentRec> {
  static constexpr std::string_view kName = "equipment item";
  static constexpr std::string_view kFile = "Equipment.DB", kStagingFile = "aEquipment.DB";
  static constexpr std::string_view kIdIndex = "eIdxId.idx", kStagingIdIndex = "aeIdxId.idx",
                                    kStagingOldIdIndex = "aeIdxOldId.idx";
  static constexpr int32_t kCapacity = 255;
  static constexpr bool kHasStaging = true;
  static int32_t& Id(EquipmentRec& r) { return r.equipId; }
  static int32_t Id(const EquipmentRec& r) { return r.equipId; }
  static std::vector<TextIndexSpec<EquipmentRec>> MainTextIndexes() {
    return {{"eIdxN.idx", true, [](const EquipmentRec& r) { return r.name; }}};
  }
  static std::vector<TextIndexSpec<EquipmentRec>> StagingTextIndexes() { return {}; }
  static constexpr uint16_t OperatorRec::*kCount = &OperatorRec::equipmentCount;
};

template <>
struct StoreKind<StationRec> {
  static constexpr std::string_view kName = "station";
  static constexpr std::string_view kFile = "Stations.DB", kStagingFile = "aStations.DB";
  static constexpr std::string_view kIdIndex = "sIdxId.idx", kStagingIdIndex = "asIdxId.idx",
                                    kStagingOldIdIndex = "asIdxOldId.idx";
  static constexpr int32_t kCapacity = 10000;
  static constexpr bool kHasStaging = true;
  static int32_t& Id(StationRec& r) { return r.stationId; }
  static int32_t Id(const StationRec& r) { return r.stationId; }
  static std::vector<TextIndexSpec<StationRec>> MainTextIndexes() {
    return {{"sIdxC.idx", true, &CatalogueKey}, {"sIdxP.idx", true, &PlaceKey}};
  }
  static std::vector<TextIndexSpec<StationRec>> StagingTextIndexes() { return {}; }
  static constexpr uint16_t OperatorRec::*kCount = &OperatorRec::stationCount;
};

template <>
struct StoreKind<ReceptionReportRec> {
  static constexpr std::string_view kName = "reception report";
  static constexpr std::string_view kFile = "ReceptionReport.DB", kStagingFile = "aRecepReports.DB";
  static constexpr std::string_view kIdIndex = "rIdxId.idx", kStagingIdIndex = "arIdxId.idx",
                                    kStagingOldIdIndex = "arIdxOldId.idx";
  static constexpr int32_t kCapacity = 50000;
  static constexpr bool kHasStaging = true;
  static int32_t& Id(ReceptionReportRec& r) { return r.receptionId; }
  static int32_t Id(const ReceptionReportRec& r) { return r.receptionId; }
  static std::vector<TextIndexSpec<ReceptionReportRec>> MainTextIndexes() {
    return {{"rIdxD.idx", false, [](const ReceptionReportRec& r) { return r.date; }}};
  }
  static std::vector<TextIndexSpec<ReceptionReportRec>> StagingTextIndexes() { return {}; }
  static constexpr uint16_t OperatorRec::*kCount = &OperatorRec::receptionReportCount;
};

template <>
struct StoreKind<LogEntryRec> {
  static constexpr std::string_view kName = "log entry";
  static constexpr std::string_view kFile = "NewLogEntry.DB", kStagingFile = "anLogEntry.DB";
  static constexpr std::string_view kIdIndex = "nleIdxId.idx", kStagingIdIndex = "anleIdxId.idx",
                                    kStagingOldIdIndex = "anleIdxOldId.idx";
  static constexpr int32_t kCapacity = 50000;
  static constexpr bool kHasStaging = true;
  static int32_t& Id(LogEntryRec& r) { return r.logId; }
  static int32_t Id(const LogEntryRec& r) { return r.logId; }
  static std::vector<TextIndexSpec<LogEntryRec>> MainTextIndexes() {
    return {{"nleIdxD.idx", false, [](const LogEntryRec& r) { return r.dateTime; }}};
  }
  static std::vector<TextIndexSpec<LogEntryRec>> StagingTextIndexes() { return {}; }
  static constexpr uint16_t OperatorRec::*kCount = &OperatorRec::logEntryCount;
};

template <>
struct StoreKind<RadioBandRec> {
  static constexpr std::string_view kName = "radio band";
  static constexpr std::string_view kFile = "RadioBand.DB", kStagingFile = "";
  static constexpr std::string_view kIdIndex = "rbIdxId.idx", kStagingIdIndex = "",
                                    kStagingOldIdIndex = "";
  static constexpr int32_t kCapacity = 255;
  static constexpr bool kHasStaging = false;
  static int32_t& Id(RadioBandRec& r) { return r.bandId; }
  static int32_t Id(const RadioBandRec& r) { return r.bandId; }
  static std::vector<TextIndexSpec<RadioBandRec>> MainTextIndexes() {
    return {{"rbIdxN.idx", false, [](const RadioBandRec& r) { return r.name; }},
            {"rbIdxF.idx", true, &BandFrequencyKey}};
  }
  static std::vector<TextIndexSpec<RadioBandRec>> StagingTextIndexes() { return {}; }
  static constexpr uint16_t OperatorRec::*kCount = nullptr;
};

}  // namespace dk

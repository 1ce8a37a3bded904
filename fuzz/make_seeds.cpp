// Writes the fuzz targets' seed corpora: every importable kind's listing in every format, full
// and condensed, from a small data set with awkward texts. Usage: make_seeds CORPUS_DIR; the
// seeds go into CORPUS_DIR/text, CORPUS_DIR/csv and CORPUS_DIR/xml.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "exchange/listing_driver.h"
#include "session/context.h"
#include "session/lifecycle.h"
#include "foundation/value_forms.h"
#include "storage/record_keys.h"

namespace {

void AddRecords(dk::Database& db) {
  using dk::Instance;
  dk::LocationRec home;
  home.name = "O'Brien's \"Shack\", North";
  home.city = "Cork";
  db.Save(Instance::kMain, home);
  dk::NetworkRec net;
  net.name = "Radio Net (#7)";
  net.abbreviation = "RN";
  db.Save(Instance::kMain, net);
  dk::EquipmentRec rx;
  rx.name = "R-75 \"Pro\"";
  rx.equipType = 8;
  db.Save(Instance::kMain, rx);
  dk::EquipSetRec set;
  set.name = "Desk, main";
  set.receiverId = rx.equipId;
  set.receiver = rx.name;
  db.Save(Instance::kMain, set);
  dk::StationRec station;
  station.frequency = 1010;
  station.frequencyType = 2;
  station.frequencyHz = dk::ToBaseUnits(1010, 2);
  station.callSign = "CFRB";
  station.name = "Hits (#1) FM";
  station.netId = net.netId;
  station.network = net.abbreviation;
  station.firstHeard = "2024-03-01";
  db.Save(Instance::kMain, station);
  dk::ReceptionReportRec report;
  report.stationId = station.stationId;
  report.station = dk::StationLabel(station);
  report.locId = home.locId;
  report.location = home.name;
  report.equipSetId = set.equipSetId;
  report.equipSet = set.name;
  report.date = "2024-03-05@21:30";
  report.signalQuality = "Good, \"S9\"";
  db.Save(Instance::kMain, report);
  dk::LogEntryRec entry;
  entry.dateTime = "2024-03-05@21:30";
  entry.freq = 1010;
  entry.freqType = 2;
  entry.callSign = "CFRB";
  entry.observations = "Talk, 'Jim's' show";
  entry.locId = home.locId;
  entry.location = home.name;
  db.Save(Instance::kMain, entry);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds CORPUS_DIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path corpus = argv[1];
  const fs::path work = fs::temp_directory_path() / "dialkeeper-seeds";
  fs::remove_all(work);
  fs::create_directories(work);
  int written = 0;
  {
    dk::Context ctx(work);
    if (!dk::Startup(ctx).ok) return 1;
    AddRecords(ctx.Stores());
    const char* const families[] = {"text", "csv", "xml"};
    for (int format = 0; format < 3; ++format) {
      fs::create_directories(corpus / families[format]);
      for (int kind = 0; kind < 7; ++kind) {
        for (bool condensed : {false, true}) {
          dk::ListingChoices choices;
          choices.condensed = condensed;
          choices.exportStamp = "20240302_140509";
          const dk::Listing listing =
              dk::MakeListing(ctx, static_cast<dk::ListingKind>(kind),
                              static_cast<dk::ListingFormat>(format), choices);
          std::ofstream out(corpus / families[format] /
                                (listing.baseName + (condensed ? "-c" : "") + listing.extension),
                            std::ios::binary);
          out << '\x01' << listing.content << "\r\n";
          ++written;
        }
      }
    }
    dk::ShutDown(ctx);
  }
  fs::remove_all(work);
  std::printf("%d seeds written below %s\n", written, corpus.string().c_str());
  return 0;
}

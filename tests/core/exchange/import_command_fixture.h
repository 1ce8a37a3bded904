#pragma once
// A data folder with the import command at hand: a file written into the folder, imported with
// the given arguments, and the command's status with what it printed on its two streams.

#include <sstream>
#include <string>
#include <vector>

#include "exchange/import_command.h"
#include "store_fixture.h"

namespace dk::test {

class ImportCommandFixture : public StoreFixture {
 protected:
  struct Run {
    int status = 0;
    std::string out;
    std::string err;
  };
  // Writes content into the folder as name, then runs "import ARGS".
  Run Import(const std::vector<std::string>& args, const std::string& name,
             const std::string& content) {
    WriteBytes(dir.Path() / name, content);
    std::ostringstream out, err;
    Run run;
    run.status = RunImportCommand(*ctx, args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
  }
  // The stored station with this call sign, or null.
  const StationRec* StationCalled(const std::string& call) {
    auto& stations = db().Stations();
    for (int32_t n = 1; n <= stations.SlotsUsed(); ++n)
      if (stations.At(n).stationId > 0 && stations.At(n).callSign == call) return &stations.At(n);
    return nullptr;
  }
};

}  // namespace dk::test

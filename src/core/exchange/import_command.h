#pragma once
// The import command: dialkeeper [-C DIR] import KIND FILE [--unique] [--merge] reads one listing
// file (its format from the extension .txt, .csv or .xml; .adi, ADIF from other loggers, for log
// entries only) and brings its records into the main
// stores as the Import Center's Import followed by Done would; --merge (stations only) as the
// Import Center's "Merge with stations already stored".

#include <ostream>
#include <string>
#include <vector>

#include "session/context.h"

namespace dk {

// Runs `dialkeeper import ARGS...` on a started context. Prints the records staged (with those
// skipped in unique mode and the broken links), then the records imported. Returns 0 on success;
// 1 when the file cannot be read or is no whole listing of the kind (err names the file, the line
// and what is wrong; the main stores stay as they were), when a quota stopped the import (what
// fitted is imported), or when a store refused a record at Done (err says how far it got; no
// "Imported" line); 2 on bad usage (err holds one line saying what was wrong; the caller adds the
// usage text).
int RunImportCommand(Context& ctx, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err);

}  // namespace dk

#pragma once
// The export command: dialkeeper [-C DIR] export KIND FORMAT [--condensed] [--location ID]
// [--equipment-set ID] [--band ID] [--from YYYY-MM-DD] [--to YYYY-MM-DD] [-o FILE] writes the
// listing the Data Center writes for the same choices, byte for byte.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "session/context.h"

namespace dk {

// The kind names the command takes, in the Data Center's radio button order.
inline constexpr std::string_view kExportKindNames[] = {
    "stations",       "reception-reports", "log-entries", "locations",
    "equipment-sets", "equipment",         "networks",    "radio-bands"};
// The format names, in the Data Center's format list order.
inline constexpr std::string_view kExportFormatNames[] = {"text", "csv", "xml", "sheet", "adif"};

// Runs `dialkeeper export ARGS...` on a started context (args are the words after the command
// name). Writes the listing to FILE (a relative FILE lies in the working directory; an existing
// one is replaced) or, without -o, to the Data Center's proposed name in the working directory
// (numbered "(1)", "(2)" ... past existing files), and prints the path written on out. Returns 0
// on success; 1 when nothing is to be listed (err holds the Data Center's message; no file) or
// the file cannot be written; 2 on bad usage or a FILE it refuses (one inside the data folder or
// the backups, or one that exists and is not a regular file: nothing is then written); err then
// holds one line saying what was wrong, and the caller adds the usage text.
int RunExportCommand(Context& ctx, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err);

}  // namespace dk

#pragma once
// `dialkeeper [-C DIR] reindex [KIND...]`: rebuilds the indexes of the named kinds (all when none
// is named), each once, in the Maintain Dataset screen's order. KIND is one of stations,
// reception-reports, log-entries, locations, equipment-sets, equipment, networks, radio-bands.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "session/context.h"

namespace dk {

// Stores of more than kReindexProgressFrom slots get a progress line every kReindexProgressEvery
// slots ("log-entries: 1000 of 2500 slots") before their result line.
inline constexpr int32_t kReindexProgressFrom = 2000;
inline constexpr int32_t kReindexProgressEvery = 1000;

// Runs the command on a started context (args are the words after "reindex"). Prints one line
// per kind to out: "stations: 12 records indexed from 14 slots". Returns 0 on success; 1 when a
// kind's record file cannot be changed (err names it; the other kinds are still rebuilt); 2 on
// bad usage (an unknown kind: err then holds one line saying so; the caller adds the usage text).
int RunReindexCommand(Context& ctx, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err);

}  // namespace dk

#pragma once
// A read-only check of every main store: header against file size, indexes against the live
// records' keys and order, the operator settings' counts against the record counts, and the
// copies records keep of the records they link to.

#include <string>
#include <vector>

#include "storage/database.h"

namespace dk {

struct StoreCheckReport {
  // One line per kind: records, slots used, highest identifier.
  std::vector<std::string> summary;
  // One line per problem found; empty when the data folder is sound.
  std::vector<std::string> problems;
};

StoreCheckReport CheckStores(Database& db);

}  // namespace dk

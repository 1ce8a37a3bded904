#pragma once
// Checks of a listing file as a whole, made before any of its records is staged: that it is 8-bit
// text with LF or CR LF line ends, that it lists the kind being imported, and that it is not cut
// off. The readers check each record; these checks see what no single record shows.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "exchange/import_category.h"
#include "exchange/import_values.h"
#include "exchange/listing.h"

namespace dk {

struct ImportListingCheck {
  ImportReadResult result;        // ok, or what is wrong with the file as a whole
  std::optional<int32_t> listed;  // the number of records the header says the file lists
  int listedLine = 0;             // the header line that says so
};

// Before the records are read: UTF-16 or NUL bytes, lines ended by CR alone, a title (text, CSV)
// or first element (XML) naming another kind, and the signs of a cut: a text or CSV file whose
// last line has no line end, a text listing whose last record is not closed as the listings
// close it. Also finds the header's count of listed records (text and CSV).
ImportListingCheck CheckImportListing(ImportCategory category, ListingFormat format,
                                      std::string_view content);

// After the records are read: ok when the header gives no count or the count is the number of
// records read; a file cut between two records fails here.
ImportReadResult CheckListedCount(const ImportListingCheck& check, size_t records);

}  // namespace dk

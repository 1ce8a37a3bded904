#pragma once
// Checks of a listing file as a whole, made before any of its records is staged: that it is 8-bit
// text with LF or CR LF line ends, that it lists the kind being imported, and that it is not cut
// off. The readers check each record; these checks see what no single record shows.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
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

// The listing's text as records hold it (Latin-1). A file that starts with the UTF-8 byte-order
// mark, or whose bytes above 127 all form UTF-8 characters, is UTF-8: it is converted (characters
// Latin-1 cannot hold become their letters without accents, or "?") and notes say so. A file that
// is neither UTF-8 nor Latin-1 (Latin-1 has no characters 128 to 159: Windows-1252 quotes and
// dashes are the usual cause) is refused with its line. UTF-16 and NUL bytes are left to
// CheckImportListing. latin1 is set only when the content was converted.
ImportReadResult ListingTextOf(std::string_view content, std::optional<std::string>& latin1);

// After the records are read: ok when the header gives no count or the count is the number of
// records read; a file cut between two records fails here.
ImportReadResult CheckListedCount(const ImportListingCheck& check, size_t records);

}  // namespace dk

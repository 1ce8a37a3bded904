#pragma once
// The one thing every layer may ask of the windows when a record quota stops an insert: show the
// Quota Reached notice. Its texts live with the settings (settings/quota_notice.h).

#include <string>

namespace dk {

// What a screen calls when a quota stops an insert.
class QuotaNotice {
 public:
  virtual ~QuotaNotice() = default;
  // Shows the notice modally with message in its bold label; returns when the operator closes it.
  virtual void ShowQuotaNotice(const std::string& message) = 0;
};

}  // namespace dk

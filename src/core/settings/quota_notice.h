#pragma once
// The Quota Reached notice: the one modal notice every screen shows when a record quota stops an
// insert. The texts live here so that the window and the screen logic agree on them; the window
// itself belongs to the Qt layer, which implements QuotaNotice (foundation/quota_notice_port.h).

#include <string>
#include <string_view>

#include "foundation/quota_notice_port.h"

namespace dk {

inline constexpr std::string_view kQuotaNoticeClassName = "TQRForm";
inline constexpr std::string_view kQuotaNoticeCaption = "Quota Reached";
// Shown large, bold and blue.
inline constexpr std::string_view kQuotaNoticeTitle = "Uh... Congratulations. Sorta.";
inline constexpr std::string_view kQuotaNoticeLine1 =
    "It seems that you've managed to reach one of our records quotas.";
// The break after "cannot " is part of the notice's wording; the trailing space stays.
inline constexpr std::string_view kQuotaNoticeLine2 =
    "Now, ideally, you'd never see this page. But you have been incedibly prolific. Dialkeeper "
    "simply cannot ";
inline constexpr std::string_view kQuotaNoticeLine3 =
    "store more records than it currently has. A more specific message follows:";
// Object names of the bold label that carries the caller's message and of the closing button.
inline constexpr std::string_view kQuotaNoticeMessageName = "lMsg";
inline constexpr std::string_view kQuotaNoticeButtonName = "Button1";
inline constexpr std::string_view kQuotaNoticeButtonCaption = "Back";

}  // namespace dk

#pragma once
// Everything a screen's logic needs from the windowing toolkit, behind one interface: questions,
// information boxes, the Quota Reached notice, file and colour dialogs, showing another screen
// modally and letting the event loop run during long work. The Qt implementation lives in the
// window layer; tests use a scripted fake.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/quota_notice_port.h"

namespace dk {

// The screens that one screen can show modally over itself.
enum class ScreenId {
  kStationDetails,
  kNetworksManager,
  kNetworkDetails,
  kReceptionReportDetails,
  kLocationsManager,
  kLocationDetails,
  kEquipSetsManager,
  kEquipSetDetails,
  kEquipmentDetails,
  kBandsManager,
  kBandDetails,
  kLogManager,
  kLogEntryDetails,
  kSettings,
  kCustomColours,
  kCustomCountryColour,
  kStatistics,
  kDataCenter,
  kMaintainDataset,
  kImportCenter,
  kSearchReplace,
};

class Host : public QuotaNotice {
 public:
  ~Host() override = default;

  // A yes/no question box; true when the operator answers yes.
  virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
  // A question box with its own button captions; returns the index of the button chosen
  // (defaultButton when the box is closed without a choice).
  virtual int AskChoice(const std::string& caption, const std::string& text,
                        const std::vector<std::string>& buttons, int defaultButton) = 0;
  // An information box with an OK button.
  virtual void Inform(const std::string& caption, const std::string& text) = 0;
  // File dialogs: the path chosen, or nullopt when cancelled. filter is e.g. "Text (*.txt)".
  virtual std::optional<std::string> ChooseOpenFile(const std::string& caption,
                                                    const std::string& folder,
                                                    const std::string& filter) = 0;
  virtual std::optional<std::string> ChooseSaveFile(const std::string& caption,
                                                    const std::string& proposedPath,
                                                    const std::string& filter) = 0;
  // A list to choose one entry from; the index of the entry chosen, or nullopt when cancelled.
  virtual std::optional<int> ChooseItem(const std::string& caption, const std::string& text,
                                        const std::vector<std::string>& items) = 0;
  // The colour dialog, with colours as 0xRRGGBB; nullopt when cancelled.
  virtual std::optional<uint32_t> ChooseColour(uint32_t initialRgb) = 0;
  // Shows another screen modally and returns when it closes. The screen's logic must have been
  // prepared (loaded) by the caller first.
  virtual void ShowModal(ScreenId screen) = 0;
  // Lets the event loop run once, so that a long operation keeps the windows painted.
  virtual void ProcessEvents() = 0;
};

}  // namespace dk

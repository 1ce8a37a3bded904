#pragma once
// Logic of the Frequency Band Details window (BandDetailsView): the name, comments and the two
// cut-off edges of one radio band with their unit boxes, the checks with the error list that
// governs "Save", saving through the band store with each edge also in hertz, "R" and Back (which
// asks before dropping typed changes). The window itself is a humble view in the gui layer.

#include <string>
#include <string_view>

#include "editing/error_list.h"
#include "foundation/control_states.h"
#include "foundation/host.h"
#include "foundation/shown_fields.h"
#include "session/context.h"
#include "storage/records.h"

namespace dk {

class BandDetailsScreen {
 public:
  static constexpr int kNameLength = 30;
  static constexpr int kCommentsLength = 30;
  static constexpr int kValueLength = 8;

  static constexpr const char* kTitle = "Frequency Band Details";
  static constexpr const char* kAddCaption = "New Frequency Band";
  static constexpr const char* kEditCaption = "Edit Frequency Band";
  // The name messages, each with its line end; the value and unit messages are the shared
  // kFrequencyMessage and kFrequencyUnitMessage of the entry rules.
  static constexpr std::string_view kBlankName = "Name cannot be left blank\r";
  static constexpr std::string_view kDuplicateName = "A record by that name already exists\r";
  // A band runs from its low edge up to its high edge: one upside down matches no station.
  static constexpr std::string_view kEdgeOrder =
      "* Low Frequency Cutoff must not be above the High Frequency Cutoff\r";

  // ctx and host must outlive the screen.
  BandDetailsScreen(Context& ctx, Host& host);

  // What the manager does before showing the screen: rec becomes the edit buffer and its
  // snapshot, caption the window caption; the fields are filled and the error list emptied.
  void Load(const RadioBandRec& rec, const std::string& caption);

  // Field checks, run when the operator leaves a field (the values also when editing is done);
  // each value and unit exit also withdraws Save's complaint of a low edge above the high edge
  // once the edges are in order.
  void OnNameExit();
  void OnLowValueExit();
  void OnHighValueExit();
  // A unit box left with typed text (no item chosen) resolves it by the unit letter rule; a
  // chosen item is accepted as it is.
  void OnLowUnitExit();
  void OnHighUnitExit();

  // "Save": with no message listed (after resolving typed units, checking the name and the form
  // of both values) writes the band with its edges in hertz and requests closing. A store
  // refusal keeps the window open with what was typed.
  void Save();
  // "Back": requests closing; nothing is stored. Asks first when a field was changed since the
  // screen was shown.
  void Back();
  // "R": the fields again as they were when the screen was shown, with an empty error list.
  void Reset();

  // The edit buffer: after a successful Save it holds the stored record with its identifier.
  const RadioBandRec& Buffer() const { return m_buffer; }
  const RadioBandRec& Snapshot() const { return m_snapshot; }
  int ErrorCount() const { return m_errors.Count(); }

  std::string caption = kAddCaption;
  LabelState lTitle{kTitle};
  EditState fName;           // "Band Name:"
  EditState fComments;       // "Comments:"
  EditState fLowFreqVal;     // "Low Frequency Cutoff:"
  EditState fHighFreqVal;    // "High Frequency Cutoff:"
  ComboState cbLowFreqType;  // "(None)", "Hz" ... "THz": item position = unit code
  ComboState cbHighFreqType;
  EditState mErrors;    // the read-only memo under "Error Messages:"
  ButtonState Button1;  // "R"
  ButtonState Button2;  // "Back"
  ButtonState btnSave;  // "Save", disabled while the error list is not empty
  bool closeRequested = false;

 private:
  // The two edges share one value message and one unit message: each stays listed while
  // either edge is refused, so putting one edge right cannot clear a complaint about the other.
  struct EdgeState {
    bool valueRefused = false;
    bool unitRefused = false;
  };
  void Show();
  void CheckName();
  bool NameTaken(const std::string& name) const;
  void UnitExit(ComboState& unit, EditState& value, EdgeState& edge);
  void ListSharedMessages();
  // Save posts kEdgeOrder while both edges hold accepted values and the low one, in hertz, lies
  // above the high one. Leaving a field only withdraws it once the edges are in order: while
  // typing, a value is often left before its unit is chosen (1.7, then "MHz").
  void CheckEdgeOrder(bool atSave);
  ShownFields::Values ShownNow() const;
  void StoreEdge(const EditState& value, const ComboState& unit, double& val, uint8_t& type,
                 int64_t& hz) const;

  Context& m_ctx;
  Host& m_host;
  RadioBandRec m_buffer;
  RadioBandRec m_snapshot;
  EdgeState m_low;
  EdgeState m_high;
  ErrorList m_errors;   // shown in mErrors, governs btnSave
  ShownFields m_shown;  // the fields as shown: Back asks only when they changed since
};

}  // namespace dk

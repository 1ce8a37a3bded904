#pragma once
// Logic of the Location Details window (LocationDetailsView): one location's texts and coordinates,
// their checks with the error list that governs "Save/Back", the decimal display of each
// coordinate, saving through the location store (a moved location's reception reports get new
// distances; the store relabels the copies of a changed name), Back with its question and "R".
// The window itself is a humble view in the gui layer.

#include <cstdint>
#include <string>
#include <string_view>

#include "editing/coordinates.h"
#include "editing/error_list.h"
#include "foundation/control_states.h"
#include "foundation/host.h"
#include "session/context.h"
#include "storage/records.h"

namespace dk {

// The messages about one coordinate field: those of its exit check and those of the re-check
// that Save runs (different texts; the seconds re-check has no blank message of its own).
struct CoordinateFieldMessages {
  std::string_view blank;
  std::string_view range;
  std::string_view saveBlank;
  std::string_view saveRange;
};

// What a coordinate text shows in the decimal field: degrees + minutes / 60 + seconds / 3600 with
// six decimals, "0" in front up to ten characters, "-" before for "S" and "W" (and for a leading
// "-"). A text without a hemisphere letter in its fourth place, or an empty one, shows
// "000.000000". "045N3012.3456" shows "045.503429".
std::string LocationDecimalText(std::string_view coordinate);
// The signed decimal degrees of a coordinate text by the same rule; 0 without a hemisphere letter.
double LocationDegrees(std::string_view coordinate);

class LocationDetailsScreen {
 public:
  static constexpr int kNameLength = 30;
  static constexpr int kAddressLength = 40;
  static constexpr int kCityLength = 30;
  static constexpr int kProvStateLength = 10;
  static constexpr int kPostalZipLength = 10;
  static constexpr int kCountryLength = 20;
  static constexpr int kDegreesLength = 3;
  static constexpr int kMinutesLength = 2;
  static constexpr int kSecondsLength = 7;

  static constexpr const char* kTitle = "Location Details";
  static constexpr const char* kAddCaption = "Add Location";
  static constexpr const char* kEditCaption = "Edit Location";

  // The error list's messages, each with its line end.
  static constexpr std::string_view kBlankName = "Location Name cannot be left blank\r";
  static constexpr std::string_view kNameExists = "Name already exists.\r";
  static constexpr std::string_view kBlankCity = "Please enter a name for the city\r";
  static constexpr std::string_view kBlankCountry = "Country cannot be left blank\r";
  static constexpr std::string_view kDuplicateName = "Error: Duplicate Location Name found.\r";
  // Each field within its range may still add up to no position (90 59 59.9999 N).
  static constexpr std::string_view kLatPosition =
      "Latitude must not exceed 90 degrees 00 minutes 00 seconds\r";
  static constexpr std::string_view kLongPosition =
      "Longitude must not exceed 180 degrees 00 minutes 00 seconds\r";
  static constexpr CoordinateFieldMessages kLatDegrees{
      "Latitude Degrees must not be blank\r", "Latitude Degrees must be in the range 0..90\r",
      "Latitude Degrees must not be blank.\r",
      "Latitude Degrees must be an integer in the range of 000-90.\r"};
  static constexpr CoordinateFieldMessages kLatMinutes{
      "Latitude Minutes must not be blank\r", "Latitude Minutes must be in the range 0..59\r",
      "Latitude Minutes must not be blank\r",
      "Latitude Minutes must be an integer in the range of 00-59\r"};
  static constexpr CoordinateFieldMessages kLatSeconds{
      "Latitude Seoonds must not be blank\r", "Latitude Seconds must be in the range 0..59.9999\r",
      "", "Latitude Seconds must be a decimal value in the range of 0.0 - 59.9999\r"};
  static constexpr CoordinateFieldMessages kLongDegrees{
      "Longitude Degrees must not be blank\r", "Longitude Degrees must be in the range 0..180\r",
      "Longitude Degrees must not be blank.\r",
      "Longitude Degrees must be an integer in the range of 000-180.\r"};
  static constexpr CoordinateFieldMessages kLongMinutes{
      "Longitude Minutes must not be blank\r", "Longitude Minutes must be in the range 0..59\r",
      "Longitude Minutes must not be blank\r",
      "Longitude Minutes must be an integer in the range of 00-59\r"};
  static constexpr CoordinateFieldMessages kLongSeconds{
      "Longitude Seconds must not be blank\r",
      "Longitude Seconds must be in the range 0..59.9999\r", "",
      "Longitude Seconds must be a decimal value in the range of 0.0 - 59.9999\r"};

  // The edit buffer the manager hands over for Add: no identifier, no slot, empty texts, the
  // coordinates "000N0000.0000" and "000W0000.0000".
  static LocationRec NewLocation();

  // ctx and host must outlive the screen.
  LocationDetailsScreen(Context& ctx, Host& host);

  // What the manager does before showing the screen: rec becomes the edit buffer, caption the
  // window caption, and the screen is shown afresh from it (Activate).
  void Load(const LocationRec& rec, const std::string& caption);
  // Showing the screen: empties the error list, fills every field from the edit buffer, takes
  // the snapshot and clears the changed flag.
  void Activate();

  // Exits of the text fields: each runs its check (name, city and country have one) and sets the
  // changed flag when the field's text differs from the snapshot's.
  void OnNameExit();
  void OnAddress1Exit();
  void OnAddress2Exit();
  void OnCityExit();
  void OnProvStateExit();
  void OnPostalZipExit();
  void OnCountryExit();
  // Exits of the coordinate fields: post or withdraw the field's messages, rewrite a valid value
  // in its normal form ("005", "07", "07.0000"), check the axis's position (latitude at most
  // 90 00 00, longitude at most 180 00 00) and refresh the axis's decimal field.
  void OnDegreesExit(Axis axis);
  void OnMinutesExit(Axis axis);
  void OnSecondsExit(Axis axis);
  // A hemisphere chosen in ListBox1 (latitude) or ListBox2 (longitude): the decimal field follows.
  void OnHemisphereChange(Axis axis);

  // "Save/Back": re-checks the fields; with no errors writes the location, carries a move into
  // its reception reports and requests closing. A store refusal keeps the window open.
  void Save();
  // "Back": asks "Abandon changes?" when something was changed; closes unless the answer is no.
  void Back();
  // "R": the screen shown afresh from the unchanged edit buffer.
  void Reset();

  // The edit buffer: after a successful Save it holds the stored record with its identifier.
  const LocationRec& Buffer() const { return m_buffer; }
  const LocationRec& Snapshot() const { return m_snapshot; }
  // Set by leaving a text field with a text unlike the snapshot's; coordinates do not set it.
  bool Changed() const { return m_changed; }
  int ErrorCount() const { return m_errors.Count(); }
  const ErrorList& Errors() const { return m_errors; }
  // The coordinate texts the fields compose now ("045N3012.3456").
  std::string ComposedLatitude() const;
  std::string ComposedLongitude() const;

  std::string caption = kAddCaption;
  LabelState lTitle{kTitle};
  EditState fName;
  EditState fAddress1;
  EditState fAddress2;
  EditState fCity;
  EditState fProvState;
  EditState fPostalZip;
  EditState fCountry;
  EditState fLatDeg;    // digits only
  ComboState ListBox1;  // "N - North", "S - South"
  EditState fLatMin;    // digits only
  EditState fLatSec;
  EditState fLatDec;    // display only: nothing reads it back
  EditState fLongDeg;   // digits only
  ComboState ListBox2;  // "W - West", "E - East"
  EditState fLongMin;   // digits only
  EditState fLongSec;
  EditState fLongDec;   // display only
  EditState mErrors;    // the read-only memo of the error list
  ButtonState Button1;  // "Back"
  ButtonState Button2;  // "Save/Back", disabled while the error list is not empty
  ButtonState Button3;  // "R"
  bool closeRequested = false;

 private:
  struct AxisFields {
    EditState& degrees;
    ComboState& hemisphere;
    EditState& minutes;
    EditState& seconds;
    EditState& decimal;
    const CoordinateFieldMessages& degreesMessages;
    const CoordinateFieldMessages& minutesMessages;
    const CoordinateFieldMessages& secondsMessages;
  };
  // Texts cut to their capacity without spaces at either end, as they are checked and stored.
  static std::string Entered(const EditState& field, int capacity);
  // The normal forms of valid coordinate field texts ("005", "07", "07.0000"); empty when the
  // text is no valid value.
  static std::string NormalDegrees(std::string_view text, Axis axis);
  static std::string NormalMinutes(std::string_view text, Axis axis);
  static std::string NormalSeconds(std::string_view text, Axis axis);

  AxisFields Fields(Axis axis);
  std::string Composed(Axis axis) const;
  void RefreshDecimal(Axis axis);
  // Posts the axis's position message while its three fields hold valid values that add up to
  // more than the axis allows, withdraws it otherwise. True when the three tell a position.
  bool CheckPosition(Axis axis);

  void FillFields();
  void CheckName();
  void CheckNotBlank(const EditState& field, int capacity, std::string_view message);
  bool NameTaken(const std::string& name, int32_t exceptId) const;
  void NoteChange(const EditState& field, const std::string& snapshotText);
  // The exit check and the Save re-check of one coordinate field; true when the field is valid.
  bool ExitCheck(Axis axis, EditState& field, const CoordinateFieldMessages& messages,
                 std::string (*normal)(std::string_view, Axis));
  bool SaveCheck(Axis axis, EditState& field, const CoordinateFieldMessages& messages,
                 std::string (*normal)(std::string_view, Axis));
  bool SaveCheckAxis(Axis axis);
  bool UnsavedChanges();
  void SaveChecked();
  LocationRec EnteredRecord() const;
  void CarryIntoReports(const LocationRec& rec, bool moved);
  void CarryIntoLogEntries(const LocationRec& rec);

  Context& m_ctx;
  Host& m_host;
  LocationRec m_buffer;
  LocationRec m_snapshot;
  // The coordinates as the fields composed them when the screen was shown.
  std::string m_shownLatitude;
  std::string m_shownLongitude;
  bool m_changed = false;
  ErrorList m_errors;  // shown in mErrors, governs Button2
};

}  // namespace dk

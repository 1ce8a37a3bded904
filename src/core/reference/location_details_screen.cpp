/*
 * Drives the editing of one location: fills the fields from a record, checks a field when it is
 * left and keeps the decimal display in step with the coordinates. A coordinate is stored as one
 * text with fixed positions, which Split cuts into fields and Composed joins again. Activate fills
 * the fields first and then records the snapshot and the shown coordinates, the baseline for
 * telling whether something was changed. The checks share one error list, where each posts or
 * withdraws its own messages, and that list governs the save button.
 */
#include "reference/location_details_screen.h"

#include "foundation/text_utils.h"
#include "foundation/value_forms.h"

namespace dk {

namespace {

// Stored texts may carry the padding of their slot after the text.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// The parts stay texts, so the fields can show them as stored; negative stands for South or West.
struct SplitCoordinate {
  std::string degrees;
  std::string minutes;
  std::string seconds;
  bool negative = false;
};

// Degrees in characters 1-3, the hemisphere letter in 4, minutes in 5-6, seconds after them;
// a leading "-" is dropped and counts as South (West).
SplitCoordinate Split(std::string_view coordinate) {
  std::string_view text = UpToNul(coordinate);
  SplitCoordinate parts;
  // Dropping the sign first keeps the fixed positions right for the cuts below.
  if (!text.empty() && text.front() == '-') {
    parts.negative = true;
    text.remove_prefix(1);
  }
  const std::string letter = Mid(text, 4, 1);
  // A sign and a letter do not cancel each other: "-045S3000.0000" is still South.
  parts.negative = parts.negative || letter == "S" || letter == "W";
  // Mid counts from 1: "045N3012.3456" gives "045", "30" and "12.3456", with the letter "N"
  // between the first two.
  parts.degrees = Mid(text, 1, 3);
  parts.minutes = Mid(text, 5, 2);
  parts.seconds = Mid(text, 7, 255);
  return parts;
}

bool HasHemisphereLetter(std::string_view coordinate) {
  std::string_view text = UpToNul(coordinate);
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  // Index 3 is the fourth character, and the length test must come first to keep the access in
  // range. The letters of both axes are accepted, in capitals only.
  return text.size() >= 4 && std::string_view("NSWE").find(text[3]) != std::string_view::npos;
}

}  // namespace

std::string LocationDecimalText(std::string_view coordinate) {
  if (!HasHemisphereLetter(coordinate)) return "000.000000";
  const SplitCoordinate parts = Split(coordinate);
  return DecimalDegreesText(DegreesOf(parts.degrees, parts.minutes, parts.seconds), parts.negative);
}

// The sign is applied to the finished sum, so minutes and seconds count in the same direction as
// the degrees: "045S3000.0000" gives -45.5.
double LocationDegrees(std::string_view coordinate) {
  if (!HasHemisphereLetter(coordinate)) return 0.0;
  const SplitCoordinate parts = Split(coordinate);
  const double magnitude = DegreesOf(parts.degrees, parts.minutes, parts.seconds);
  return parts.negative ? -magnitude : magnitude;
}

// Texts lose spaces at either end, so that "Home " and "Home" can never be two different
// locations and the stored text is the one that was checked.
std::string LocationDetailsScreen::Entered(const EditState& field, int capacity) {
  // The cut comes before the trim, so leading spaces use up capacity: with a capacity of 10, two
  // spaces and ten letters leave eight letters.
  return Trim(Left(field.text, capacity));
}

std::string LocationDetailsScreen::NormalDegrees(std::string_view text, Axis axis) {
  const std::optional<int> value = DegreesValue(text, axis);
  // The test is on the optional and not on the number, so 0 becomes "000" and an empty result
  // always means an invalid text.
  return value ? PadLeftWith(std::to_string(*value), 3, '0') : std::string();
}

// The unused axis keeps the signature that ExitCheck and SaveCheck expect of the function passed
// to them.
std::string LocationDetailsScreen::NormalMinutes(std::string_view text, Axis) {
  const std::optional<int> value = MinutesValue(text);
  return value ? PadLeftWith(std::to_string(*value), 2, '0') : std::string();
}

// Both axes take seconds up to 59.9999: a location's seconds never round up to a whole minute.
std::string LocationDetailsScreen::NormalSeconds(std::string_view text, Axis) {
  const std::optional<double> value = SecondsValue(text, Axis::kLongitude);
  return value ? SecondsText(*value) : std::string();
}

LocationRec LocationDetailsScreen::NewLocation() {
  LocationRec rec;
  rec.latitude = std::string(kUnsetLatitude);
  rec.longitude = std::string(kUnsetLongitude);
  return rec;
}

// The snapshot is copied from the buffer, so m_buffer must stay declared before m_snapshot in the
// class.
LocationDetailsScreen::LocationDetailsScreen(Context& ctx, Host& host)
    : m_ctx(ctx), m_host(host), m_buffer(NewLocation()), m_snapshot(m_buffer) {
  fName.maxLength = kNameLength;
  fAddress1.maxLength = kAddressLength;
  fAddress2.maxLength = kAddressLength;
  fCity.maxLength = kCityLength;
  fProvState.maxLength = kProvStateLength;
  fPostalZip.maxLength = kPostalZipLength;
  fCountry.maxLength = kCountryLength;
  fLatDeg.maxLength = fLongDeg.maxLength = kDegreesLength;
  fLatMin.maxLength = fLongMin.maxLength = kMinutesLength;
  fLatSec.maxLength = fLongSec.maxLength = kSecondsLength;
  ListBox1.items = HemisphereItems(Axis::kLatitude);
  ListBox2.items = HemisphereItems(Axis::kLongitude);
  m_errors.Govern(Button2);
  m_errors.ShowIn(mErrors);
  FillFields();
}

// The result holds references to the screen's own controls, so writing through it changes the
// screen, and it must not outlive the screen.
LocationDetailsScreen::AxisFields LocationDetailsScreen::Fields(Axis axis) {
  if (axis == Axis::kLatitude)
    return {fLatDeg, ListBox1, fLatMin, fLatSec, fLatDec, kLatDegrees, kLatMinutes, kLatSeconds};
  return {fLongDeg, ListBox2,     fLongMin,     fLongSec,
          fLongDec, kLongDegrees, kLongMinutes, kLongSeconds};
}

// ---- showing ------------------------------------------------------------------------------------

void LocationDetailsScreen::Load(const LocationRec& rec, const std::string& newCaption) {
  m_buffer = rec;
  caption = newCaption;
  Activate();
}

void LocationDetailsScreen::Activate() {
  closeRequested = false;
  m_errors.Clear();
  FillFields();
  m_snapshot = m_buffer;
  m_changed = false;
  // Taken from the filled fields and not from the buffer, because composing pads the parts.
  // Comparing later with the stored text could report a change that nobody made.
  m_shownLatitude = Composed(Axis::kLatitude);
  m_shownLongitude = Composed(Axis::kLongitude);
}

void LocationDetailsScreen::FillFields() {
  fName.text = m_buffer.name;
  fAddress1.text = m_buffer.address1;
  fAddress2.text = m_buffer.address2;
  fCity.text = m_buffer.city;
  fProvState.text = m_buffer.provState;
  fPostalZip.text = m_buffer.postalZip;
  fCountry.text = m_buffer.country;
  for (Axis axis : {Axis::kLatitude, Axis::kLongitude}) {
    const std::string& coordinate =
        axis == Axis::kLatitude ? m_buffer.latitude : m_buffer.longitude;
    const SplitCoordinate parts = Split(coordinate);
    AxisFields f = Fields(axis);
    f.degrees.text = parts.degrees;
    f.hemisphere.Select(HemisphereItemOf(axis, parts.negative));
    f.minutes.text = parts.minutes;
    f.seconds.text = parts.seconds;
    // Computed from the stored text, so a coordinate without a hemisphere letter shows zeros here,
    // whatever the list box selects.
    f.decimal.text = LocationDecimalText(coordinate);
  }
}

// ---- the text fields ----------------------------------------------------------------------------

bool LocationDetailsScreen::NameTaken(const std::string& name, int32_t exceptId) const {
  auto& locations = m_ctx.Stores().Locations();
  for (int32_t n = 1; n <= locations.SlotsUsed(); ++n) {
    const LocationRec& other = locations.At(n);
    if (other.locId <= 0) continue;  // a deleted slot
    if (exceptId > 0 && other.locId == exceptId) continue;
    if (other.name == name) return true;
  }
  return false;
}

void LocationDetailsScreen::CheckName() {
  const std::string name = Entered(fName, kNameLength);
  if (name.empty()) {
    m_errors.Post(kBlankName);
    // A blank name cannot be taken: only one complaint about it at a time.
    m_errors.Withdraw(kNameExists);
    return;
  }
  m_errors.Withdraw(kBlankName);
  // Passing the buffer's own identifier lets an existing location keep its name without a
  // complaint.
  if (NameTaken(name, m_buffer.locId))
    m_errors.Post(kNameExists);
  else
    m_errors.Withdraw(kNameExists);
}

// Judges the text as it would be stored, so a field holding only spaces counts as blank. The field
// itself is not rewritten.
void LocationDetailsScreen::CheckNotBlank(const EditState& field, int capacity,
                                          std::string_view message) {
  if (Entered(field, capacity).empty())
    m_errors.Post(message);
  else
    m_errors.Withdraw(message);
}

// Only ever sets the flag: typing the old text back does not clear it. The raw field text is
// compared, so an added space at the end counts as a change.
void LocationDetailsScreen::NoteChange(const EditState& field, const std::string& snapshotText) {
  if (field.text != snapshotText) m_changed = true;
}

void LocationDetailsScreen::OnNameExit() {
  CheckName();
  NoteChange(fName, m_snapshot.name);
}

void LocationDetailsScreen::OnAddress1Exit() { NoteChange(fAddress1, m_snapshot.address1); }
void LocationDetailsScreen::OnAddress2Exit() { NoteChange(fAddress2, m_snapshot.address2); }
void LocationDetailsScreen::OnProvStateExit() { NoteChange(fProvState, m_snapshot.provState); }
void LocationDetailsScreen::OnPostalZipExit() { NoteChange(fPostalZip, m_snapshot.postalZip); }

void LocationDetailsScreen::OnCityExit() {
  CheckNotBlank(fCity, kCityLength, kBlankCity);
  NoteChange(fCity, m_snapshot.city);
}

void LocationDetailsScreen::OnCountryExit() {
  CheckNotBlank(fCountry, kCountryLength, kBlankCountry);
  NoteChange(fCountry, m_snapshot.country);
}

// ---- the coordinate fields ----------------------------------------------------------------------

std::string LocationDetailsScreen::Composed(Axis axis) const {
  const bool lat = axis == Axis::kLatitude;
  const EditState& degrees = lat ? fLatDeg : fLongDeg;
  const EditState& minutes = lat ? fLatMin : fLongMin;
  const EditState& seconds = lat ? fLatSec : fLongSec;
  const int item = (lat ? ListBox1 : ListBox2).itemIndex;
  // The padding keeps the hemisphere letter in the fourth place, where Split looks for it: degrees
  // "5" and minutes "7" go in as "005" and "07". Seconds go in as typed.
  return ComposeCoordinate(axis, PadLeftWith(degrees.text, 3, '0'), item,
                           PadLeftWith(minutes.text, 2, '0'), seconds.text);
}

std::string LocationDetailsScreen::ComposedLatitude() const { return Composed(Axis::kLatitude); }
std::string LocationDetailsScreen::ComposedLongitude() const { return Composed(Axis::kLongitude); }

void LocationDetailsScreen::RefreshDecimal(Axis axis) {
  Fields(axis).decimal.text = LocationDecimalText(Composed(axis));
}

// A blank field posts only its blank message; a field found valid is rewritten in its normal form
// and lifts every complaint about it, those of an earlier Save included, so that putting a field
// right always brings "Save/Back" back.
bool LocationDetailsScreen::ExitCheck(Axis axis, EditState& field,
                                      const CoordinateFieldMessages& messages,
                                      std::string (*normal)(std::string_view, Axis)) {
  const std::string text = Trim(field.text);
  if (text.empty()) {
    m_errors.Post(messages.blank);
    return false;
  }
  m_errors.Withdraw(messages.blank);
  // The seconds fields have an empty saveBlank, which is no message to withdraw.
  if (!messages.saveBlank.empty()) m_errors.Withdraw(messages.saveBlank);
  // An invalid text stays in the field for the operator to correct; only a valid one is replaced
  // below.
  const std::string value = normal(text, axis);
  if (value.empty()) {
    m_errors.Post(messages.range);
    return false;
  }
  field.text = value;
  m_errors.Withdraw(messages.range);
  m_errors.Withdraw(messages.saveRange);
  return true;
}

bool LocationDetailsScreen::CheckPosition(Axis axis) {
  AxisFields f = Fields(axis);
  const std::string_view message = axis == Axis::kLatitude ? kLatPosition : kLongPosition;
  // The location's seconds end at 59.9999 on both axes; a field's own message covers the rest.
  const bool secondsValid = !NormalSeconds(Trim(f.seconds.text), axis).empty();
  const std::optional<bool> within =
      secondsValid
          ? WithinAxis(axis, Trim(f.degrees.text), Trim(f.minutes.text), Trim(f.seconds.text))
          : std::nullopt;
  // The optional has three states, and an empty one equals neither false nor true. Latitude 90 59
  // 59.9999 gives false and posts the message; an invalid field gives no answer, so the message is
  // withdrawn and the result is still false.
  if (within == false) {
    m_errors.Post(message);
    return false;
  }
  m_errors.Withdraw(message);
  return within == true;
}

void LocationDetailsScreen::OnDegreesExit(Axis axis) {
  AxisFields f = Fields(axis);
  // The result is not needed, because CheckPosition reads all three fields again. It must run
  // after this call to see the rewritten text, and while it returns false the decimal field keeps
  // its last value.
  ExitCheck(axis, f.degrees, f.degreesMessages, NormalDegrees);
  if (CheckPosition(axis)) RefreshDecimal(axis);
}

void LocationDetailsScreen::OnMinutesExit(Axis axis) {
  AxisFields f = Fields(axis);
  ExitCheck(axis, f.minutes, f.minutesMessages, NormalMinutes);
  if (CheckPosition(axis)) RefreshDecimal(axis);
}

void LocationDetailsScreen::OnSecondsExit(Axis axis) {
  AxisFields f = Fields(axis);
  ExitCheck(axis, f.seconds, f.secondsMessages, NormalSeconds);
  if (CheckPosition(axis)) RefreshDecimal(axis);
}

void LocationDetailsScreen::OnHemisphereChange(Axis axis) {
  AxisFields f = Fields(axis);
  // Any index but 1, no selection included, becomes item 0, which is North or West.
  if (f.hemisphere.itemIndex != 1) f.hemisphere.Select(0);  // a list box always shows one
  // The hemisphere changes only the sign and not the size of the coordinate, so no position check
  // is needed here.
  RefreshDecimal(axis);
}

}  // namespace dk

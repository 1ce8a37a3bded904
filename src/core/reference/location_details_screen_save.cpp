// The Location Details screen's Save, Back and "R", and the carrying of a saved change into the
// reception reports and log entries that name the location.

#include "foundation/text_utils.h"
#include "reference/location_details_screen.h"
#include "storage/record_layout.h"

namespace dk {

namespace {

// Writes records with the index files kept in memory, and writes the index files of the store
// once at the end, unless an enclosing operation is deferring them already.
class DeferredWrites {
 public:
  explicit DeferredWrites(LineIndex& index) : m_index(index), m_was(index.DeferredSaving()) {
    m_index.SetDeferredSaving(true);
  }
  DeferredWrites(const DeferredWrites&) = delete;
  DeferredWrites& operator=(const DeferredWrites&) = delete;
  template <class Rec>
  void Finish(EntityStore<Rec>& store, bool touched) {
    m_index.SetDeferredSaving(m_was);
    if (!m_was && touched) store.SaveIndexes(Instance::kMain);
  }

 private:
  LineIndex& m_index;
  bool m_was;
};

}  // namespace

// ---- the Save re-check --------------------------------------------------------------------------

// A field found valid lifts every complaint about it, those of its exit check included, so that
// after a Save the list tells exactly what is wrong with the fields as they stand.
bool LocationDetailsScreen::SaveCheck(Axis axis, EditState& field,
                                      const CoordinateFieldMessages& messages,
                                      std::string (*normal)(std::string_view, Axis)) {
  const std::string text = Trim(field.text);
  if (!messages.saveBlank.empty() && text.empty()) {
    m_errors.Post(messages.saveBlank);
    return false;
  }
  const std::string value = normal(text, axis);
  if (value.empty()) {
    m_errors.Post(messages.saveRange);
    return false;
  }
  field.text = value;
  for (std::string_view message :
       {messages.blank, messages.range, messages.saveBlank, messages.saveRange})
    if (!message.empty()) m_errors.Withdraw(message);
  return true;
}

// Degrees, minutes, seconds in this order; the first field that fails is the one complained of.
bool LocationDetailsScreen::SaveCheckAxis(Axis axis) {
  AxisFields f = Fields(axis);
  const bool valid = SaveCheck(axis, f.degrees, f.degreesMessages, NormalDegrees) &&
                     SaveCheck(axis, f.minutes, f.minutesMessages, NormalMinutes) &&
                     SaveCheck(axis, f.seconds, f.secondsMessages, NormalSeconds) &&
                     CheckPosition(axis);
  if (valid) RefreshDecimal(axis);
  return valid;
}

// ---- Save ---------------------------------------------------------------------------------------

void LocationDetailsScreen::Save() {
  m_ctx.Log().Enter("TLDF.Button2Click()");
  SaveChecked();
  m_ctx.Log().Exit();
}

LocationRec LocationDetailsScreen::EnteredRecord() const {
  LocationRec rec = m_buffer;
  rec.name = Entered(fName, kNameLength);
  rec.address1 = Entered(fAddress1, kAddressLength);
  rec.address2 = Entered(fAddress2, kAddressLength);
  rec.city = Entered(fCity, kCityLength);
  rec.provState = Entered(fProvState, kProvStateLength);
  rec.postalZip = Entered(fPostalZip, kPostalZipLength);
  rec.country = Entered(fCountry, kCountryLength);
  rec.latitude = Composed(Axis::kLatitude);
  rec.longitude = Composed(Axis::kLongitude);
  rec.oldId = 0;
  return rec;
}

void LocationDetailsScreen::SaveChecked() {
  CheckName();
  CheckNotBlank(fCity, kCityLength, kBlankCity);
  CheckNotBlank(fCountry, kCountryLength, kBlankCountry);
  SaveCheckAxis(Axis::kLatitude);
  SaveCheckAxis(Axis::kLongitude);
  if (!Button2.enabled) {
    m_ctx.Log().Warning("Error!");
    return;
  }
  const bool isNew = m_buffer.recNo == 0;
  if (isNew && NameTaken(Entered(fName, kNameLength), 0)) {
    m_ctx.Log().Warning("Error: Duplicate found");
    m_errors.Post(kDuplicateName);
  }
  if (!m_errors.Empty()) return;
  LocationRec rec = EnteredRecord();
  const bool renamed = !isNew && rec.name != m_snapshot.name;
  const bool moved =
      !isNew && (rec.latitude != m_snapshot.latitude || rec.longitude != m_snapshot.longitude);
  if (m_ctx.Stores().Save(Instance::kMain, rec) < 0) {
    // The store has written why; the operator keeps the window and what was typed.
    m_host.Inform(caption,
                  m_ctx.Stores().FailureOr(
                      "The location could not be saved; the stored locations are unchanged."));
    return;
  }
  m_buffer = rec;
  if (renamed || moved) {
    CarryIntoReports(rec, moved);
    CarryIntoLogEntries(rec);
  }
  m_snapshot = rec;
  m_changed = false;
  closeRequested = true;
}

// The store's own cascade has already given the reports a changed name; this walk gives a moved
// location's reports their new distance (a report whose station is gone keeps its distance) and
// mends any copy of the name that was out of date.
void LocationDetailsScreen::CarryIntoReports(const LocationRec& rec, bool moved) {
  auto& reports = m_ctx.Stores().Reports();
  auto& stations = m_ctx.Stores().Stations();
  const std::string label = Left(rec.name, TextCapacity(&ReceptionReportRec::location));
  const double latitude = LocationDegrees(rec.latitude);
  const double longitude = LocationDegrees(rec.longitude);
  DeferredWrites deferred(m_ctx.Index());
  bool touched = false;
  for (int32_t n = 1; n <= reports.SlotsUsed(); ++n) {
    if (reports.At(n).receptionId == 0 || reports.At(n).locId != rec.locId) continue;
    ReceptionReportRec report = reports.At(n);
    report.location = label;
    const int sn = report.stationId > 0 ? stations.Find(report.stationId) : -1;
    if (moved && sn >= 1 && sn <= stations.SlotsUsed()) {
      const StationRec& station = stations.At(sn);
      report.distance = DistanceKm(LocationDegrees(station.latitude),
                                   LocationDegrees(station.longitude), latitude, longitude);
    }
    if (report == reports.At(n)) continue;
    if (m_ctx.Stores().Save(Instance::kMain, report) >= 0) touched = true;
  }
  deferred.Finish(reports, touched);
}

void LocationDetailsScreen::CarryIntoLogEntries(const LocationRec& rec) {
  auto& entries = m_ctx.Stores().LogEntries();
  const std::string label = Left(rec.name, TextCapacity(&LogEntryRec::location));
  DeferredWrites deferred(m_ctx.Index());
  bool touched = false;
  for (int32_t n = 1; n <= entries.SlotsUsed(); ++n) {
    const LogEntryRec& stored = entries.At(n);
    if (stored.logId == 0 || stored.locId != rec.locId || stored.location == label) continue;
    LogEntryRec entry = stored;
    entry.location = label;
    if (m_ctx.Stores().Save(Instance::kMain, entry) >= 0) touched = true;
  }
  deferred.Finish(entries, touched);
}

// ---- Back and "R" -------------------------------------------------------------------------------

// Text typed into a field that was never left, and a changed coordinate, count as changes too:
// Back must not drop them without asking.
bool LocationDetailsScreen::UnsavedChanges() {
  NoteChange(fName, m_snapshot.name);
  NoteChange(fAddress1, m_snapshot.address1);
  NoteChange(fAddress2, m_snapshot.address2);
  NoteChange(fCity, m_snapshot.city);
  NoteChange(fProvState, m_snapshot.provState);
  NoteChange(fPostalZip, m_snapshot.postalZip);
  NoteChange(fCountry, m_snapshot.country);
  return m_changed || Composed(Axis::kLatitude) != m_shownLatitude ||
         Composed(Axis::kLongitude) != m_shownLongitude;
}

void LocationDetailsScreen::Back() {
  m_ctx.Log().Debug("Back");
  if (UnsavedChanges() && !m_host.AskYesNo("Abandon?", "Abandon changes?")) return;
  m_changed = false;
  closeRequested = true;
}

void LocationDetailsScreen::Reset() {
  m_ctx.Log().Debug("Reset");
  Activate();
}

}  // namespace dk

// Station Details' reception reports: Add (repeated while the report screen asks for another),
// Edit, Delete, and the station fields the reports own followed back from the store.

#include "editing/calendar.h"
#include "editing/station_details_screen.h"
#include "foundation/text_utils.h"
#include "storage/record_layout.h"
#include "storage/store_kinds.h"

namespace dk {

namespace {

// The live record with this identifier, or nullptr.
template <class Rec>
const Rec* LiveRecord(EntityStore<Rec>& store, int32_t id) {
  const int rn = store.Find(id);
  if (rn < 1 || rn > store.SlotsUsed()) return nullptr;
  const Rec& rec = store.At(rn);
  return StoreKind<Rec>::Id(rec) == id ? &rec : nullptr;
}

}  // namespace

void StationDetailsScreen::AddReport() {
  if (m_reportScreen == nullptr || !Button4.enabled) return;
  const int32_t quota = ReceptionReportScreen::ReportQuota(m_ctx);
  const auto& reports = m_ctx.Stores().Reports();
  // Slots of deleted reports count until a reindex frees them; a store without room would
  // refuse the report only at Save, after all of it was typed.
  if (const auto limit = reports.LimitForNew(quota)) {
    m_host.ShowQuotaNotice("Reception Report records at maximum (" + std::to_string(*limit) + ").");
    Activate();
    return;
  }
  for (;;) {
    OpenReport(PreparedReport());
    if (!m_reportScreen->AnotherReport()) break;
    if (const auto limit = reports.LimitForNew(quota)) {
      m_host.ShowQuotaNotice("Maximum number (" + std::to_string(*limit) +
                             ") of Reception Reports reached.");
      break;
    }
  }
  Activate();
}

void StationDetailsScreen::EditReport() {
  if (m_reportScreen == nullptr || !Button5.enabled || m_reports.Empty()) return;
  const ReceptionReportRec* entry = m_reports.Entry(StringGrid1.selectedRow);
  if (entry == nullptr) return;
  OpenReport(*entry);  // a copy: the list is collected again meanwhile
  Activate();
}

// A new report of this station, heard now, from the operator's default location with the
// default equipment set.
ReceptionReportRec StationDetailsScreen::PreparedReport() {
  ReceptionReportRec report;
  const Clock& clock = m_ctx.GetClock();
  report.date = TodayDateText(clock) + "@" + CurrentHoursMinutes(clock);
  report.stationId = m_stationId;
  report.station =
      Left(RealText(static_cast<double>(m_buffer.frequencyHz)) + "-" + m_buffer.callSign,
           static_cast<int>(TextCapacity(&ReceptionReportRec::station)));
  const OperatorRec& op = m_ctx.Operator();
  if (op.defaultLocId != 0) {
    if (const LocationRec* location = LiveRecord(m_ctx.Stores().Locations(), op.defaultLocId)) {
      report.locId = location->locId;
      report.location =
          Left(location->name, static_cast<int>(TextCapacity(&ReceptionReportRec::location)));
    } else {
      m_ctx.Log().Warning("Could not seek default LocId!");
    }
  }
  if (op.defaultEquipSetId != 0) {
    if (const EquipSetRec* set = LiveRecord(m_ctx.Stores().EquipSets(), op.defaultEquipSetId)) {
      report.equipSetId = set->equipSetId;
      report.equipSet =
          Left(set->name, static_cast<int>(TextCapacity(&ReceptionReportRec::equipSet)));
    } else {
      m_ctx.Log().Warning("Could not seek default ES Id");
    }
  }
  return report;
}

void StationDetailsScreen::OpenReport(ReceptionReportRec report) {
  m_reportScreen->Load(report, report, m_buffer);
  m_host.ShowModal(ScreenId::kReceptionReportDetails);
  if (m_reportScreen->LastReceivedRaised()) {
    m_buffer = m_reportScreen->StationCopy();
    fLastHeard.text = m_buffer.lastReceived;
  }
  // The report screen writes its station copy back whole, so the next copy must carry what
  // this report added even when it left the last-received date alone.
  FollowStoredStation();
  m_reports.Collect(m_ctx, m_stationId);
}

// The station fields that reception reports own, as the store holds them now. An On-Air Date
// the operator has not touched shows the stored one, so that a later Save keeps it either way.
void StationDetailsScreen::FollowStoredStation() {
  const StationRec* stored = StoredStation();
  if (stored == nullptr) return;
  m_buffer.locations = stored->locations;
  m_buffer.equipSets = stored->equipSets;
  m_buffer.lastReceived = stored->lastReceived;
  if (fOnAirDate.text == m_onAirAtLoad) {
    fOnAirDate.text = stored->firstHeard;
    m_onAirAtLoad = stored->firstHeard;
  }
  m_buffer.firstHeard = stored->firstHeard;
}

void StationDetailsScreen::OnGridDoubleClick() {
  m_ctx.Log().Debug("DClick Edit");
  EditReport();
}

void StationDetailsScreen::DeleteReport() {
  m_ctx.Log().Debug("Delete");
  if (!Button6.enabled || m_reports.Empty()) return;
  const ReceptionReportRec* report = m_reports.Entry(StringGrid1.selectedRow);
  if (report == nullptr) return;
  // Taken before the question, which lets the event loop run.
  const int32_t id = report->receptionId;
  if (!m_host.AskYesNo("Delete?", "Are you sure you wish to delete this Reception Report?")) return;
  const int result = m_ctx.Stores().Delete<ReceptionReportRec>(id);
  if (result != 0) {
    m_ctx.Log().Warning("Station Details: reception report " + std::to_string(id) +
                        " was not deleted (" + std::to_string(result) + ").");
    if (result == kDeleteFailedWrite) m_host.Inform("Delete?", m_ctx.Stores().LastFailure());
  }
  m_reports.Collect(m_ctx, m_stationId);
  Activate();
}

}  // namespace dk

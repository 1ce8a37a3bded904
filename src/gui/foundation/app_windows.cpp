#include "foundation/app_windows.h"

#include "catalogue/t_form1.h"
#include "editing/t_log_entry_details_form.h"
#include "editing/t_log_manager_form.h"
#include "editing/t_reception_report_details_form.h"
#include "editing/t_station_details_form.h"
#include "exchange/t_data_center_form.h"
#include "exchange/t_import_center_form.h"
#include "maintenance/t_del_data_form.h"
#include "maintenance/t_sr_form.h"
#include "reference/t_bd_form.h"
#include "reference/t_bm_form.h"
#include "reference/t_equip_set_details_form.h"
#include "reference/t_equip_sets_manager_form.h"
#include "reference/t_equipment_details_form.h"
#include "reference/t_loc_details_form.h"
#include "reference/t_locations_manager_form.h"
#include "reference/t_network_details_form.h"
#include "reference/t_networks_manager_form.h"
#include "settings/t_cc_form.h"
#include "settings/t_custom_colour_form.h"
#include "settings/t_settings_form.h"
#include "statistics/t_sc_form.h"

namespace dk {

namespace {
constexpr int kIdleFlushMs = 2000;
}  // namespace

AppWindows::AppWindows(Context& ctx)
    : m_query(ctx),
      m_networkDetails(ctx, m_host),
      m_networks(ctx, m_host, m_networkDetails),
      m_locationDetails(ctx, m_host),
      m_locations(ctx, m_host, m_locationDetails),
      m_equipmentDetails(ctx, m_host),
      m_equipSetDetails(ctx, m_host, m_equipmentDetails),
      m_equipSets(ctx, m_host, m_equipSetDetails),
      m_bandDetails(ctx, m_host),
      m_bands(ctx, m_host, m_bandDetails),
      m_countryColour(ctx, m_host),
      m_customColours(ctx, m_host, m_countryColour),
      m_settings(ctx, m_host, m_customColours),
      m_report(ctx, m_host, m_locations, m_equipSets),
      m_stationDetails(ctx, m_host, m_query, m_networks),
      m_logEntry(ctx, m_host, m_locations, m_equipSets, m_stationDetails),
      m_logManager(ctx, m_host, [this](const LogEntryRec& entry) { m_logEntry.Load(entry); }),
      m_statistics(ctx, m_host),
      m_maintain(ctx, m_host, m_wait),
      m_searchReplace(ctx, m_host),
      m_importCenter(ctx, m_host, m_wait),
      m_dataCenter(ctx, m_host),
      m_main(ctx, m_host, m_query, &m_stationDetails) {
  // Each manager refills its list before the settings screen shows it.
  m_settings.prepareScreen = [this](ScreenId screen) {
    switch (screen) {
      case ScreenId::kLocationsManager: m_locations.Activate(); break;
      case ScreenId::kEquipSetsManager: m_equipSets.Activate(); break;
      case ScreenId::kNetworksManager: m_networks.Activate(); break;
      case ScreenId::kBandsManager: m_bands.Activate(); break;
      default: break;
    }
  };
  m_main.SetSettingsScreen([this] { m_settings.Activate(); });
  m_main.SetLogScreen([this] { m_logManager.Activate(); });
  m_main.SetStatsScreen([this] { m_statistics.Activate(); });
  m_main.SetDataScreen([this] { m_dataCenter.Activate(); });
  m_dataCenter.prepareMaintenance = [this] { m_maintain.Activate(); };
  m_dataCenter.prepareSearchReplace = [this] { m_searchReplace.Activate(); };
  m_dataCenter.prepareImport = [this] { m_importCenter.Activate(); };
  m_stationDetails.SetReportScreen(m_report);
  MakeViews();
  m_idle.setInterval(kIdleFlushMs);
  QObject::connect(&m_idle, &QTimer::timeout, &m_idle, [this] { m_main.OnIdle(); });
  m_idle.start();
}

// The Main Screen first, then the screens it and the others open, each created once.
void AppWindows::MakeViews() {
  m_form1 = std::make_unique<TForm1>(m_main);
  QWidget* parent = m_form1.get();
  m_host.SetParent(parent);
  const std::pair<ScreenId, ScreenView*> views[] = {
      {ScreenId::kSettings, new TSettingsForm(m_settings, parent)},
      {ScreenId::kLocationsManager, new TLocationsManagerForm(m_locations, parent)},
      {ScreenId::kLocationDetails, new TLocDetailsForm(m_locationDetails, parent)},
      {ScreenId::kNetworksManager, new TNetworksManagerForm(m_networks, parent)},
      {ScreenId::kNetworkDetails, new TNetworkDetailsForm(m_networkDetails, parent)},
      {ScreenId::kEquipSetsManager, new TEquipSetsManagerForm(m_equipSets, parent)},
      {ScreenId::kEquipSetDetails, new TEquipSetDetailsForm(m_equipSetDetails, parent)},
      {ScreenId::kEquipmentDetails, new TEquipmentDetailsForm(m_equipmentDetails, parent)},
      {ScreenId::kStationDetails, new TStationDetailsForm(m_stationDetails, parent)},
      {ScreenId::kReceptionReportDetails, new TReceptionReportDetailsForm(m_report, parent)},
      {ScreenId::kLogManager, new TLogManagerForm(m_logManager, parent)},
      {ScreenId::kLogEntryDetails, new TLogEntryDetailsForm(m_logEntry, parent)},
      {ScreenId::kStatistics, new TSCForm(m_statistics, parent)},
      {ScreenId::kDataCenter, new TDataCenterForm(m_dataCenter, parent)},
      {ScreenId::kMaintainDataset, new TDelDataForm(m_maintain, m_wait, parent)},
      {ScreenId::kSearchReplace, new TSRForm(m_searchReplace, parent)},
      {ScreenId::kImportCenter, new TImportCenterForm(m_importCenter, m_wait, parent)},
      {ScreenId::kCustomColours, new TCustomColourForm(m_customColours, parent)},
      {ScreenId::kCustomCountryColour, new TCCForm(m_countryColour, parent)},
      {ScreenId::kBandsManager, new TBMForm(m_bands, parent)},
      {ScreenId::kBandDetails, new TBDForm(m_bandDetails, parent)},
  };
  for (const auto& [id, view] : views) m_host.Register(id, view);
}

AppWindows::~AppWindows() = default;

}  // namespace dk

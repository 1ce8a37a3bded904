/*
 * Creates the program's screens and their windows and ties them together. The constructor builds
 * the logic screens, installs the callbacks through which one screen activates another, and then
 * has MakeViews wrap the screens in windows and register them with m_host by ScreenId. m_query and
 * m_wait are each shared by the screens that are handed them. Last, a repeating timer is started
 * that calls the main screen at a fixed interval.
 */
#include "foundation/app_windows.h"

#include "catalogue/main_window.h"
#include "editing/log_entry_view.h"
#include "editing/log_manager_view.h"
#include "editing/reception_report_view.h"
#include "editing/station_details_view.h"
#include "exchange/data_center_view.h"
#include "exchange/import_center_view.h"
#include "foundation/grid_columns.h"
#include "maintenance/maintain_dataset_view.h"
#include "maintenance/search_replace_view.h"
#include "reference/band_details_view.h"
#include "reference/bands_manager_view.h"
#include "reference/equip_set_details_view.h"
#include "reference/equip_sets_manager_view.h"
#include "reference/equipment_details_view.h"
#include "reference/location_details_view.h"
#include "reference/locations_manager_view.h"
#include "reference/network_details_view.h"
#include "reference/networks_manager_view.h"
#include "settings/country_colours_view.h"
#include "settings/custom_colour_view.h"
#include "settings/settings_view.h"
#include "statistics/statistics_view.h"

namespace dk {

namespace {
// In milliseconds: OnIdle is called about every two seconds, whether or not the operator is
// active, since nothing here restarts the timer on input.
constexpr int kIdleFlushMs = 2000;
}  // namespace

// Screens are built after those handed to them, such as m_networkDetails before m_networks, and
// m_locations and m_equipSets before m_report. C++ initialises members in the order the class
// declares them, not in the order of this list, so a new screen needs the right place in the
// declaration too. The callbacks capture this, so the object must stay where it was built.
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
  // These callbacks are stored, not run, so the constructor activates no screen. A view such as
  // DataCenterView shows what its logic holds, so Activate has to come before its window is
  // loaded.
  m_main.SetSettingsScreen([this] { m_settings.Activate(); });
  m_main.SetLogScreen([this] { m_logManager.Activate(); });
  m_main.SetStatsScreen([this] { m_statistics.Activate(); });
  m_main.SetDataScreen([this] { m_dataCenter.Activate(); });
  m_dataCenter.prepareMaintenance = [this] { m_maintain.Activate(); };
  m_dataCenter.prepareSearchReplace = [this] { m_searchReplace.Activate(); };
  m_dataCenter.prepareImport = [this] { m_importCenter.Activate(); };
  m_stationDetails.SetReportScreen(m_report);
  // The windows come after the screens because a view's constructor may already use its logic:
  // ImportCenterView installs its progress callback in m_importCenter.
  MakeViews();
  m_idle.setInterval(kIdleFlushMs);
  // With m_idle as the context object as well, the connection ends together with the timer.
  QObject::connect(&m_idle, &QTimer::timeout, &m_idle, [this] { m_main.OnIdle(); });
  m_idle.start();
}

// The Main Screen first, then the screens it and the others open, each created once.
void AppWindows::MakeViews() {
  m_mainWindow = std::make_unique<MainWindow>(m_main);
  // As parent of the windows below, the main window deletes them with itself, so the plain new
  // needs no matching delete. The screens must still exist at that moment, because
  // ~ImportCenterView writes to m_importCenter.
  QWidget* parent = m_mainWindow.get();
  m_host.SetParent(parent);
  const std::pair<ScreenId, ScreenView*> views[] = {
      {ScreenId::kSettings, new SettingsView(m_settings, parent)},
      {ScreenId::kLocationsManager, new LocationsManagerView(m_locations, parent)},
      {ScreenId::kLocationDetails, new LocationDetailsView(m_locationDetails, parent)},
      {ScreenId::kNetworksManager, new NetworksManagerView(m_networks, parent)},
      {ScreenId::kNetworkDetails, new NetworkDetailsView(m_networkDetails, parent)},
      {ScreenId::kEquipSetsManager, new EquipSetsManagerView(m_equipSets, parent)},
      {ScreenId::kEquipSetDetails, new EquipSetDetailsView(m_equipSetDetails, parent)},
      {ScreenId::kEquipmentDetails, new EquipmentDetailsView(m_equipmentDetails, parent)},
      {ScreenId::kStationDetails, new StationDetailsView(m_stationDetails, parent)},
      {ScreenId::kReceptionReportDetails, new ReceptionReportView(m_report, parent)},
      {ScreenId::kLogManager, new LogManagerView(m_logManager, parent)},
      {ScreenId::kLogEntryDetails, new LogEntryView(m_logEntry, parent)},
      {ScreenId::kStatistics, new StatisticsView(m_statistics, parent)},
      {ScreenId::kDataCenter, new DataCenterView(m_dataCenter, parent)},
      {ScreenId::kMaintainDataset, new MaintainDatasetView(m_maintain, m_wait, parent)},
      {ScreenId::kSearchReplace, new SearchReplaceView(m_searchReplace, parent)},
      {ScreenId::kImportCenter, new ImportCenterView(m_importCenter, m_wait, parent)},
      {ScreenId::kCustomColours, new CustomColourView(m_customColours, parent)},
      {ScreenId::kCustomCountryColour, new CountryColoursView(m_countryColour, parent)},
      {ScreenId::kBandsManager, new BandsManagerView(m_bands, parent)},
      {ScreenId::kBandDetails, new BandDetailsView(m_bandDetails, parent)},
  };
  // Each window opens where and as large as the operator left it last time.
  // The twelve columns of a typical catalogue show whole at this size.
  RememberGeometry(m_mainWindow.get(), QSize(1160, 640));
  // A window left out of the table is neither registered with the host nor has its geometry
  // remembered, so a new screen needs an entry there.
  for (const auto& [id, view] : views) {
    m_host.Register(id, view);
    RememberGeometry(view);
  }
}

// Defined here, where main_window.h makes MainWindow a complete type, which unique_ptr needs in
// order to delete it.
AppWindows::~AppWindows() = default;

}  // namespace dk

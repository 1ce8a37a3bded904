#pragma once
// The windows of one run: every screen's logic and view, made once in the program's order and
// wired to one QtHost, with the Main Screen as the main window.

#include <QTimer>
#include <memory>

#include "catalogue/main_screen.h"
#include "catalogue/station_query.h"
#include "editing/log_entry_screen.h"
#include "editing/log_manager_screen.h"
#include "editing/reception_report_screen.h"
#include "editing/station_details_screen.h"
#include "exchange/data_center_screen.h"
#include "exchange/import_center_screen.h"
#include "foundation/qt_host.h"
#include "maintenance/maintain_dataset_screen.h"
#include "maintenance/search_replace_screen.h"
#include "maintenance/wait_screen.h"
#include "reference/band_details_screen.h"
#include "reference/bands_manager_screen.h"
#include "reference/equip_set_details_screen.h"
#include "reference/equip_sets_manager_screen.h"
#include "reference/equipment_details_screen.h"
#include "reference/location_details_screen.h"
#include "reference/locations_manager_screen.h"
#include "reference/network_details_screen.h"
#include "reference/networks_manager_screen.h"
#include "settings/country_colours_screen.h"
#include "settings/custom_colour_screen.h"
#include "settings/settings_screen.h"
#include "statistics/statistics_screen.h"

namespace dk {

class Context;
class MainWindow;

class AppWindows {
 public:
  // ctx must be started and outlive the windows.
  explicit AppWindows(Context& ctx);
  ~AppWindows();
  AppWindows(const AppWindows&) = delete;
  AppWindows& operator=(const AppWindows&) = delete;

  MainWindow& MainView() { return *m_mainWindow; }
  MainScreen& MainLogic() { return m_main; }
  QtHost& WindowHost() { return m_host; }

 private:
  void MakeViews();

  QtHost m_host;
  StationQuery m_query;
  NetworkDetailsScreen m_networkDetails;
  NetworksManagerScreen m_networks;
  LocationDetailsScreen m_locationDetails;
  LocationsManagerScreen m_locations;
  EquipmentDetailsScreen m_equipmentDetails;
  EquipSetDetailsScreen m_equipSetDetails;
  EquipSetsManagerScreen m_equipSets;
  BandDetailsScreen m_bandDetails;
  BandsManagerScreen m_bands;
  CountryColoursScreen m_countryColour;
  CustomColourScreen m_customColours;
  SettingsScreen m_settings;
  ReceptionReportScreen m_report;
  StationDetailsScreen m_stationDetails;
  LogEntryScreen m_logEntry;
  LogManagerScreen m_logManager;
  StatisticsScreen m_statistics;
  WaitScreen m_wait;
  MaintainDatasetScreen m_maintain;
  SearchReplaceScreen m_searchReplace;
  ImportCenterScreen m_importCenter;
  DataCenterScreen m_dataCenter;
  MainScreen m_main;
  // The main window owns every other view as its child.
  std::unique_ptr<MainWindow> m_mainWindow;
  // Quiet moments: what lags behind the records is written a few seconds after a burst.
  QTimer m_idle;
};

}  // namespace dk

#pragma once
// The windows of one run: every screen's logic and view, made once in the program's order and
// wired to one QtHost, with the Main Screen as the main window.

#include <memory>

#include "catalogue/main_screen.h"
#include "catalogue/station_query.h"
#include "editing/station_details_screen.h"
#include "foundation/qt_host.h"
#include "reference/network_details_screen.h"
#include "reference/networks_manager_screen.h"

namespace dk {

class Context;
class TForm1;
class TStationDetailsForm;
class TNetworksManagerForm;
class TNetworkDetailsForm;

class AppWindows {
 public:
  // ctx must be started and outlive the windows.
  explicit AppWindows(Context& ctx);
  ~AppWindows();
  AppWindows(const AppWindows&) = delete;
  AppWindows& operator=(const AppWindows&) = delete;

  TForm1& MainWindow() { return *m_form1; }
  MainScreen& MainLogic() { return m_main; }

 private:
  QtHost m_host;
  StationQuery m_query;
  NetworkDetailsScreen m_networkDetails;
  NetworksManagerScreen m_networks;
  StationDetailsScreen m_stationDetails;
  MainScreen m_main;
  std::unique_ptr<TForm1> m_form1;
  // Children of the main window; deleted with it.
  TStationDetailsForm* m_stationDetailsForm = nullptr;
  TNetworksManagerForm* m_networksForm = nullptr;
  TNetworkDetailsForm* m_networkDetailsForm = nullptr;
};

}  // namespace dk

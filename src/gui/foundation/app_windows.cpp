#include "foundation/app_windows.h"

#include "catalogue/t_form1.h"
#include "editing/t_station_details_form.h"
#include "reference/t_network_details_form.h"
#include "reference/t_networks_manager_form.h"

namespace dk {

AppWindows::AppWindows(Context& ctx)
    : m_query(ctx),
      m_networkDetails(ctx, m_host),
      m_networks(ctx, m_host, m_networkDetails),
      m_stationDetails(ctx, m_host, m_query, m_networks),
      m_main(ctx, m_host, m_query, &m_stationDetails) {
  // The Main Screen first, then the screens it and the others open, each created once.
  m_form1 = std::make_unique<TForm1>(m_main);
  m_host.SetParent(m_form1.get());
  m_networksForm = new TNetworksManagerForm(m_networks, m_form1.get());
  m_networkDetailsForm = new TNetworkDetailsForm(m_networkDetails, m_form1.get());
  m_stationDetailsForm = new TStationDetailsForm(m_stationDetails, m_form1.get());
  m_host.Register(ScreenId::kStationDetails, m_stationDetailsForm);
  m_host.Register(ScreenId::kNetworksManager, m_networksForm);
  m_host.Register(ScreenId::kNetworkDetails, m_networkDetailsForm);
}

AppWindows::~AppWindows() = default;

}  // namespace dk

#include "reference/networks_manager_view.h"

namespace dk {

NetworksManagerView::NetworksManagerView(NetworksManagerScreen& logic, QWidget* parent)
    : ManagerViewOf(logic, "TNetworksManagerForm", "lNoNets", &NetworksManagerScreen::lNoNets,
                    "Networks", parent) {
  using S = NetworksManagerScreen;
  AddButton("Button5", "&Add", &S::Button5, &S::Add);
  AddButton("Button4", "&Edit", &S::Button4, &S::Edit);
  AddButton("Button3", "&Delete", &S::Button3, &S::Delete);
  AddButtonGap();
  AddButton("Button1", "&Back", &S::Button1, &S::Back);
  AddPopupItem("Add1", "Add", &S::Add);
  AddPopupItem("Edit1", "Edit", &S::Edit);
  AddPopupItem("Delete1", "Delete", &S::Delete);
  AddPopupItem("Default1", "Default", &S::Default);
  SetRowActions(Runs(&S::Edit), Runs(&S::Edit), Runs(&S::Delete), Runs(&S::Add));
  resize(520, 420);
}

void NetworksManagerView::reject() { Run(&NetworksManagerScreen::Back); }

}  // namespace dk

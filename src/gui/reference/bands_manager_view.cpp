#include "reference/bands_manager_view.h"

namespace dk {

// The bands manager has no pop-up menu; its keys are those of the other managers' grids.
BandsManagerView::BandsManagerView(BandsManagerScreen& logic, QWidget* parent)
    : ManagerViewOf(logic, "TBMForm", "Label2", &BandsManagerScreen::Label2, "Frequency Bands",
                    parent) {
  using S = BandsManagerScreen;
  AddButton("btnAdd", "&Add", &S::btnAdd, &S::Add);
  AddButton("btnEdit", "&Edit", &S::btnEdit, &S::Edit);
  AddButton("btnDel", "&Delete", &S::btnDel, &S::Delete);
  AddButtonGap();
  AddButton("btnBack", "&Back", &S::btnBack, &S::Back);
  SetRowActions(Runs(&S::Edit), Runs(&S::GridDoubleClick), Runs(&S::Delete), Runs(&S::Add));
  resize(640, 420);
}

void BandsManagerView::reject() { Run(&BandsManagerScreen::Back); }

}  // namespace dk

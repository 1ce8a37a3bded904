/*
 * Builds and runs the dialog for importing data files, one grid row per import category, over the
 * state kept in m_logic. The buttons and reject go through Run, which copies the widgets into the
 * logic, performs one action and then shows the logic's state again. During an import the logic
 * calls back through onProgress, which refreshes just the count boxes. The logic holds pointers
 * into this window from construction until the destructor takes them back.
 */
#include "exchange/import_center_view.h"

#include <QHBoxLayout>

#include "foundation/view_support.h"

namespace dk {

namespace {

using Screen = ImportCenterScreen;

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

// File names are the file system's, not record texts: they travel as the host's dialogs give
// them (UTF-8), so that any path the dialog offers can be imported.
QString PathText(const std::string& path) { return QString::fromStdString(path); }

// "Locations:" as a screen reader names the row's other controls.
QString RowName(const Screen::RowInfo& info) { return QString(info.label).chopped(1); }

}  // namespace

// Hooks the logic up before the rows exist, so onProgress must not fire until construction is
// done: ShowCounts writes into the record boxes that BuildRows creates.
ImportCenterView::ImportCenterView(ImportCenterScreen& logic, WaitScreen& wait, QWidget* parent)
    : ScreenView(parent), m_logic(logic) {
  setObjectName("TImportCenterForm");
  setModal(true);
  m_wait = new WaitView(wait, this);
  m_logic.SetWaitDisplay(m_wait);
  m_logic.onProgress = [this] { ShowCounts(); };
  auto* layout = new QVBoxLayout(this);

  m_title = MakeTitle(this);
  m_title->setText(Screen::kHeading);
  layout->addWidget(m_title);
  AddTexts(layout);
  layout->addLayout(BuildRows());
  layout->addStretch(1);

  // Widgets are made in tab order: the rows, then "Unique Records Only:", the merge box, "Back"
  // and "Done".
  auto* bottom = new QHBoxLayout;
  m_unique = new QCheckBox("Unique Records Only:", this);
  m_unique->setObjectName("cbUnique");
  bottom->addWidget(m_unique);
  m_merge = new QCheckBox(Screen::kMergeCaption, this);
  m_merge->setObjectName("cbMerge");
  bottom->addWidget(m_merge);
  bottom->addStretch(1);
  m_back = AddButton("Button7", "Back", [this] { m_logic.Back(); });
  m_done = AddButton("Button8", "Done", [this] { m_logic.Done(); });
  bottom->addWidget(m_back);
  bottom->addWidget(m_done);
  layout->addLayout(bottom);
}

// Runs before the base class deletes the child widgets, so the logic lets go of m_wait and of the
// callback holding this while both still exist. The logic outlives the window and would otherwise
// keep pointers to freed objects.
ImportCenterView::~ImportCenterView() {
  m_logic.onProgress = nullptr;
  m_logic.SetWaitDisplay(nullptr);
}

void ImportCenterView::AddTexts(QVBoxLayout* layout) {
  auto* warningRow = new QHBoxLayout;
  auto* warning = new QLabel(Screen::kWarning, this);
  warning->setObjectName("lWarning");
  warning->setFont(Bold(warning->font()));
  auto* warningText = new QLabel(Screen::kWarningText, this);
  warningText->setObjectName("lWarningText");
  warningText->setWordWrap(true);
  // Top alignment keeps the bold label level with the first line of the text beside it when that
  // text wraps.
  warningRow->addWidget(warning, 0, Qt::AlignTop);
  warningRow->addWidget(warningText, 1);
  layout->addLayout(warningRow);
  const struct {
    const char* name;
    const char* text;
  } notes[] = {{"lDoneNote", Screen::kDoneText},
               {"lProvideNote", Screen::kProvideText},
               {"lSkipNote", Screen::kSkipText}};
  for (const auto& note : notes) {
    auto* label = new QLabel(note.text, this);
    label->setObjectName(note.name);
    label->setWordWrap(true);
    layout->addWidget(label);
  }
}

QGridLayout* ImportCenterView::BuildRows() {
  auto* grid = new QGridLayout;
  const char* headings[] = {"Category:",     "File Name:",    "",
                            "Record Count:", "Broken Links:", "Upload:"};
  // The column number advances for the skipped heading too, so "Record Count:" still lands in
  // column 3, where AddRow puts the records box.
  for (int c = 0; c < static_cast<int>(std::size(headings)); ++c) {
    if (*headings[c] == '\0') continue;  // the Browse column has no heading of its own
    auto* heading = new QLabel(headings[c], this);
    heading->setFont(Bold(heading->font()));
    grid->addWidget(heading, 0, c);
  }
  int line = 1;
  for (const Screen::RowInfo& info : Screen::Rows())
    m_rows[static_cast<size_t>(info.category)] = AddRow(grid, line++, info);
  grid->setColumnStretch(1, 1);
  return grid;
}

// Widgets are made in tab order: the file name, "Browse", the counts, "Import".
ImportCenterView::RowWidgets ImportCenterView::AddRow(QGridLayout* grid, int line,
                                                      const Screen::RowInfo& info) {
  const QString name = RowName(info);
  // Copied so that the button handlers below hold the value itself and not a reference to info.
  const ImportCategory category = info.category;
  RowWidgets row;
  row.fileName = new QLineEdit(this);
  row.fileName->setObjectName(info.fileName);
  row.fileName->setMinimumWidth(row.fileName->fontMetrics().horizontalAdvance('x') * 40);
  grid->addWidget(BuddyCaption(info.label, row.fileName, this), line, 0);
  grid->addWidget(row.fileName, line, 1);
  row.browse = AddButton(info.browse, "Browse", [this, category] { m_logic.Browse(category); });
  row.browse->setAccessibleName("Browse for the " + name + " file");
  grid->addWidget(row.browse, line, 2);
  row.records = AddCountBox(info.records, name + " record count");
  grid->addWidget(row.records, line, 3);
  // An empty object name marks a category without broken links: column 4 stays vacant and
  // row.broken stays null, which ShowCounts checks before writing.
  if (*info.broken != '\0') {
    row.broken = AddCountBox(info.broken, name + " broken links");
    grid->addWidget(row.broken, line, 4);
  }
  row.import = AddButton(info.import, "Import", [this, category] { m_logic.Import(category); });
  row.import->setAccessibleName("Import " + name);
  grid->addWidget(row.import, line, 5);
  return row;
}

QLineEdit* ImportCenterView::AddCountBox(const char* name, const QString& accessibleName) {
  auto* box = new QLineEdit(this);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setAlignment(Qt::AlignRight);
  box->setAccessibleName(accessibleName);
  // Wide enough for eight digits in the box's font plus 16 pixels; a longer count is still held
  // but shows only in part.
  box->setMaximumWidth(box->fontMetrics().horizontalAdvance("00000000") + 16);
  return box;
}

// The handler keeps its own copy of action, since it is called after this method has returned, and
// hands it to Run so that the action sees the current input and its outcome is shown.
QPushButton* ImportCenterView::AddButton(const char* name, const QString& text,
                                         std::function<void()> action) {
  QPushButton* button = MakeButton(this, name, text);
  connect(button, &QPushButton::clicked, this, [this, action] { Run(action); });
  return button;
}

// The counterpart of CopyToLogic. Setting the check boxes starts no action, as no handler is
// connected to them.
void ImportCenterView::LoadFromLogic() {
  setWindowTitle(L1(m_logic.caption));
  for (const Screen::RowInfo& info : Screen::Rows()) {
    const RowWidgets& row = m_rows[static_cast<size_t>(info.category)];
    const Screen::Row& state = m_logic.RowOf(info.category);
    const QString path = PathText(state.fileName.text);
    // setText moves the cursor to the end and drops the selection and undo history, so an
    // unchanged path is left alone.
    if (row.fileName->text() != path) row.fileName->setText(path);
    row.fileName->setEnabled(state.fileName.enabled);
    SetButton(row.browse, state.browse);
    SetButton(row.import, state.import);
  }
  ShowCounts();
  m_unique->setChecked(m_logic.cbUnique.checked);
  m_unique->setEnabled(m_logic.cbUnique.enabled);
  m_merge->setChecked(m_logic.cbMerge.checked);
  m_merge->setEnabled(m_logic.cbMerge.enabled);
  SetButton(m_back, m_logic.Button7);
  SetButton(m_done, m_logic.Button8);
}

// Also called by the logic once per staged record: the next turn of the event loop paints them.
void ImportCenterView::ShowCounts() {
  for (const Screen::RowInfo& info : Screen::Rows()) {
    const RowWidgets& row = m_rows[static_cast<size_t>(info.category)];
    const Screen::Row& state = m_logic.RowOf(info.category);
    row.records->setText(L1(state.records.text));
    if (row.broken != nullptr) row.broken->setText(L1(state.broken.text));
  }
}

// The counts are not copied back, because their boxes are read-only and the logic owns the
// numbers. toStdString gives UTF-8, matching what PathText reads.
void ImportCenterView::CopyToLogic() {
  for (const Screen::RowInfo& info : Screen::Rows())
    m_logic.RowOf(info.category).fileName.text =
        m_rows[static_cast<size_t>(info.category)].fileName->text().toStdString();
  m_logic.cbUnique.checked = m_unique->isChecked();
  m_logic.cbMerge.checked = m_merge->isChecked();
}

// What the operator does in this window while an import runs is put back as the logic has it
// when the import ends.
void ImportCenterView::Run(const std::function<void()>& action) {
  // A click or close that arrives while action turns the event loop is dropped, not queued, and
  // copies nothing into the logic.
  if (m_running) return;
  m_running = true;
  CopyToLogic();
  action();
  m_running = false;
  LoadFromLogic();
  // Ends the dialog through QDialog::accept, because reject is overridden here and would run Back
  // again.
  if (m_logic.closeRequested) QDialog::accept();
}

// Closing is a request: the window goes away only if closeRequested is set once Back has run.
// While another action is running, Run returns at once and the window stays open.
void ImportCenterView::reject() {
  Run([this] { m_logic.Back(); });
}

}  // namespace dk

#pragma once
// Logic of the Import Center window (ImportCenterView): one row per category with its file name,
// record count and broken-link count, "Browse" and "Import" per row, "Unique Records Only:",
// "Merge with stations already stored", "Done" (the staged records go into the main stores) and
// "Back" (they are thrown away). Whoever shows the screen calls Activate first.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "exchange/import_session.h"
#include "foundation/control_states.h"
#include "foundation/host.h"
#include "maintenance/wait_display.h"
#include "maintenance/wait_screen.h"
#include "session/context.h"

namespace dk {

class ImportCenterScreen {
 public:
  static constexpr const char* kCaption = "Dialkeeper D.E.: Import Center";
  static constexpr const char* kHeading = "Import Center";
  static constexpr const char* kWarning = "Warning:";
  static constexpr const char* kWarningText =
      "Before importing, it would be a good idea to download copies of all your current data, "
      "from the Data Center.";
  static constexpr const char* kDoneText =
      "Please click on [Done] to finalize your import, or [Cancel] to forget it and move on.";
  static constexpr const char* kProvideText =
      "Please provide the following files, one at a time, in the order in which they appear.";
  static constexpr const char* kSkipText = "You can skip any category.";
  static constexpr const char* kOpenCaption = "Open Import File";
  static constexpr const char* kOpenFolder = "./Data";
  static constexpr const char* kCannotLocate = "The file cannot be located.";
  static constexpr const char* kNoFiletype = "The filetype cannot be determined.";
  static constexpr const char* kNotAllowable = "Not an allowable filetype.";
  // ADIF files (".adi", from any logger and named as it names them) hold hearings only.
  static constexpr const char* kAdifForLogEntries =
      "An ADIF file (.adi) holds log entries: import it on the Log Entries line.";
  static constexpr const char* kProceedCaption = "Proceed?";
  static constexpr const char* kProceedQuestion = "This may take a few moments. Proceed?";

  // One category's row: its label, the word its file name must hold, the message when it does
  // not, and the object names of its controls (an empty broken-links name: no such box).
  struct RowInfo {
    ImportCategory category;
    const char* label;
    const char* word;
    const char* notThisKind;
    const char* fileName;
    const char* records;
    const char* broken;
    const char* browse;
    const char* import;
  };
  static const std::array<RowInfo, kImportCategoryCount>& Rows();

  struct Row {
    EditState fileName;
    EditState records{"0"};
    EditState broken{"0"};
    ButtonState browse;
    ButtonState import{false};
  };

  // ctx, host and wait must outlive the screen.
  ImportCenterScreen(Context& ctx, Host& host, WaitScreen& wait);

  // Show: a new visit (Interfaces "Show").
  void Activate();
  // "Browse": the open-file dialog; a chosen file goes into the row's file name box and enables
  // its "Import".
  void Browse(ImportCategory category);
  // "Import": checks the row's file name, reads the file and stages its records; a file that is
  // no whole listing of the category stages nothing and a message says why.
  void Import(ImportCategory category);
  // "Done": the staged records of every category go into the main stores. When a store refuses
  // a record, a message says where Done stopped and what was stored; the rows from that category
  // on offer their files again.
  void Done();
  // "Back": every staging store thrown away; the main stores stay as they are.
  void Back();

  Row& RowOf(ImportCategory category) { return rows[static_cast<size_t>(category)]; }
  ImportSession& Session() { return m_session; }
  // The window that shows the Please Wait window during a log entry import; null shows none.
  void SetWaitDisplay(WaitDisplay* display) { m_display = display; }

  // Called whenever the counts change during an import (once per staged record), so that the
  // window can show them while the import runs.
  std::function<void()> onProgress;

  std::string caption = kCaption;
  std::array<Row, kImportCategoryCount> rows;
  CheckState cbUnique;
  // "Merge with stations already stored": Done updates a stored station that a staged one
  // matches (frequency, call sign or name, active flag) instead of adding a second.
  CheckState cbMerge;
  static constexpr const char* kMergeCaption = "Merge with stations already stored";
  ButtonState Button7;         // "Back"
  ButtonState Button8{false};  // "Done"
  bool closeRequested = false;

 private:
  bool FileNameAccepted(const RowInfo& info, const std::string& path);
  void ShowCounts(ImportCategory category, int32_t count);

  Context& m_ctx;
  Host& m_host;
  WaitScreen& m_wait;
  WaitDisplay* m_display = nullptr;
  ImportSession m_session;
  bool m_uniqueMode = false;
};

}  // namespace dk

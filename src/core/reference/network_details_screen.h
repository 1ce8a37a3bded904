#pragma once
// Logic of the Network Details window (NetworkDetailsView): the abbreviation and name of one
// network, their checks with the error list that governs "Save/Back", saving through the network
// store (which carries a changed abbreviation into the stations of the network), and Back with
// its question about unsaved changes. The window itself is a humble view in the gui layer.

#include <string>
#include <string_view>

#include "editing/error_list.h"
#include "foundation/control_states.h"
#include "foundation/host.h"
#include "session/context.h"
#include "storage/records.h"

namespace dk {

class NetworkDetailsScreen {
 public:
  static constexpr int kNameLength = 30;
  static constexpr int kAbbreviationLength = 10;

  static constexpr const char* kTitle = "Network Details";
  static constexpr const char* kAddCaption = "Add Network";
  static constexpr const char* kEditCaption = "Edit Network";
  // The error list's messages, each with its line end.
  static constexpr std::string_view kBlankAbbreviation = "Network Abbreviation cannot be blank.\r";
  static constexpr std::string_view kDuplicateAbbreviation =
      "Duplicate network abbreviation detected.\r";
  static constexpr std::string_view kBlankName = "Network Name cannot be left blank.\r";

  // ctx and host must outlive the screen.
  NetworkDetailsScreen(Context& ctx, Host& host);

  // What the manager does before showing the screen: rec becomes the edit buffer, caption the
  // window caption, and the snapshot is retaken by the Activate that follows (called here).
  void Load(const NetworkRec& rec, const std::string& caption);
  // Showing the screen: takes the snapshot when the manager asked for one, fills the fields
  // from the edit buffer and empties the error list. Other re-showings keep the old snapshot.
  void Activate();

  // Field checks, run when the operator leaves a field; each posts or withdraws its messages
  // and sets the changed flag when the text differs from the snapshot.
  void OnAbbreviationExit();
  void OnNameExit();

  // "Save/Back": checks both fields; with no errors writes the buffer through the network store
  // and requests closing. A store refusal keeps the window open with what was typed.
  void Save();
  // "Back": asks before dropping unsaved changes; requests closing unless the operator says no.
  void Back();
  // "R": the fields again as they were when the screen was shown, with an empty error list.
  void Reset();

  // The edit buffer: after a successful Save it holds the stored record with its identifier.
  const NetworkRec& Buffer() const { return m_buffer; }
  const NetworkRec& Snapshot() const { return m_snapshot; }
  bool Changed() const { return m_changed; }
  int ErrorCount() const { return m_errors.Count(); }

  std::string caption = kAddCaption;
  LabelState lTitle{kTitle};
  EditState fAbbreviation;  // 10 characters
  EditState fName;          // 30 characters
  // The read-only memo of the error list.
  EditState mErrors;
  ButtonState Button1;  // "Back"
  ButtonState Button2;  // "Save/Back", disabled while the error list is not empty
  ButtonState Button3;  // "R"
  bool closeRequested = false;

 private:
  void CheckAbbreviation();
  void CheckName();
  bool AbbreviationTaken(const std::string& abbreviation) const;
  void NoteChange();
  void FillFields();
  void Close();

  Context& m_ctx;
  Host& m_host;
  NetworkRec m_buffer;
  NetworkRec m_snapshot;
  bool m_takeSnapshot = false;
  bool m_changed = false;
  ErrorList m_errors;  // shown in mErrors, governs Button2
};

}  // namespace dk

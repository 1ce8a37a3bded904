#pragma once
// The Host for the real windows: Qt message boxes and dialogs, the Quota Reached notice, and
// the registered screen views shown modally.

#include <QPointer>
#include <QWidget>
#include <map>

#include "foundation/host.h"

namespace dk {

class ScreenView;
class QuotaNoticeDialog;

class QtHost : public Host {
 public:
  // parent: the window the boxes and dialogs belong to (may change later with SetParent).
  explicit QtHost(QWidget* parent = nullptr);
  ~QtHost() override;
  void SetParent(QWidget* parent) { m_parent = parent; }
  // The view shown for a screen; the host does not own it.
  void Register(ScreenId screen, ScreenView* view) { m_views[screen] = view; }

  bool AskYesNo(const std::string& caption, const std::string& text) override;
  int AskChoice(const std::string& caption, const std::string& text,
                const std::vector<std::string>& buttons, int defaultButton) override;
  void Inform(const std::string& caption, const std::string& text) override;
  void ShowQuotaNotice(const std::string& message) override;
  std::optional<std::string> ChooseOpenFile(const std::string& caption, const std::string& folder,
                                            const std::string& filter) override;
  std::optional<std::string> ChooseSaveFile(const std::string& caption,
                                            const std::string& proposedPath,
                                            const std::string& filter) override;
  std::optional<int> ChooseItem(const std::string& caption, const std::string& text,
                                const std::vector<std::string>& items) override;
  std::optional<uint32_t> ChooseColour(uint32_t initialRgb) override;
  void ShowModal(ScreenId screen) override;
  void ProcessEvents() override;

  QuotaNoticeDialog* QuotaNoticeWindow();

 private:
  QWidget* m_parent;
  // Owned by its parent window when it has one; the pointer clears itself when that goes first.
  QPointer<QuotaNoticeDialog> m_notice;
  std::map<ScreenId, ScreenView*> m_views;
};

}  // namespace dk

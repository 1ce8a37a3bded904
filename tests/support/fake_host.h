#pragma once
// A scripted Host for screen logic tests: answers questions from a queue, records every call,
// and runs a test-given action when a screen is shown modally.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/host.h"

namespace dk::test {

class FakeHost : public Host {
 public:
  struct Question {
    std::string caption;
    std::string text;
  };

  // Answers for the next questions, in order; an exhausted queue answers no / the default.
  std::deque<bool> yesNoAnswers;
  std::deque<int> choiceAnswers;
  std::deque<std::optional<std::string>> fileAnswers;
  std::deque<std::optional<uint32_t>> colourAnswers;
  std::deque<std::optional<int>> itemAnswers;
  // What ShowModal does for a screen (the test plays the operator there); nothing by default.
  std::map<ScreenId, std::function<void()>> onShow;

  // What was asked and shown, in order.
  std::vector<Question> questions;
  std::vector<Question> informations;
  std::vector<std::string> quotaNotices;
  std::vector<ScreenId> shown;
  // The names the save dialogs proposed.
  std::vector<std::string> proposals;
  // The entries of every list offered by ChooseItem.
  std::vector<std::vector<std::string>> itemLists;
  int eventTurns = 0;

  bool AskYesNo(const std::string& caption, const std::string& text) override {
    questions.push_back({caption, text});
    if (yesNoAnswers.empty()) return false;
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
  }
  int AskChoice(const std::string& caption, const std::string& text,
                const std::vector<std::string>&, int defaultButton) override {
    questions.push_back({caption, text});
    if (choiceAnswers.empty()) return defaultButton;
    const int answer = choiceAnswers.front();
    choiceAnswers.pop_front();
    return answer;
  }
  void Inform(const std::string& caption, const std::string& text) override {
    informations.push_back({caption, text});
  }
  void ShowQuotaNotice(const std::string& message) override { quotaNotices.push_back(message); }
  std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&,
                                            const std::string&) override {
    return Next(fileAnswers);
  }
  std::optional<std::string> ChooseSaveFile(const std::string&, const std::string& proposedPath,
                                            const std::string&) override {
    proposals.push_back(proposedPath);
    return Next(fileAnswers);
  }
  std::optional<int> ChooseItem(const std::string& caption, const std::string& text,
                                const std::vector<std::string>& items) override {
    questions.push_back({caption, text});
    itemLists.push_back(items);
    return Next(itemAnswers);
  }
  std::optional<uint32_t> ChooseColour(uint32_t) override { return Next(colourAnswers); }
  void ShowModal(ScreenId screen) override {
    shown.push_back(screen);
    if (auto it = onShow.find(screen); it != onShow.end() && it->second) it->second();
  }
  void ProcessEvents() override { ++eventTurns; }

 private:
  template <class T>
  static std::optional<T> Next(std::deque<std::optional<T>>& answers) {
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace dk::test

#include "editing/error_list.h"

#include <gtest/gtest.h>

#include <string>

namespace dk {
namespace {

// A screen's error list with its two save buttons and its memo, as the report screen has them.
struct ScreenWithErrors {
  ButtonState save;
  ButtonState saveAndNew;
  EditState memo;
  ErrorList errors;

  ScreenWithErrors() {
    errors.Govern(save);
    errors.Govern(saveAndNew);
    errors.ShowIn(memo);
  }
};

TEST(ErrorListTest, PostDisablesTheGovernedButtonsAndShowsTheMessage) {
  ScreenWithErrors screen;
  EXPECT_TRUE(screen.save.enabled);

  EXPECT_TRUE(screen.errors.Post(kFrequencyMessage));
  EXPECT_EQ(screen.errors.Count(), 1);
  EXPECT_FALSE(screen.save.enabled);
  EXPECT_FALSE(screen.saveAndNew.enabled);
  EXPECT_EQ(screen.memo.text,
            "* Frequency must be a non-zero integer or floating-point value (three decimals) to "
            "9999.999\r");
}

TEST(ErrorListTest, PostingAStandingMessageChangesNothing) {
  ScreenWithErrors screen;
  screen.errors.Post(kMinutesMessage);
  EXPECT_FALSE(screen.errors.Post(kMinutesMessage));
  EXPECT_EQ(screen.errors.Count(), 1);
  EXPECT_EQ(screen.memo.text, "Minutes are up to two integers from 0-59.\r");
}

TEST(ErrorListTest, ButtonsComeBackOnlyWhenTheLastMessageIsWithdrawn) {
  ScreenWithErrors screen;
  screen.errors.Post(kFrequencyMessage);
  screen.errors.Post(kSecondsMessage);

  EXPECT_TRUE(screen.errors.Withdraw(kFrequencyMessage));
  EXPECT_EQ(screen.errors.Count(), 1);
  EXPECT_FALSE(screen.save.enabled);
  EXPECT_EQ(screen.memo.text, "Seconds is an FP value in the range of 0-59.9999\r");

  EXPECT_TRUE(screen.errors.Withdraw(kSecondsMessage));
  EXPECT_EQ(screen.errors.Count(), 0);
  EXPECT_TRUE(screen.save.enabled);
  EXPECT_TRUE(screen.saveAndNew.enabled);
  EXPECT_EQ(screen.memo.text, "");
}

TEST(ErrorListTest, WithdrawingAnAbsentMessageChangesNothing) {
  ScreenWithErrors screen;
  EXPECT_FALSE(screen.errors.Withdraw(kDateMessage));
  EXPECT_EQ(screen.errors.Count(), 0);
  EXPECT_TRUE(screen.save.enabled);

  screen.errors.Post(kTimeMessage);
  EXPECT_FALSE(screen.errors.Withdraw(kDateMessage));
  EXPECT_EQ(screen.errors.Count(), 1);
  EXPECT_FALSE(screen.save.enabled);
}

// The memo text is built of whole messages: a text that merely occurs inside a standing message
// is not that message, and withdrawing it must not cut a piece out of the memo.
TEST(ErrorListTest, MessagesAreComparedAsWholeTexts) {
  ScreenWithErrors screen;
  screen.errors.Post(kNighttimePowerZeroMessage);
  EXPECT_FALSE(screen.errors.Holds("Power value field must be nonzero.\r"));
  EXPECT_FALSE(screen.errors.Withdraw("Power value field must be nonzero.\r"));
  EXPECT_EQ(screen.memo.text, std::string(kNighttimePowerZeroMessage));
  EXPECT_TRUE(screen.errors.Post(kDaytimePowerZeroMessage));
  EXPECT_EQ(screen.errors.Count(), 2);
}

TEST(ErrorListTest, AMessageWithoutLineEndDoesNotShareItsLine) {
  ScreenWithErrors screen;
  screen.errors.Post(kDateMessage);
  EXPECT_EQ(screen.memo.text, "Please enter a valid date from 1900-01-01 to 2099-12-31");
  screen.errors.Post(kTimeMessage);
  screen.errors.Post(kFrequencyMessage);
  EXPECT_EQ(screen.memo.text,
            "Please enter a valid date from 1900-01-01 to 2099-12-31\r"
            "Please enter a valid time 00:00 to 23:59\r"
            "* Frequency must be a non-zero integer or floating-point value (three decimals) to "
            "9999.999\r");
  screen.errors.Withdraw(kTimeMessage);
  EXPECT_EQ(screen.memo.text,
            "Please enter a valid date from 1900-01-01 to 2099-12-31\r"
            "* Frequency must be a non-zero integer or floating-point value (three decimals) to "
            "9999.999\r");
}

TEST(ErrorListTest, ClearEnablesAndAButtonGovernedLateTakesTheState) {
  ScreenWithErrors screen;
  screen.errors.Post(kLocationMessage);
  ButtonState xpost;
  screen.errors.Govern(xpost);
  EXPECT_FALSE(xpost.enabled);

  screen.errors.Clear();
  EXPECT_EQ(screen.errors.Count(), 0);
  EXPECT_TRUE(screen.save.enabled);
  EXPECT_TRUE(xpost.enabled);
  EXPECT_EQ(screen.memo.text, "");
}

}  // namespace
}  // namespace dk

// The Settings, Custom Colours and Custom Country Colour logic on a real started Context, with a
// scripted host playing the operator in the message boxes, the colour dialog and the screens
// shown modally.

#include "settings_screens_fixture.h"

namespace dk::test {
namespace {

TEST_F(SettingsScreensTest, TheColourDigitsAreBlueGreenRed) {
  Define({{"A", "0000FF"},
          {"B", "FF0000"},
          {"C", "00FF00"},
          {"D", "563412"},
          {"E", "563412 "},
          {"F", "GG0000"},
          {"G", ""},
          {"H", "abcdef"}});
  colours->Show();
  const std::optional<uint32_t> expected[] = {0xFF0000, 0x0000FF, 0x00FF00, 0x123456,
                                              0,        0,        0,        0xEFCDAB};
  for (int row = 1; row <= 8; ++row)
    EXPECT_EQ(colours->RowColour(row), expected[row - 1]) << "row " << row;
  EXPECT_EQ(ColourDefOfRgb(0xFF0000), "0000FF");
  EXPECT_EQ(ColourDefOfRgb(0x123456), "563412");
  EXPECT_EQ(ColourDefOfRgb(0xABCDEF), "EFCDAB");

  // The dialog opens on the colour shown and its answer comes back as blue, green, red.
  definition->Load({"Peru", "563412"}, 0);
  EXPECT_EQ(definition->exampleRgb, 0x123456u);
  host.colourAnswers = {0xFF8000};
  definition->Choose();
  EXPECT_THAT(host.presets, ElementsAre(0x123456u));
  EXPECT_EQ(definition->fColour.text, "0080FF");
  EXPECT_EQ(definition->exampleRgb, 0xFF8000u);
}

TEST_F(SettingsScreensTest, DefinitionSaveIsEnabledExactlyWhileTheFieldsDifferFromTheBuffer) {
  Define({{"Peru", "0000FF"}});
  definition->Load(ctx->Colours().At(0), 1);
  EXPECT_EQ(definition->caption, "Custom Country Colour");
  EXPECT_FALSE(definition->fCountry.enabled);
  EXPECT_EQ(definition->fColour.text, "0000FF");
  struct Step {
    std::optional<uint32_t> answer;  // nullopt: the dialog is cancelled
    const char* colour;
    bool saveEnabled;
  } steps[] = {
      {0xFF0000, "0000FF", false},  // the colour already stored
      {0x00FF00, "00FF00", true},  {std::nullopt, "00FF00", true},
      {0xFF0000, "0000FF", false},  // back to the stored colour: nothing left to save
      {0x0000FF, "FF0000", true},
  };
  for (const auto& step : steps) {
    host.colourAnswers = {step.answer};
    definition->Choose();
    EXPECT_EQ(definition->fColour.text, step.colour);
    EXPECT_EQ(definition->Button3.enabled, step.saveEnabled) << step.colour;
    EXPECT_EQ(definition->Changed(), step.saveEnabled) << step.colour;
  }
  definition->Reset();
  EXPECT_EQ(definition->fColour.text, "0000FF");
  EXPECT_FALSE(definition->Button3.enabled);
  host.colourAnswers = {0x0000FF};
  definition->Choose();
  definition->Save();
  EXPECT_FALSE(definition->Button3.enabled);
  EXPECT_TRUE(definition->Stored());
  EXPECT_EQ(ctx->Colours().Entries(), (Defs{{"Peru", "FF0000"}}));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Choose"));
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Reset"));

  // A new definition: typing a name is a change, typing it away again is none.
  definition->Load({"", "000000"}, 0);
  EXPECT_TRUE(definition->fCountry.enabled);
  EXPECT_EQ(definition->fCountry.maxLength, 30);
  EXPECT_FALSE(definition->Button3.enabled);
  definition->fCountry.text = "Chile";
  definition->OnCountryExit();
  EXPECT_TRUE(definition->Button3.enabled);
  definition->fCountry.text = "";
  definition->OnCountryExit();
  EXPECT_FALSE(definition->Button3.enabled);
}

// ---- Add, Edit and the 255 limit
// ------------------------------------------------------------------

TEST_F(SettingsScreensTest, AddCountryStopsAt255Definitions) {
  for (int i = 0; i < 254; ++i) Define({{"Country " + std::to_string(1000 + i), "000000"}});
  colours->Show();
  OnDefinition([&] {
    definition->fCountry.text = "Zambia";
    definition->OnCountryExit();
    definition->Save();
    definition->Back();
  });
  colours->AddCountry();
  EXPECT_THAT(host.shown, ElementsAre(ScreenId::kCustomCountryColour));
  EXPECT_EQ(ctx->Colours().Count(), 255u);
  EXPECT_EQ(colours->lNoCountries.caption, "255 countries defined.");
  EXPECT_EQ(colours->StringGrid1.selectedRow, 255);  // the new definition is selected
  EXPECT_THAT(host.quotaNotices, IsEmpty());

  colours->AddCountry();
  EXPECT_EQ(host.shown.size(), 1u);
  EXPECT_THAT(host.quotaNotices, ElementsAre("Custom Colour records at maximum (255)."));
  EXPECT_EQ(ctx->Colours().Count(), 255u);

  // A refresh that finds the table full says so once and adds nothing.
  AddStationIn(1000000, "Peru");
  AddStationIn(1010000, "Chile");
  colours->RequestRefresh();
  colours->Show();
  EXPECT_EQ(host.quotaNotices.size(), 2u);
  EXPECT_EQ(ctx->Colours().Lookup("Peru"), kColourNotFound);
  EXPECT_THAT(DebugLog(), HasSubstr("the country Peru and any later ones"));
}

TEST_F(SettingsScreensTest, DoubleClickEditsTheSelectedDefinitionAndBackSavesItOnYes) {
  Define({{"Canada", "0000FF"}, {"Peru", "000000"}});
  colours->Show();
  colours->StringGrid1.selectedRow = 2;
  OnDefinition([&] {
    EXPECT_EQ(definition->fCountry.text, "Peru");
    EXPECT_EQ(definition->EntryNumber(), 2);
    host.colourAnswers = {0x00FF00};
    definition->Choose();
    host.yesNoAnswers = {true};
    definition->Back();  // "Save your changes?" yes
  });
  colours->GridDoubleClick();
  EXPECT_EQ(host.questions.back().text, "Save your changes?");
  EXPECT_EQ(colours->StringGrid1.rows[1][1], "00FF00");
  EXPECT_EQ(colours->RowColour(2), 0x00FF00u);
  EXPECT_TRUE(colours->Changed());
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Edit through DClick"));
  EXPECT_THAT(DebugLog(), Not(HasSubstr("DEBUG: Edit\r\n")));

  OnDefinition([&] { definition->Close(); });  // nothing changed: no question
  const size_t asked = host.questions.size();
  colours->EditDef();
  EXPECT_EQ(host.questions.size(), asked);
  EXPECT_THAT(DebugLog(), HasSubstr("DEBUG: Edit\r\n"));

  host.yesNoAnswers = {true};
  colours->Back();
  EXPECT_EQ(Bytes("ColourDefs.txt"), "Canada=0000FF\r\nPeru=00FF00\r\n");
}

TEST_F(SettingsScreensTest, ANewDefinitionNamedAlreadyOrBlankIsRefusedAndCanBeSavedTwice) {
  Define({{"Peru", "0000FF"}});
  colours->Show();
  definition->Load({"", "000000"}, 0);
  host.colourAnswers = {0x00FF00};
  definition->Choose();
  definition->Save();  // no name
  definition->fCountry.text = "Peru";
  definition->Save();  // a name already defined
  ASSERT_EQ(host.informations.size(), 2u);
  EXPECT_THAT(host.informations[0].text, HasSubstr("country name"));
  EXPECT_THAT(host.informations[1].text, HasSubstr("Peru already has a colour definition"));
  EXPECT_EQ(ctx->Colours().Entries(), (Defs{{"Peru", "0000FF"}}));
  EXPECT_FALSE(definition->Stored());
  EXPECT_TRUE(definition->fCountry.enabled);
  EXPECT_TRUE(definition->Button3.enabled);

  // Stored once, the new definition takes a later colour instead of being inserted again.
  definition->fCountry.text = " Chile ";
  definition->Save();
  EXPECT_FALSE(definition->fCountry.enabled);
  EXPECT_EQ(definition->fCountry.text, "Chile");
  host.colourAnswers = {0x0000FF};
  definition->Choose();
  definition->Save();
  EXPECT_EQ(ctx->Colours().Entries(), (Defs{{"Chile", "FF0000"}, {"Peru", "0000FF"}}));

  // Refused on the way out, the window stays open; answering no then closes it.
  definition->Load({"", "000000"}, 0);
  definition->fCountry.text = "Peru";
  host.yesNoAnswers = {true, false};
  definition->Back();
  EXPECT_FALSE(definition->closeRequested);
  definition->Back();
  EXPECT_TRUE(definition->closeRequested);
  EXPECT_EQ(ctx->Colours().Count(), 2u);
}

}  // namespace
}  // namespace dk::test

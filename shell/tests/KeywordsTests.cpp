/*
 * Pins the key and the English default of the constants in Keywords, and how they find a stored
 * text. A constant is called with a language: it looks in the shared table of localized strings
 * under its key and gives its default when that language has nothing. One list of rows serves both
 * tests, first with an empty table and then with a German text for every key. The table belongs to
 * the whole process, so the fixture empties it after each test.
 */
#include "shell/Keywords.h"

#include <gtest/gtest.h>

namespace {

namespace Buttons = Keywords::Dialog::Buttons;
namespace Dates = Keywords::TimesAndDates;

// A constant beside the key and text it should have, typed out separately so that a change in
// Keywords shows up as a difference.
struct Row {
  fw::LocalizedConstant constant;
  // Keys are what stored translations are filed under, so renaming one cuts its translations off
  // and leaves the default.
  const char* key;
  const char* defaultText;
};

// A key starts with the innermost namespace alone: the buttons live in Keywords::Dialog::Buttons,
// but their keys begin with "Buttons." only. The long and the short May share the text "May" and
// differ just in their key.
const Row kRows[] = {
      {Keywords::kNotAvailable, "Keywords.kNotAvailable", "Not Available"},
      {Keywords::kGeneral, "Keywords.kGeneral", "General"},
      {Keywords::kAdvanced, "Keywords.kAdvanced", "Advanced"},
      {Buttons::kCancel, "Buttons.kCancel", "Cancel"},
      {Buttons::kOK, "Buttons.kOK", "OK"},
      {Buttons::kSave, "Buttons.kSave", "Save"},
      {Buttons::kSubmit, "Buttons.kSubmit", "Submit"},
      {Dates::daySunday, "TimesAndDates.daySunday", "Sunday"},
      {Dates::dayMonday, "TimesAndDates.dayMonday", "Monday"},
      {Dates::dayTuesday, "TimesAndDates.dayTuesday", "Tuesday"},
      {Dates::dayWednesday, "TimesAndDates.dayWednesday", "Wednesday"},
      {Dates::dayThursday, "TimesAndDates.dayThursday", "Thursday"},
      {Dates::dayFriday, "TimesAndDates.dayFriday", "Friday"},
      {Dates::daySaturday, "TimesAndDates.daySaturday", "Saturday"},
      {Dates::daySundayShort, "TimesAndDates.daySundayShort", "Sun"},
      {Dates::dayMondayShort, "TimesAndDates.dayMondayShort", "Mon"},
      {Dates::dayTuesdayShort, "TimesAndDates.dayTuesdayShort", "Tue"},
      {Dates::dayWednesdayShort, "TimesAndDates.dayWednesdayShort", "Wed"},
      {Dates::dayThursdayShort, "TimesAndDates.dayThursdayShort", "Thu"},
      {Dates::dayFridayShort, "TimesAndDates.dayFridayShort", "Fri"},
      {Dates::daySaturdayShort, "TimesAndDates.daySaturdayShort", "Sat"},
      {Dates::monthJanuaryLong, "TimesAndDates.monthJanuaryLong", "January"},
      {Dates::monthFebruaryLong, "TimesAndDates.monthFebruaryLong", "February"},
      {Dates::monthMarchLong, "TimesAndDates.monthMarchLong", "March"},
      {Dates::monthAprilLong, "TimesAndDates.monthAprilLong", "April"},
      {Dates::monthMayLong, "TimesAndDates.monthMayLong", "May"},
      {Dates::monthJuneLong, "TimesAndDates.monthJuneLong", "June"},
      {Dates::monthJulyLong, "TimesAndDates.monthJulyLong", "July"},
      {Dates::monthAugustLong, "TimesAndDates.monthAugustLong", "August"},
      {Dates::monthSeptemberLong, "TimesAndDates.monthSeptemberLong", "September"},
      {Dates::monthOctoberLong, "TimesAndDates.monthOctoberLong", "October"},
      {Dates::monthNovemberLong, "TimesAndDates.monthNovemberLong", "November"},
      {Dates::monthDecemberLong, "TimesAndDates.monthDecemberLong", "December"},
      {Dates::monthJanuaryShort, "TimesAndDates.monthJanuaryShort", "Jan"},
      {Dates::monthFebruaryShort, "TimesAndDates.monthFebruaryShort", "Feb"},
      {Dates::monthMarchShort, "TimesAndDates.monthMarchShort", "Mar"},
      {Dates::monthAprilShort, "TimesAndDates.monthAprilShort", "Apr"},
      {Dates::monthMayShort, "TimesAndDates.monthMayShort", "May"},
      {Dates::monthJuneShort, "TimesAndDates.monthJuneShort", "Jun"},
      {Dates::monthJulyShort, "TimesAndDates.monthJulyShort", "Jul"},
      {Dates::monthAugustShort, "TimesAndDates.monthAugustShort", "Aug"},
      {Dates::monthSeptemberShort, "TimesAndDates.monthSeptemberShort", "Sep"},
      {Dates::monthOctoberShort, "TimesAndDates.monthOctoberShort", "Oct"},
      {Dates::monthNovemberShort, "TimesAndDates.monthNovemberShort", "Nov"},
      {Dates::monthDecemberShort, "TimesAndDates.monthDecemberShort", "Dec"},
};

class KeywordsTest : public ::testing::Test {
protected:
  // Without this the German texts stored by one test would still be there for the other, which
  // expects the defaults in "de".
  void TearDown() override { fw::LocalizedStrings().Clear(); }
};

TEST_F(KeywordsTest, EveryConstantHasItsKeyAndGivesItsDefaultWithoutTexts) {
  // 3 general words, 4 buttons, 7 long and 7 short days, 12 long and 12 short months. A new
  // constant needs a row above and a new total here.
  ASSERT_EQ(std::size(kRows), 45u);
  for (const Row& row : kRows) {
    EXPECT_EQ(row.constant.Key, row.key);
    // With nothing stored, an empty language, English, "default" and a foreign language must all
    // end at the same default.
    for (const char* language : {"", "en", "default", "de"})
      EXPECT_EQ(row.constant(language), row.defaultText) << row.key << " in \"" << language << "\"";
  }
}

TEST_F(KeywordsTest, StoredTextsAreFoundUnderTheOwnNameKeyInTheirLanguageOnly) {
  // All texts are stored before any is read, and each contains its own key. A constant that looked
  // under another one's key would therefore return a text that gives it away.
  for (const Row& row : kRows) fw::LocalizedStrings().Set("de", row.key, std::string("de:") + row.key);
  for (const Row& row : kRows) {
    EXPECT_EQ(row.constant("de"), std::string("de:") + row.key);
    // French has no texts at this point; the default must come back, not the German text.
    EXPECT_EQ(row.constant("fr"), row.defaultText);
  }
  // The full namespace path is not a key, so the text stored under it is never found and kSave
  // stays "Save" in French.
  fw::LocalizedStrings().Set("fr", "Keywords.Dialog.Buttons.kSave", "Enregistrer");
  fw::LocalizedStrings().Set("fr", "TimesAndDates.monthMayShort", "mai");
  EXPECT_EQ(Buttons::kSave("fr"), "Save");
  EXPECT_EQ(Dates::monthMayShort("fr"), "mai");
  // The short May has just been given a French text; the long one must not pick it up, although
  // both have the same default.
  EXPECT_EQ(Dates::monthMayLong("fr"), "May");
}

} // namespace

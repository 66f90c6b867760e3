/*
 * Tests the time zone wrapper: offsets, daylight saving and abbreviations at fixed dates, lookups
 * by name, and the process-wide default zone and abbreviation dictionary. As those two outlast a
 * test, the fixture saves the default zone first and puts it back afterwards, and clears the
 * dictionary. Fixed dates keep the results independent of the day of the run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "foundation/NSDate.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSTimeZone.h"
#include "foundation/tests/CollectionTesting.h"
#include "framework/Date.h"

namespace Cocoa {
namespace {

class NSTimeZoneTest : public CollectionTest {
protected:
  void SetUp() override {
    CollectionTest::SetUp();
    // Fetched after the base set-up and given back before the base tear-down.
    mDefault = NSTimeZone::DefaultTimeZone();
  }
  void TearDown() override {
    NSTimeZone::SetDefaultTimeZone(mDefault);
    NSTimeZone::SetAbbreviationDictionary(nullptr);
    CollectionTest::TearDown();
  }
  // A moment given in UTC.
  static fw::Ref<NSDate> At(int year, int month, int day) {
    // Noon keeps the calendar day the same in both zones used here; the last argument is the
    // offset from GMT.
    return fw::New<NSDate>(fw::New<fw::Date>(year, month, day, 12, 0, 0, 0.0));
  }

private:
  fw::Ref<NSTimeZone> mDefault;
};

TEST_F(NSTimeZoneTest, BerlinAtFixedDates) {
  auto berlin = NSTimeZone::CreateFromName("Europe/Berlin");
  ASSERT_TRUE(berlin);
  struct Case {
    fw::Ref<NSDate> date;
    int64_t offset;
    bool dst;
    const char* abbreviation;
  };
  // Winter time is one hour ahead of GMT (3600 s); summer time adds another, giving 7200 s with a
  // daylight saving offset of 3600.
  const Case cases[] = {{At(2024, 1, 15), 3600, false, "CET"}, {At(2024, 7, 1), 7200, true, "CEST"}};
  for (const Case& c : cases) {
    EXPECT_EQ(berlin->SecondsFromGMTForDate(c.date), c.offset);
    EXPECT_EQ(berlin->IsDSTForDate(c.date), c.dst);
    EXPECT_EQ(berlin->DSTOffsetForDate(c.date), c.dst ? 3600.0 : 0.0);
    EXPECT_EQ(berlin->AbbreviationForDate(c.date), c.abbreviation);
  }
  auto transition = berlin->NextDSTTransition(At(2024, 1, 15));
  ASSERT_TRUE(transition);
  auto when = transition->VariantValue().DateValue();
  // TotalSeconds counts local time and GMTOffset is in hours, so the subtraction brings the moment
  // to UTC. At an offset of 2, 03:00 local becomes the expected 01:00.
  EXPECT_EQ(when->TotalSeconds() - when->GMTOffset() * 3600,
            fw::Date(2024, 3, 31, 1, 0, 0, 0.0).TotalSeconds());
  EXPECT_EQ(berlin->Name(), "Europe/Berlin");
  EXPECT_TRUE(berlin->IsEqual(fw::New<NSTimeZone>("Europe/Berlin")));
  EXPECT_FALSE(berlin->IsEqual(nullptr));
}

TEST_F(NSTimeZoneTest, UTCHasNoTransitions) {
  auto utc = NSTimeZone::CreateFromName("UTC");
  ASSERT_TRUE(utc);
  EXPECT_EQ(utc->SecondsFromGMTForDate(At(2024, 7, 1)), 0);
  auto next = utc->NextDSTTransition();
  ASSERT_TRUE(next);
  // Without a date, a missing transition is a wrapper around nil; with a date it is a null
  // reference.
  EXPECT_FALSE(next->Id());
  EXPECT_FALSE(utc->NextDSTTransition(At(2024, 1, 1)));
}

TEST_F(NSTimeZoneTest, AbsentDatesAndUnknownNames) {
  auto berlin = NSTimeZone::CreateFromName("Europe/Berlin");
  EXPECT_EQ(berlin->AbbreviationForDate(nullptr), "");
  EXPECT_EQ(berlin->DSTOffsetForDate(nullptr), 0.0);
  EXPECT_FALSE(berlin->IsDSTForDate(fw::New<NSDate>(nullptr, false)));
  EXPECT_FALSE(NSTimeZone::CreateFromName("Nowhere/Nothing"));
  // For an unknown name the constructor leaves a wrapper around nil, while CreateFromName gives a
  // null reference.
  EXPECT_FALSE(NSTimeZone("Nowhere/Nothing").Id());
  EXPECT_FALSE(NSTimeZone::ResetSystemTimeZone());
}

TEST_F(NSTimeZoneTest, DefaultZoneSetters) {
  auto berlin = NSTimeZone::CreateFromName("Europe/Berlin");
  NSTimeZone::SetDefaultTimeZone(berlin);
  EXPECT_EQ(NSTimeZone::DefaultTimeZone()->Name(), "Europe/Berlin");
  // Assigning nil leaves the default as it was.
  NSTimeZone::DefaultTimeZone_(nullptr);
  EXPECT_EQ(NSTimeZone::DefaultTimeZone()->Name(), "Europe/Berlin");
  NSTimeZone::DefaultTimeZone_(NSTimeZone::CreateFromName("UTC"));
  EXPECT_EQ(NSTimeZone::DefaultTimeZone()->SecondsFromGMT(), 0);
}

TEST_F(NSTimeZoneTest, NamesAbbreviationsAndDataVersion) {
  auto names = NSTimeZone::KnownTimeZoneNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "Europe/Berlin"), names.end());
  // "LWT" is made up, so finding it proves that the dictionary set here is consulted.
  NSTimeZone::SetAbbreviationDictionary(NSDictionary::CreateFromObjects({Text("LWT")}, {Text("Europe/Berlin")}));
  EXPECT_EQ(NSTimeZone::CreateFromAbbreviation("LWT")->Name(), "Europe/Berlin");
  EXPECT_TRUE(NSTimeZone::AbbreviationDictionary()->HasKey(Text("LWT")));
  NSTimeZone::SetAbbreviationDictionary(nullptr);
  // Passing nil drops the custom entries, so the abbreviation is unknown again.
  EXPECT_FALSE(NSTimeZone::CreateFromAbbreviation("LWT"));
  // The version is required just where the system's zone data includes this file.
  if (std::filesystem::exists("/usr/share/zoneinfo/tzdata.zi")) {
    EXPECT_FALSE(NSTimeZone::DataVersion().empty());
  }
}

} // namespace
} // namespace Cocoa

/*
 * Tests the NSDate wrapper and its traffic with the framework's own date class, which carries a
 * GMT offset that a native date lacks. Conversions must keep the instant and may change the clock
 * time, so the cases pair each input with its seconds since 1970 and with the text read back at
 * the fixture's offset. The remaining tests deal with comparison, arithmetic on intervals and
 * which object a call hands back. Members that belong to 10.6 are tried under simulated system
 * versions.
 */
#include <gtest/gtest.h>

#include "bridge/testing/ScopedSystemVersion.h"
#include "foundation/NSArray.h"
#include "foundation/ObjectFactory.h"
#include "foundation/tests/DateTesting.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

// Adds nothing to its base, but the tests rely on the fixed zone it brings: dates read back are
// expected at an offset of +1.
class NSDateTest : public FixedZoneTest {};

TEST_F(NSDateTest, ConversionsFollowTheOffsetsOfBothSides) {
  struct Case {
    const char* name;
    fw::Ref<fw::Date> input;  // Nil: a wrapper without an object
    double nativeSeconds;
    const char* readBack;     // at the fresh date's offset, +1
  };
  // Worked through for 5.5: 12:00 minus five and a half hours is 06:30 UTC, which reads as 07:30
  // at +1.
  const Case cases[] = {
      {"same offset", fw::New<fw::Date>(2024, 3, 10, 12, 0, 0, 1.0), UnixTime(2024, 3, 10, 11, 0, 0),
       "2024-03-10 12:00:00"},
      {"12:00 at +2", fw::New<fw::Date>(2024, 3, 10, 12, 0, 0, 2.0), UnixTime(2024, 3, 10, 10, 0, 0),
       "2024-03-10 11:00:00"},
      {"offset 5.5", fw::New<fw::Date>(2024, 3, 10, 12, 0, 0, 5.5), UnixTime(2024, 3, 10, 6, 30, 0),
       "2024-03-10 07:30:00"},
      {"no object", nullptr, 0, "1970-01-01 01:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The wrapper without an object reads as 0 seconds, hence 01:00 on 1 January 1970 at +1.
    auto native = c.input ? fw::New<NSDate>(c.input) : fw::New<NSDate>(nullptr, false);
    EXPECT_DOUBLE_EQ(c.nativeSeconds, native->TimeIntervalSince1970());
    fw::Ref<fw::Date> back = native->DateValue();
    EXPECT_EQ(c.readBack, back->SQLDateTime());
    EXPECT_EQ(1.0, back->GMTOffset());
    if (c.input) {
      // TotalSeconds follows the local clock, so it moves by the difference in offsets: from +2 to
      // +1 that is 3600 * (1 - 2) = -3600, one hour less.
      EXPECT_DOUBLE_EQ(c.input->TotalSeconds() + 3600 * (1.0 - c.input->GMTOffset()), back->TotalSeconds());
    }
    EXPECT_EQ(c.readBack, native->VariantValue().DateValue()->SQLDateTime());
  }
}

TEST_F(NSDateTest, NilFrameworkDateIsRefused) {
  // The typed reference selects the constructor that takes a framework date; that one throws,
  // although a wrapper can be made empty on purpose by other means.
  EXPECT_THROW(fw::New<NSDate>(fw::Ref<fw::Date>()), fw::NilObjectException);
}

TEST_F(NSDateTest, FrameworkDatesBecomeNativeDatesInVariantsAndArrays) {
  auto date = fw::New<fw::Date>(2024, 3, 10, 12, 0, 0, 2.0);
  auto single = std::dynamic_pointer_cast<NSDate>(NSObjectFromVariant(date));
  ASSERT_TRUE(single);
  EXPECT_DOUBLE_EQ(UnixTime(2024, 3, 10, 10, 0, 0), single->TimeIntervalSince1970());
  auto array = NSArray::CreateFromObjectsArray(fw::Variant::Array(fw::Variant::TypeDate, {date}));
  auto element = array->WrappedElements<NSDate>().at(0);
  EXPECT_DOUBLE_EQ(UnixTime(2024, 3, 10, 10, 0, 0), element->TimeIntervalSince1970());
}

TEST_F(NSDateTest, EarlierAndLaterAnswerOneOfTheTwoWrappers) {
  auto first = NSDate::DateSince1970(100);
  auto second = NSDate::DateSince1970(200);
  // Compares references: the answer is one of the two wrappers passed in, not a new one for the
  // same date.
  EXPECT_EQ(first, first->Earlier(second));
  EXPECT_EQ(first, second->Earlier(first));
  EXPECT_EQ(second, first->later(second));
  EXPECT_EQ(second, second->later(first));
  EXPECT_EQ(nullptr, fw::New<NSDate>(nullptr, false)->Earlier(second));
  // Five seconds from now, so later than 200 seconds after 1970. No reference owns a stack object,
  // so it cannot be handed back itself, and the last check compares native objects instead.
  NSDate onStack(5.0);
  EXPECT_EQ(second, onStack.Earlier(second));
  EXPECT_EQ(onStack.Id(), onStack.later(second)->Id());
}

TEST_F(NSDateTest, FactoriesComparisonsAndIntervals) {
  auto reference = NSDate::DateSince1970(1000);
  auto later = fw::New<NSDate>(60.0, reference);
  EXPECT_DOUBLE_EQ(1060, later->TimeIntervalSince1970());
  // The receiver minus the argument: 1060 - 1000 = 60, positive when the receiver is later.
  EXPECT_DOUBLE_EQ(60, later->TimeInterval(reference));
  EXPECT_EQ(NSComparisonResult::Ascending, reference->Compare(later));
  EXPECT_EQ(NSComparisonResult::Descending, later->Compare(reference));
  EXPECT_TRUE(later->IsEqual(NSDate::DateSince(60, reference)));
  EXPECT_DOUBLE_EQ(1090, later->AddTimeInterval(30)->TimeIntervalSince1970());
  // The two epochs lie 978307200 seconds apart, so a date this early counts as negative:
  // -978306200.
  EXPECT_DOUBLE_EQ(1000 - 978307200, reference->TimeIntervalSinceReference());
  EXPECT_LT(NSDate::DistantPast()->TimeIntervalSince1970(), 0);
  EXPECT_TRUE(IsValid(NSDate::Now()));
  // Without an argument the interval is measured from now; 60 seconds of tolerance absorb a slow
  // run.
  EXPECT_NEAR(0, fw::New<NSDate>()->TimeInterval(), 60);
}

TEST_F(NSDateTest, IntervalMembersWaitForSnowLeopard) {
  auto reference = NSDate::DateSince1970(1000);
  {
    ScopedSystemVersion leopard("10.5");
    EXPECT_EQ(nullptr, reference->AddTimeInterval(30));
    EXPECT_EQ(nullptr, NSDate::DateSince(30, reference));
    // The constructor has no version gate, so it does under 10.5 what DateSince refuses with null.
    EXPECT_DOUBLE_EQ(1030, fw::New<NSDate>(30.0, reference)->TimeIntervalSince1970());
  }
  ScopedSystemVersion snowLeopard("10.6");
  EXPECT_TRUE(IsValid(reference->AddTimeInterval(30)));
  EXPECT_TRUE(IsValid(NSDate::DateSince(30, reference)));
}

} // namespace
} // namespace Cocoa

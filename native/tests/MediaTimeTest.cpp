/*
 * Checks that CMTimeGetSeconds divides value by timescale, and that times which are not valid,
 * indefinite or infinite come out as NaN or an infinity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "native/coremedia/MediaTime.h"

namespace native::coremedia {
namespace {

TEST(MediaTime, SecondsOfValidTimes) {
  EXPECT_DOUBLE_EQ(1.5, CMTimeGetSeconds({3, 2, kCMTimeFlags_Valid, 0}));
  // -150 / 600 is -0.25; neither the rounding flag nor the 7 changes it.
  EXPECT_DOUBLE_EQ(-0.25, CMTimeGetSeconds({-150, 600, kCMTimeFlags_Valid | kCMTimeFlags_HasBeenRounded, 7}));
}

TEST(MediaTime, SpecialTimes) {
  EXPECT_TRUE(std::isnan(CMTimeGetSeconds({3, 2, 0, 0})));
  EXPECT_TRUE(std::isnan(CMTimeGetSeconds({3, 0, kCMTimeFlags_Valid, 0})));
  EXPECT_TRUE(std::isnan(CMTimeGetSeconds({0, 1, kCMTimeFlags_Valid | kCMTimeFlags_Indefinite, 0})));
  EXPECT_EQ(INFINITY, CMTimeGetSeconds({0, 1, kCMTimeFlags_Valid | kCMTimeFlags_PositiveInfinity, 0}));
  EXPECT_EQ(-INFINITY, CMTimeGetSeconds({0, 1, kCMTimeFlags_Valid | kCMTimeFlags_NegativeInfinity, 0}));
}

} // namespace
} // namespace native::coremedia

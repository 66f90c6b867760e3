/*
 * Checks that Assert lets a false condition pass without throwing, and that the assertion
 * exception keeps its message and class name.
 */
#include "diagnostics/Assertions.h"

#include <gtest/gtest.h>

namespace {

TEST(Assertions, AssertChecksNothing) {
  EXPECT_NO_THROW(Dorv_Debug::Assert(false, "never shown"));
}

TEST(Assertions, FailedAssertionKeepsItsMessageAndClass) {
  EXPECT_EQ(Dorv_AssertFailedException().Message(), "");
  const Dorv_AssertFailedException failed("index out of range");
  EXPECT_EQ(failed.Message(), "index out of range");
  EXPECT_EQ(failed.TypeName(), "Dorv_AssertFailedException");
  // The reporter recognises assertions by this cast from the base class.
  const fw::RuntimeException& base = failed;
  EXPECT_NE(dynamic_cast<const Dorv_AssertFailedException*>(&base), nullptr);
}

} // namespace

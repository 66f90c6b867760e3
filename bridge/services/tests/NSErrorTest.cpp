/*
 * Checks the error wrapper against real native errors built from a domain, a code and optional
 * user information. The tests read the properties and constants back, then follow an error through
 * its two conversions, to MacOSError and to NSException. Several expected values are GNUstep's own
 * and would differ under another Foundation.
 */
#include <gtest/gtest.h>

#include "bridge/services/NSError.h"
#include "bridge/testing/PooledTest.h"
#include "foundation/NSDictionary.h"
#include "framework/Dictionary.h"

namespace Cocoa {
namespace {

using NSErrorTest = PooledTest;

// Goes through a framework dictionary, so the key and value are converted to native objects on the
// way.
fw::Ref<NSDictionary> Info(const char* key, const char* value) {
  auto info = fw::New<fw::Dictionary>();
  info->SetValue(key, value);
  return NSDictionary::CreateFromDictionary(info);
}

TEST_F(NSErrorTest, PropertiesReadTheNativeError) {
  auto error = fw::New<NSError>(NSError::NSPOSIXErrorDomain(), 2,
                                Info(NSError::NSLocalizedDescriptionKey().c_str(), "No such file"));
  ASSERT_TRUE(IsValid(error));
  EXPECT_EQ(error->Code(), 2);
  EXPECT_EQ(error->Domain(), "NSPOSIXErrorDomain");
  EXPECT_EQ(error->LocalizedDescription(), "No such file");
  // The information holds a description only, so the native reason is nil and reads as an empty
  // string.
  EXPECT_EQ(error->LocalizedFailureReason(), "");
  EXPECT_EQ(error->UserInfo()->Count(), 1);
  EXPECT_FALSE(error->LocalizedRecoveryOptions());
  EXPECT_EQ(error->RecoveryAttempter(), nullptr);
  // GNUstep lacks helpAnchor: the gate and the test for the selector keep it unsent.
  EXPECT_EQ(error->HelpAnchor(), "");

  auto made = NSError::Create("LorewrightDomain", -7, nullptr);
  ASSERT_TRUE(IsValid(made));
  EXPECT_EQ(made->Code(), -7);
  // Nil passed in comes back as Nil, not as an empty dictionary.
  EXPECT_FALSE(made->UserInfo());
}

TEST_F(NSErrorTest, ConstantsAreTheSystemsOrEmpty) {
  EXPECT_EQ(NSError::NSPOSIXErrorDomain(), "NSPOSIXErrorDomain");
  // Symbol and value differ here: the accessor is named for the symbol and answers the string
  // GNUstep stores under it.
  EXPECT_EQ(NSError::NSMachErrorDomain(), "NSMACHErrorDomain");
  EXPECT_EQ(NSError::NSUnderlyingErrorKey(), "NSUnderlyingErrorKey"); // GNUstep's value
  EXPECT_EQ(NSError::NSHelpAnchorErrorKey(), "");
  EXPECT_EQ(NSError::NSURLErrorFailingURLPeerTrustErrorKey(), "");
}

TEST_F(NSErrorTest, ConvertsToMacOSErrorWithTrimmedDomainAndDescription) {
  // The blanks around the domain must go before the joining: "  NSPOSIXErrorDomain " gives a
  // message that starts "NSPOSIXErrorDomain: ".
  NSError spaced("  " + NSError::NSPOSIXErrorDomain() + " ", 13, nullptr);
  MacOSError converted = spaced.ToMacOSError();
  EXPECT_EQ(converted.ErrorNumber(), 13);
  EXPECT_EQ(converted.Message(), NSError::NSPOSIXErrorDomain() + ": " + fw::Trim(spaced.Description()));

  // With an empty domain the message is the description alone, with no ": " left in front.
  NSError noDomain("", 4, nullptr);
  EXPECT_EQ(noDomain.ToMacOSError().Message(), fw::Trim(noDomain.Description()));
  EXPECT_THROW(NSError().ToMacOSError(), fw::NilObjectException);
}

TEST_F(NSErrorTest, ExceptionFromAnError) {
  // GNUstep keeps the code in 32 bits.
  NSError error("LorewrightDomain", -2147483647, nullptr);
  // The code is one above the lowest 32-bit value, so it shows that sign and size survive the way
  // from the native error into the exception.
  NSException exception(error.Id());
  EXPECT_EQ(exception.ErrorNumber(), -2147483647);
  EXPECT_EQ(exception.Domain(), "LorewrightDomain");
  EXPECT_EQ(exception.Message(), error.LocalizedDescription());
  EXPECT_EQ(exception.TypeName(), "Cocoa.NSException");

  // A description that is present but empty stays the message; no other text takes its place.
  NSError withoutDescription("LorewrightDomain", 0, Info(NSError::NSLocalizedDescriptionKey().c_str(), ""));
  NSException withoutText(withoutDescription.Id());
  EXPECT_EQ(withoutText.Message(), "");
  EXPECT_EQ(withoutText.ErrorNumber(), 0);
}

} // namespace
} // namespace Cocoa

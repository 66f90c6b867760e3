#include <gtest/gtest.h>

#include <string>

#include "bridge/Exceptions.h"
#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFBoolean.h"
#include "corefoundation/CFBundle.h"
#include "corefoundation/CFData.h"
#include "corefoundation/CFDate.h"
#include "corefoundation/CFError.h"
#include "corefoundation/CFNull.h"
#include "corefoundation/CFNumber.h"
#include "corefoundation/CFStringRef.h"
#include "framework/Exceptions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {
namespace {

class CFValueTest : public Cocoa::PooledTest {};

TEST_F(CFValueTest, BooleansShareOneWrapperPerValue) {
  auto yes = CFBoolean::GetTrue();
  EXPECT_EQ(CFBoolean::GetTrue(), yes);
  EXPECT_EQ(CFBoolean::Get(true), yes);
  EXPECT_TRUE(yes->BooleanValue());
  EXPECT_FALSE(CFBoolean::GetFalse()->BooleanValue());
  EXPECT_EQ(CFBoolean::Get(yes->Handle()), yes);

  CFBoolean made(true);
  EXPECT_NE(&made, yes.get());
  EXPECT_EQ(made.Handle(), yes->Handle());
  EXPECT_TRUE(made.VariantValue() == fw::Variant(true));

  EXPECT_EQ(CFBoolean(false).Compare(true), -1);
  EXPECT_EQ(CFBoolean(true).Compare(false), 1);
  EXPECT_EQ(CFBoolean(true).Compare(true), 0);
  EXPECT_EQ(CFBoolean(false).Compare(static_cast<const CFBoolean*>(nullptr)), 1);

  CFBoolean empty(CFTypeRef{}, true);
  EXPECT_FALSE(empty.BooleanValue());
  EXPECT_EQ(empty.Compare(false), 0);
  CFNumber one(fw::Variant(int32_t{1}));
  EXPECT_THROW(CFBoolean::Get(one.Handle()), fw::TypeMismatchException);
}

TEST_F(CFValueTest, NullWrappersGiveTheSystemsNull) {
  CFNull made;
  EXPECT_FALSE(made);
  EXPECT_EQ(made.Handle().ref, nullptr);
  ASSERT_NE(made.Reference(), nullptr);
  EXPECT_EQ(CFGetTypeID(made.Reference()), CFNull::ClassID());
  EXPECT_TRUE(made.VariantValue().IsNil());

  CFNull adopted(CFTypeRef{made.Reference()}, false);
  EXPECT_TRUE(adopted);
  EXPECT_EQ(adopted.Handle().ref, adopted.Reference());
}

fw::Ref<fw::Date> GMT(int year, int month, int day, int hour, double offset = 0) {
  return fw::New<fw::Date>(year, month, day, hour, 0, 0, offset);
}

TEST_F(CFValueTest, DatesConvertAcrossThe1904And2001Origins) {
  EXPECT_EQ(CFDate(GMT(2001, 1, 1, 0)).AbsoluteTime(), 0);
  EXPECT_EQ(CFDate(GMT(1904, 1, 1, 0)).AbsoluteTime(), -3061152000.0);

  auto local = GMT(2020, 6, 1, 12, 2.0);
  EXPECT_EQ(CFDate(local).AbsoluteTime(), CFDate(GMT(2020, 6, 1, 10)).AbsoluteTime());
  EXPECT_EQ(local->Hour(), 12);
  EXPECT_EQ(local->GMTOffset(), 2.0);

  auto back = CFDate(local).DateValue();
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == *local);
  EXPECT_EQ(back->GMTOffset(), fw::Date().GMTOffset());
}

TEST_F(CFValueTest, ANilDateMeansNowButAssigningNilMeansEmpty) {
  EXPECT_NEAR(CFDate(fw::Ref<fw::Date>()).AbsoluteTime(), CFDate::CurrentAbsoluteTime(), 5);
  auto assigned = CFDate::FromDate(nullptr);
  EXPECT_FALSE(*assigned);
  EXPECT_EQ(assigned->DateValue(), nullptr);
  EXPECT_TRUE(assigned->VariantValue().IsNil());
}

TEST_F(CFValueTest, DatesSubtractAndCompare) {
  CFDate early(100.0), late(110.0);
  EXPECT_EQ(late.Subtract(early), 10);
  EXPECT_EQ(early.Subtract(late), -10);
  EXPECT_EQ(late.Compare(&early), 1);
  EXPECT_EQ(early.Compare(&late), -1);
  EXPECT_EQ(early.Compare(static_cast<const CFDate*>(nullptr)), 1);
  EXPECT_EQ(early.Subtract(CFDate(CFTypeRef{}, true)), 0);
}

TEST_F(CFValueTest, DataCopiesBlocksInAndOut) {
  auto block = fw::New<fw::MemoryBlock>(std::string_view("abcde"));
  CFData data(block);
  EXPECT_EQ(data.Length(), 5);
  auto out = data.Data();
  EXPECT_EQ(out->ToString(), "abcde");
  out->SetByte(0, 'z');
  EXPECT_EQ(data.Data()->ToString(), "abcde");

  for (const auto& empty : {fw::Ref<fw::MemoryBlock>(), fw::New<fw::MemoryBlock>(int64_t{0})}) {
    CFData made(empty);
    EXPECT_EQ(made.Length(), 0);
    EXPECT_EQ(made.Data()->Size(), 0);
  }
  char foreign[4] = {};
  EXPECT_THROW(CFData(fw::MemoryBlock::OnAddress(foreign)), fw::TypeMismatchException);
}

TEST_F(CFValueTest, MutableDataEditsWithinItsBytes) {
  CFMutableData data;
  data.Append("abc");
  data.Append("");
  EXPECT_EQ(data.Data()->ToString(), "abc");
  data.Replace(0, 1, "xyz", 3);
  EXPECT_EQ(data.Data()->ToString(), "xyzbc");
  data.Replace(1, 2, nullptr, 0);
  EXPECT_EQ(data.Data()->ToString(), "xbc");
  data.Delete(0, 1);
  EXPECT_EQ(data.Data()->ToString(), "bc");

  EXPECT_THROW(data.Delete(1, 2), fw::OutOfBoundsException);
  EXPECT_THROW(data.Replace(-1, 1, "q", 1), fw::OutOfBoundsException);
  EXPECT_THROW(data.Replace(0, 1, "q", -1), fw::OutOfBoundsException);
  EXPECT_THROW(data.Append("q", -1), fw::OutOfBoundsException);
  EXPECT_EQ(data.Data()->ToString(), "bc");

  auto source = fw::New<CFData>(fw::New<fw::MemoryBlock>(std::string_view("ab")));
  CFMutableData copy(source);
  copy.Append("c");
  EXPECT_EQ(copy.Length(), 3);
  EXPECT_EQ(source->Length(), 2);

  CFMutableData empty(CFTypeRef{}, true);
  empty.Append("abc");
  empty.Delete(5, 5);
  EXPECT_EQ(empty.Length(), 0);
}

// A native error the caller owns, with the description in its user info.
::CFErrorRef NewError(const char* domain, CFIndex code, const char* description) {
  ::CFMutableDictionaryRef info = CFDictionaryCreateMutable(nullptr, 0, nullptr, nullptr);
  CFStringRef key = CFBundle::NewCFBundleFromID("com.apple.Cocoa")->StringPointerRetained("NSLocalizedDescriptionKey");
  CFStringRef text(description);
  CFDictionarySetValue(info, key.Get(), text.Get());
  ::CFErrorRef error = CFErrorCreate(nullptr, static_cast<::CFStringRef>(CFStringRef(domain).Get()), code, info);
  CFRelease(info);
  return error;
}

TEST_F(CFValueTest, ErrorsBecomeMacOSErrors) {
  struct {
    const char* domain;
    const char* description;
    std::string message;
  } cases[] = {
    {"NSCocoaErrorDomain", "No such file.", "NSCocoaErrorDomain: No such file."},
    {"NSCocoaErrorDomain", " \n", "NSCocoaErrorDomain"},
    {" Lore\n", "  Lost.\n", "Lore: Lost."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    CFError error(CFTypeRef{NewError(c.domain, 260, c.description)}, true);
    EXPECT_EQ(error.Code(), 260);
    MacOSError converted = error.ToMacOSError();
    EXPECT_EQ(converted.ErrorNumber(), 260);
    EXPECT_EQ(converted.Message(), c.message);
    EXPECT_TRUE(error.VariantValue().IsNil());
  }
  CFError empty(CFTypeRef{}, true);
  EXPECT_EQ(empty.Code(), 0);
  EXPECT_EQ(empty.Domain(), "");
  EXPECT_EQ(empty.Description(), "");
}

TEST_F(CFValueTest, RaisingAnErrorGivesItsCountBack) {
  ::CFErrorRef error = NewError("NSPOSIXErrorDomain", 2, "Gone");
  CFRetain(error);
  EXPECT_THROW(CFError::RaiseExceptionAndRelease(error), MacOSError);
  EXPECT_EQ(CFGetRetainCount(error), 1);
  CFRelease(error);

  try {
    CFError::RaiseExceptionAndRelease(nullptr); // an empty error still raises
    FAIL() << "no exception";
  } catch (const MacOSError& e) {
    EXPECT_EQ(e.ErrorNumber(), 0);
    EXPECT_EQ(e.Message(), "");
  }
}

} // namespace
} // namespace CoreFoundation

// A C function of the layer never lets a GNUstep exception out: handed an
// object of another kind than it expects (on which GNUstep raises "does not
// recognize"), or one GNUstep cannot take, it answers its failure value.
#include "native/corefoundation/tests/CFTestSupport.h"

#include <cstdint>
#include <functional>

namespace {

class CFGuardTest : public CFTest {};

TEST_F(CFGuardTest, ObjectsOfAnotherKindGiveTheFailureValue) {
  // The number is the wrong kind for most rows. The run loop takes its place for CFNumberGetValue
  // and CFBooleanGetValue, where a number would not be foreign enough to provoke a failure.
  Owned number(TestCreateFoundationNumberWithLongLong(7)), loop(TestCopyCurrentRunLoop()), text(Str("text"));
  const void* n = number.get();
  const void* l = loop.get();
  // The buffer and the value start with recognisable contents, so the checks after the loop can
  // tell whether a failing call wrote to its output.
  char buffer[16] = "untouched";
  int32_t value = 5;
  CFStringRef reason = nullptr;
  // Each row turns one function's own failure value, be it 0, false, null or -1, into true, so a
  // single loop can judge them all. The closures capture by reference and must run while the
  // locals above are alive.
  struct Row {
    const char* call;
    std::function<bool()> answersFailure;
  } const rows[] = {
      {"CFStringGetLength", [&] { return CFStringGetLength(static_cast<CFStringRef>(n)) == 0; }},
      {"CFStringGetCString", [&] { return !CFStringGetCString(static_cast<CFStringRef>(n), buffer, 16, kCFStringEncodingUTF8); }},
      {"CFStringCompare", [&] { return CFStringCompare(static_cast<CFStringRef>(n), static_cast<CFStringRef>(text.get()), 0) != kCFCompareEqualTo; }},
      {"CFNumberGetValue", [&] { return !CFNumberGetValue(static_cast<CFNumberRef>(l), kCFNumberSInt32Type, &value); }},
      {"CFBooleanGetValue", [&] { return !CFBooleanGetValue(static_cast<CFBooleanRef>(l)); }},
      {"CFDateGetAbsoluteTime", [&] { return CFDateGetAbsoluteTime(static_cast<CFDateRef>(n)) == 0; }},
      {"CFDataGetLength", [&] { return CFDataGetLength(static_cast<CFDataRef>(n)) == 0; }},
      {"CFArrayGetCount", [&] { return CFArrayGetCount(static_cast<CFArrayRef>(n)) == 0; }},
      {"CFDictionaryGetValue", [&] { return CFDictionaryGetValue(static_cast<CFDictionaryRef>(n), n) == nullptr; }},
      {"CFAttributedStringGetLength", [&] { return CFAttributedStringGetLength(static_cast<CFAttributedStringRef>(n)) == 0; }},
      {"CFErrorGetCode", [&] { return CFErrorGetCode(static_cast<CFErrorRef>(const_cast<void*>(n))) == 0; }},
      {"CFUUIDCreateString", [&] { return CFUUIDCreateString(nullptr, static_cast<CFUUIDRef>(n)) == nullptr; }},
      {"CFURLCopyScheme", [&] { return CFURLCopyScheme(static_cast<CFURLRef>(n)) == nullptr; }},
      {"CFURLGetPortNumber", [&] { return CFURLGetPortNumber(static_cast<CFURLRef>(n)) == -1; }},
      {"CFURLCopyFileSystemPath", [&] { return CFURLCopyFileSystemPath(static_cast<CFURLRef>(n), kCFURLPOSIXPathStyle) == nullptr; }},
      {"CFURLCreateWithString", [&] { return CFURLCreateWithString(nullptr, static_cast<CFStringRef>(n), nullptr) == nullptr; }},
      {"CFReadStreamOpen", [&] { return !CFReadStreamOpen(static_cast<CFReadStreamRef>(const_cast<void*>(n))); }},
      {"CFPropertyListCreateFromXMLData",
       [&] {
         // This call has to fail and also explain itself. The explanation comes back owned, so its
         // presence is noted first and it is released before the row answers.
         bool failed = CFPropertyListCreateFromXMLData(nullptr, static_cast<CFDataRef>(n), 0, &reason) == nullptr;
         bool explained = reason != nullptr;
         if (reason != nullptr) CFRelease(reason);
         return failed && explained;
       }},
      {"CFDateCreate of NaN", [&] { return CFDateCreate(nullptr, __builtin_nan("")) == nullptr; }},
  };
  // EXPECT and not ASSERT, so one failing row does not hide the rest; the name printed tells which
  // it was.
  for (const Row& row : rows) EXPECT_TRUE(row.answersFailure()) << row.call;
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(value, 5);
}

// GNUstep copies dictionary keys: a key that cannot be copied is refused, never held half-way.
TEST_F(CFGuardTest, KeysThatCannotBeCopiedAreRefused) {
  Owned loop(TestCopyCurrentRunLoop()), value(Str("v")), key(Str("k"));
  // A run loop cannot be copied, which makes it the bad key throughout this test; null is refused
  // as well, and a string is the good key.
  EXPECT_FALSE(LWCFCanBeDictionaryKey(loop.get()));
  EXPECT_FALSE(LWCFCanBeDictionaryKey(nullptr));
  EXPECT_TRUE(LWCFCanBeDictionaryKey(key.get()));
  Owned dictionary(CFDictionaryCreateMutable(nullptr, 0, nullptr, nullptr));
  auto dict = const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(dictionary.get()));
  // The call returns nothing, so the refusal shows only in the count, which must stay at 0.
  CFDictionarySetValue(dict, loop.get(), value.get());
  EXPECT_EQ(CFDictionaryGetCount(dict), 0);
  // A good key comes first and a bad one second. The whole creation must fail: a dictionary
  // holding just the first pair would silently lose the other.
  const void* keys[] = {key.get(), loop.get()};
  const void* values[] = {value.get(), value.get()};
  EXPECT_EQ(CFDictionaryCreate(nullptr, keys, values, 2, nullptr, nullptr), nullptr);
}

} // namespace

/*
 * Checks the rules shared by objects of every kind: who owns a count, what null is answered with,
 * which type ID an object reports, when a custom object is finalized, and how equality and hash
 * behave. A table of makers feeds the type ID test, each handing over one count that an Owned
 * holder releases. The ownership and finalizer tests keep raw references instead, since their
 * exact counts are what is being checked.
 */
#include "native/corefoundation/tests/CFTestSupport.h"

#include <cstdint>

namespace {

class CFRuntimeTest : public CFTest {};

TEST_F(CFRuntimeTest, CreateOwnsOneCountGetBorrowsAndCopyOwnsItsOwn) {
  // Held raw and not in an Owned holder, as the test follows the count step by step and gives up
  // the last one itself.
  CFStringRef text = Str("lore");
  EXPECT_EQ(CFGetRetainCount(text), 1);
  const void* values[] = {text};
  // The array retains its element even though no callbacks are given.
  Owned array(CFArrayCreate(nullptr, values, 1, nullptr));
  EXPECT_EQ(CFGetRetainCount(text), 2); // the array holds one
  EXPECT_EQ(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(array.get()), 0), text);
  EXPECT_EQ(CFGetRetainCount(text), 2); // Get borrows
  // A mutable copy has to be a new object with its own count, and making it leaves the count of
  // the source alone.
  Owned copy(CFStringCreateMutableCopy(nullptr, 0, text));
  EXPECT_EQ(CFGetRetainCount(copy.get()), 1);
  // The description of a text is the text itself. Its holder is gone at the end of this statement,
  // so the count below is back at 2 even if the description were the same object.
  EXPECT_EQ(Text(Owned(CFCopyDescription(text)).get()), "lore");
  EXPECT_EQ(CFGetRetainCount(text), 2);
  EXPECT_EQ(CFRetain(text), text);
  EXPECT_EQ(CFGetRetainCount(text), 3);
  // From 3, this release leaves 2, dropping the array leaves 1, and the last release below ends
  // the object.
  CFRelease(text);
  array.reset();
  EXPECT_EQ(CFGetRetainCount(text), 1);
  CFRelease(text);
}

TEST_F(CFRuntimeTest, NullReferencesAreAnsweredNeutrally) {
  EXPECT_EQ(CFRetain(nullptr), nullptr);
  // Nothing is returned to check: the test passes this step by getting past it.
  CFRelease(nullptr);
  EXPECT_EQ(CFGetRetainCount(nullptr), 0);
  EXPECT_EQ(CFGetTypeID(nullptr), 0u);
  EXPECT_EQ(CFCopyDescription(nullptr), nullptr);
  EXPECT_TRUE(CFEqual(nullptr, nullptr));
  EXPECT_FALSE(CFEqual(Constant("kCFNull"), nullptr));
}

// One row of the type ID table. The ID is kept as a function to call, so it is fetched when the
// test runs and not while the table is being set up.
struct Kind {
  const char* name;
  CFTypeRef (*make)(); // a reference the test owns
  CFTypeID (*typeID)();
  // The name of the type, not a description of the object made.
  const char* description;
};

CFTypeRef MakeString() { return Str("x"); }
CFTypeRef MakeNumber() {
  int32_t one = 1;
  return CFNumberCreate(nullptr, kCFNumberSInt32Type, &one);
}
CFTypeRef MakeFoundationNumber() { return TestCreateFoundationNumberWithLongLong(7); }
// Constants are borrowed, so a count is taken here to balance the release by the test's holder.
// The makers for false, null, both bundles and the locale do the same.
CFTypeRef MakeTrue() { return CFRetain(Constant("kCFBooleanTrue")); }
CFTypeRef MakeFalse() { return CFRetain(Constant("kCFBooleanFalse")); }
CFTypeRef MakeNull() { return CFRetain(Constant("kCFNull")); }
CFTypeRef MakeData() { return CFDataCreateMutable(nullptr, 0); }
CFTypeRef MakeDate() { return CFDateCreate(nullptr, 0); }
CFTypeRef MakeArray() { return CFArrayCreateMutable(nullptr, 0, nullptr); }
CFTypeRef MakeDictionary() { return TestCreateFoundationObject("NSMutableDictionary"); }
CFTypeRef MakeAttributedString() {
  return CFAttributedStringCreate(nullptr, static_cast<CFStringRef>(Owned(Str("a")).get()), nullptr);
}
CFTypeRef MakeError() { return CFErrorCreate(nullptr, static_cast<CFStringRef>(Owned(Str("Lore")).get()), 1, nullptr); }
CFTypeRef MakeURL() { return CFURLCreateWithFileSystemPath(nullptr, static_cast<CFStringRef>(Owned(Str("/tmp")).get()), kCFURLPOSIXPathStyle, true); }
CFTypeRef MakeUUID() { return TestCreateFoundationObject("NSUUID"); }
CFTypeRef MakeMainBundle() { return CFRetain(CFBundleGetMainBundle()); }
CFTypeRef MakePseudoBundle() {
  return CFRetain(CFBundleGetBundleWithIdentifier(static_cast<CFStringRef>(Owned(Str("com.apple.Carbon")).get())));
}
CFTypeRef MakeLocale() { return CFRetain(CFLocaleGetSystem()); }
// Already returns an owned reference, so no further retain is needed.
CFTypeRef MakeRunLoop() { return TestCopyCurrentRunLoop(); }
CFTypeRef MakeOther() { return TestCreateFoundationObject("NSObject"); }
// Objects of no bridged kind share the ID 1, described as "CFType"; 0 is the answer for null. It
// is a function only to fit the table.
CFTypeID OtherTypeID() { return 1; }

// Some kinds appear twice on purpose and must report one ID: a number from either maker, true and
// false, and the main bundle and a pseudo-bundle.
const Kind kKinds[] = {
  {"string", MakeString, CFStringGetTypeID, "CFString"},
  {"number", MakeNumber, CFNumberGetTypeID, "CFNumber"},
  {"GNUstep number", MakeFoundationNumber, CFNumberGetTypeID, "CFNumber"},
  {"true", MakeTrue, CFBooleanGetTypeID, "CFBoolean"},
  {"false", MakeFalse, CFBooleanGetTypeID, "CFBoolean"},
  {"null", MakeNull, CFNullGetTypeID, "CFNull"},
  {"data", MakeData, CFDataGetTypeID, "CFData"},
  {"date", MakeDate, CFDateGetTypeID, "CFDate"},
  {"array", MakeArray, CFArrayGetTypeID, "CFArray"},
  {"dictionary", MakeDictionary, CFDictionaryGetTypeID, "CFDictionary"},
  {"attributed string", MakeAttributedString, CFAttributedStringGetTypeID, "CFAttributedString"},
  {"error", MakeError, CFErrorGetTypeID, "CFError"},
  {"URL", MakeURL, CFURLGetTypeID, "CFURL"},
  {"UUID", MakeUUID, CFUUIDGetTypeID, "CFUUID"},
  {"main bundle", MakeMainBundle, CFBundleGetTypeID, "CFBundle"},
  {"pseudo-bundle", MakePseudoBundle, CFBundleGetTypeID, "CFBundle"},
  {"locale", MakeLocale, CFLocaleGetTypeID, "CFLocale"},
  {"run loop", MakeRunLoop, CFRunLoopGetTypeID, "CFRunLoop"},
  {"other object", MakeOther, OtherTypeID, "CFType"},
};

TEST_F(CFRuntimeTest, EveryBridgedKindHasItsTypeID) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Owned ref(kind.make());
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(CFGetTypeID(ref.get()), kind.typeID());
    EXPECT_EQ(CFGetTypeID(ref.get()), kind.typeID()); // again, from the cache
    EXPECT_EQ(Text(Owned(CFCopyTypeIDDescription(kind.typeID())).get()), kind.description);
  }
}

TEST_F(CFRuntimeTest, TypeIDsAreDistinctAndUnknownOnesHaveNoDescription) {
  EXPECT_NE(CFBooleanGetTypeID(), CFNumberGetTypeID());
  EXPECT_NE(CFStringGetTypeID(), CFDataGetTypeID());
  // 0 is the ID null reports, and 100000 lies far beyond the IDs in use here; neither has a name
  // to describe.
  EXPECT_EQ(CFCopyTypeIDDescription(0), nullptr);
  EXPECT_EQ(CFCopyTypeIDDescription(100000), nullptr);
}

// Adds up payloads instead of counting calls: with a payload of 5, a total of 5 means one call
// with the right pointer, and 10 would mean two.
int gFinalized = 0;
void Finalize(void* payload) { gFinalized += *static_cast<int*>(payload); }

TEST_F(CFRuntimeTest, CustomObjectsCarryTypeAndPayloadAndFinalizeOnce) {
  // Static, so the name is registered once even when the test is repeated in one process.
  static const CFTypeID type = LWCFRegisterTypeID("LoreSource");
  gFinalized = 0;
  // The object carries only this address, so the variable must outlive the last release.
  int payload = 5;
  CFTypeRef object = LWCFCreateCustomObject(type, &payload, Finalize);
  EXPECT_EQ(CFGetTypeID(object), type);
  EXPECT_EQ(LWCFGetCustomPayload(object), &payload);
  EXPECT_EQ(Text(Owned(CFCopyTypeIDDescription(type)).get()), "LoreSource");
  // An object that was not made as a custom one has no payload and answers null.
  EXPECT_EQ(LWCFGetCustomPayload(Constant("kCFNull")), nullptr);
  // The count goes to 2 and back to 1, which must not finalize; only the release that reaches 0
  // may.
  CFRetain(object);
  CFRelease(object);
  EXPECT_EQ(gFinalized, 0);
  CFRelease(object);
  EXPECT_EQ(gFinalized, 5);
}

TEST_F(CFRuntimeTest, EqualityAndHashFollowContents) {
  const uint8_t bytes[] = {1, 2, 3};
  // The third holds the first two of the same bytes, so it differs in length alone. Hashes are
  // compared only for the equal pair, as unequal objects may share one.
  Owned a(CFDataCreate(nullptr, bytes, 3)), b(CFDataCreate(nullptr, bytes, 3)), c(CFDataCreate(nullptr, bytes, 2));
  EXPECT_TRUE(CFEqual(a.get(), b.get()));
  EXPECT_EQ(CFHash(a.get()), CFHash(b.get()));
  EXPECT_FALSE(CFEqual(a.get(), c.get()));
}

} // namespace

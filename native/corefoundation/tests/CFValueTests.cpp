/*
 * Checks the value types of the CoreFoundation layer: dates, data, arrays, dictionaries, property
 * list copies, errors, attributed strings and URLs. The tests build objects with the Create
 * functions, hand them to Owned in most cases, and read them back through the getters. Much of the
 * attention goes to refusals: ranges outside the data, null values, edits of immutable objects and
 * keys that contain themselves. Several tests reuse one object across steps, so a later
 * expectation also proves that a refused call before it changed nothing.
 */
#include "native/corefoundation/tests/CFTestSupport.h"

#include <cstdint>
#include <vector>

namespace {

class CFValueTest : public CFTest {};

// Owned stores a const pointer, so the const has to be cast away for the editing calls. The cast
// does not make the object mutable, which the test of immutable objects relies on.
CFMutableDataRef MD(const Owned& owned) { return const_cast<CFMutableDataRef>(static_cast<const __CFData*>(owned.get())); }
CFDataRef D(const Owned& owned) { return static_cast<CFDataRef>(owned.get()); }
CFDateRef Dt(const Owned& owned) { return static_cast<CFDateRef>(owned.get()); }

// The vector gets its full length first because CFDataGetBytes writes into memory that must
// already exist.
std::vector<uint8_t> Bytes(CFDataRef data) {
  std::vector<uint8_t> bytes(static_cast<size_t>(CFDataGetLength(data)));
  CFDataGetBytes(data, CFRangeMake(0, CFDataGetLength(data)), bytes.data());
  return bytes;
}

TEST_F(CFValueTest, DatesCountFrom2001AndExportThe1904Interval) {
  auto* interval = static_cast<const double*>(DataSymbol("com.apple.Carbon", "kCFAbsoluteTimeIntervalSince1904"));
  ASSERT_NE(interval, nullptr);
  // From 1904 to 2001 there are 97 years with 25 leap days: 97 * 365 + 25 = 35430 days, times
  // 86400 seconds gives 3061152000.
  EXPECT_EQ(*interval, 3061152000.0);
  Owned origin(CFDateCreate(nullptr, 0)), later(CFDateCreate(nullptr, 10));
  EXPECT_EQ(CFDateGetAbsoluteTime(Dt(later)), 10);
  EXPECT_EQ(CFDateGetTimeIntervalSinceDate(Dt(later), Dt(origin)), 10);
  EXPECT_EQ(CFDateGetTimeIntervalSinceDate(Dt(origin), Dt(later)), -10);
  EXPECT_EQ(CFDateCompare(Dt(origin), Dt(later), nullptr), kCFCompareLessThan);
  EXPECT_EQ(CFDateCompare(Dt(later), Dt(origin), nullptr), kCFCompareGreaterThan);
  // 2026 lies about 25 years after the origin.
  EXPECT_GT(CFAbsoluteTimeGetCurrent(), 25 * 365.0 * 86400);
}

TEST_F(CFValueTest, DataEditsAndRefusesRangesOutsideItsBytes) {
  const uint8_t abc[] = {'a', 'b', 'c'};
  Owned data(CFDataCreateMutable(nullptr, 0));
  CFDataAppendBytes(MD(data), abc, 3);
  // One byte is replaced by three, so the data grows: the first a becomes abc and the old bc
  // follows, giving abcbc.
  CFDataReplaceBytes(MD(data), CFRangeMake(0, 1), abc, 3);
  EXPECT_EQ(Bytes(D(data)), (std::vector<uint8_t>{'a', 'b', 'c', 'b', 'c'}));
  // Removes the two bytes at offsets 1 and 2 of abcbc, which leaves a and the last bc.
  CFDataDeleteBytes(MD(data), CFRangeMake(1, 2));
  EXPECT_EQ(Bytes(D(data)), (std::vector<uint8_t>{'a', 'b', 'c'}));

  // The data has 3 bytes and this range ends at 4. It is refused as a whole, not cut down to the
  // one byte that exists.
  CFDataDeleteBytes(MD(data), CFRangeMake(2, 2));
  CFDataReplaceBytes(MD(data), CFRangeMake(-1, 1), abc, 1);
  // The nines are markers: a partial copy by the refused read would overwrite the first of them
  // with c.
  uint8_t untouched[2] = {9, 9};
  CFDataGetBytes(D(data), CFRangeMake(2, 2), untouched);
  EXPECT_EQ(Bytes(D(data)), (std::vector<uint8_t>{'a', 'b', 'c'}));
  EXPECT_EQ(untouched[0], 9);
  EXPECT_EQ(CFDataCreate(nullptr, abc, -1), nullptr);

  // The copy must have its own bytes: appending to it makes 4 there and leaves 3 in the original.
  Owned copy(CFDataCreateMutableCopy(nullptr, 0, D(data)));
  CFDataAppendBytes(MD(copy), abc, 1);
  EXPECT_EQ(CFDataGetLength(D(copy)), 4);
  EXPECT_EQ(CFDataGetLength(D(data)), 3);
}

TEST_F(CFValueTest, ArraysRefuseNullValuesAndAnswerBadIndexesWithNull) {
  Owned a(Str("a"));
  const void* withNull[] = {a.get(), nullptr};
  EXPECT_EQ(CFArrayCreate(nullptr, withNull, 2, nullptr), nullptr);
  // With a count of 1 the null in the second slot is outside the list, so the same C array now
  // makes a valid object.
  Owned array(CFArrayCreate(nullptr, withNull, 1, nullptr));
  // Index 1 equals the count and is the first one past the end.
  EXPECT_EQ(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(array.get()), 1), nullptr);
  EXPECT_EQ(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(array.get()), -1), nullptr);
}

// A dictionary keeps a copy of each key, which holds what the key holds: a
// key that holds itself or nests past the bound finds, replaces and removes
// its entry as a 3-deep one does, whichever function stored it, while
// another alike all the way down is never compared with it.
TEST_F(CFValueTest, DictionariesFindKeysPastTheBoundByThemselves) {
  Owned text(Str("x")), v(Str("v")), w(Str("w"));
  // Holds the reference to each array that nested makes, so the raw pointers in the keys stay
  // valid for the whole test. Growth of the vector moves the owners, not the arrays.
  std::vector<Owned> kept;
  // Builds from the inside out: each level wraps the previous value in a new array, so nested(3)
  // is [[[x]]]. The result is borrowed, since kept holds the reference.
  const auto nested = [&](int levels) {
    const void* inner = text.get();
    for (int level = 0; level < levels; ++level) {
      CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, nullptr);
      CFArrayAppendValue(array, inner);
      kept.emplace_back(array);
      inner = array;
    }
    return inner;
  };
  // Starts from [x] and appends the array to itself, so the cycle sits at index 1. The clean-up at
  // the end of the test relies on that index.
  const auto holdingItself = [&] {
    auto array = const_cast<CFMutableArrayRef>(static_cast<CFArrayRef>(nested(1)));
    CFArrayAppendValue(array, array);
    return array;
  };
  const std::pair<const char*, const void*> keys[] = {
      {"3 deep", nested(3)}, {"513 deep", nested(513)}, {"holding itself", holdingItself()}};
  // A different array with the same shape as the last key. Looking it up must give null even in
  // the dictionary whose key looks just like it.
  const void* other = holdingItself();
  for (const auto& [label, key] : keys) {
    SCOPED_TRACE(label);
    const void* keyList[] = {key};
    const void* values[] = {v.get()};
    Owned created(CFDictionaryCreate(nullptr, keyList, values, 1, nullptr, nullptr));
    const auto dictionary = static_cast<CFDictionaryRef>(created.get());
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(CFDictionaryGetValue(dictionary, key), v.get());
    EXPECT_TRUE(CFDictionaryContainsKey(dictionary, key));
    EXPECT_EQ(CFDictionaryGetValue(dictionary, other), nullptr);
    // The copy puts the key into a dictionary through another function than CFDictionaryCreate,
    // and the steps below must still find it there.
    Owned copy(CFDictionaryCreateMutableCopy(nullptr, 0, dictionary));
    auto editable = const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(copy.get()));
    CFDictionarySetValue(editable, key, w.get());
    // A count of 1 shows that the key was recognised and its value replaced; a key that was not
    // recognised would have made a second entry.
    EXPECT_EQ(CFDictionaryGetCount(editable), 1);
    EXPECT_EQ(CFDictionaryGetValue(editable, key), w.get());
    CFDictionaryRemoveValue(editable, key);
    EXPECT_EQ(CFDictionaryGetCount(editable), 0);
  }
  // Both keys hold themselves and look alike, but they are separate arrays. A dictionary asked to
  // take both is not made at all.
  const void* alike[] = {keys[2].second, other};
  const void* twoValues[] = {v.get(), w.get()};
  EXPECT_EQ(CFDictionaryCreate(nullptr, alike, twoValues, 2, nullptr, nullptr), nullptr);
  // The cycles go, and the arrays with them.
  for (const void* looped : {keys[2].second, other})
    CFArraySetValueAtIndex(const_cast<CFMutableArrayRef>(static_cast<CFArrayRef>(looped)), 1, text.get());
}

// Mutable and immutable objects share a type id, so an immutable one can
// reach an editing function: it is left as it is, where GNUstep would raise.
TEST_F(CFValueTest, EditingFunctionsLeaveImmutableObjectsAsTheyAre) {
  const uint8_t abc[] = {'a', 'b', 'c'};
  Owned a(Str("a")), text(Str(" Rune ")), data(CFDataCreate(nullptr, abc, 3));
  const void* values[] = {a.get()};
  Owned array(CFArrayCreate(nullptr, values, 1, nullptr));
  Owned dictionary(CFDictionaryCreate(nullptr, values, values, 1, nullptr, nullptr));
  for (const Owned* immutable : {&text, &data, &array, &dictionary}) EXPECT_FALSE(LWCFIsMutable(immutable->get()));
  Owned mutableText(CFStringCreateMutable(nullptr, 0));
  EXPECT_TRUE(LWCFIsMutable(mutableText.get()));
  EXPECT_FALSE(LWCFIsMutable(nullptr));

  // The surrounding spaces and the mixed case let appending, inserting, case changes and
  // whitespace trimming show up in the single check below.
  auto str = const_cast<CFMutableStringRef>(static_cast<CFStringRef>(text.get()));
  CFStringAppend(str, static_cast<CFStringRef>(a.get()));
  CFStringInsert(str, 0, static_cast<CFStringRef>(a.get()));
  CFStringNormalize(str, kCFStringNormalizationFormD);
  CFStringLowercase(str, CFLocaleGetSystem());
  CFStringUppercase(str, CFLocaleGetSystem());
  CFStringTrim(str, static_cast<CFStringRef>(a.get()));
  CFStringTrimWhitespace(str);
  EXPECT_EQ(Text(text.get()), " Rune ");
  CFDataAppendBytes(MD(data), abc, 3);
  CFDataReplaceBytes(MD(data), CFRangeMake(0, 1), abc, 2);
  CFDataDeleteBytes(MD(data), CFRangeMake(0, 1));
  EXPECT_EQ(Bytes(D(data)), (std::vector<uint8_t>{'a', 'b', 'c'}));
  auto arr = const_cast<CFMutableArrayRef>(static_cast<CFArrayRef>(array.get()));
  // A working append would make the count 2 and a working set would change slot 0, so both are
  // checked.
  CFArrayAppendValue(arr, a.get());
  CFArraySetValueAtIndex(arr, 0, text.get());
  EXPECT_EQ(CFArrayGetCount(arr), 1);
  EXPECT_EQ(CFArrayGetValueAtIndex(arr, 0), a.get());
  auto dict = const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(dictionary.get()));
  // The count alone is not enough: if this entry were added and the next call removed a, there
  // would still be one. The lookup of a rules that out.
  CFDictionarySetValue(dict, text.get(), a.get());
  CFDictionaryRemoveValue(dict, a.get());
  CFDictionaryRemoveAllValues(dict);
  EXPECT_EQ(CFDictionaryGetCount(dict), 1);
  EXPECT_EQ(CFDictionaryGetValue(dict, a.get()), a.get());
}

// A deep copy shares no collection with the original: a change to the
// original's collections after it leaves the copy as it was. A collection
// held twice is copied once; what is no property list has no copy.
TEST_F(CFValueTest, ADeepCopySharesNoCollectionWithTheOriginal) {
  Owned a(Str("a")), key(Str("k")), other(Str("o"));
  // Held as a raw pointer with its own reference, which the CFRelease at the end of the test gives
  // back.
  CFMutableArrayRef inner = CFArrayCreateMutable(nullptr, 0, nullptr);
  CFArrayAppendValue(inner, a.get());
  const void* keys[] = {key.get(), other.get()};
  // The same array stands under both keys, so the test can tell whether the copy keeps that
  // sharing.
  const void* values[] = {inner, inner};
  Owned dictionary(CFDictionaryCreate(nullptr, keys, values, 2, nullptr, nullptr));
  // As the checks below show, 0 gives an immutable copy, 1 makes the collections mutable, and 2
  // makes the strings inside them mutable too.
  for (CFOptionFlags mutability : {0, 1, 2}) {
    SCOPED_TRACE(mutability);
    // Each pass appends to inner after copying, so the expected length is 1, 2 and then 3.
    const CFIndex held = CFArrayGetCount(inner);
    Owned copy(CFPropertyListCreateDeepCopy(nullptr, dictionary.get(), mutability));
    ASSERT_NE(copy.get(), nullptr);
    const auto copiedDictionary = static_cast<CFDictionaryRef>(copy.get());
    const auto copied = static_cast<CFArrayRef>(CFDictionaryGetValue(copiedDictionary, key.get()));
    EXPECT_NE(copied, inner);
    EXPECT_EQ(CFDictionaryGetValue(copiedDictionary, other.get()), copied);
    EXPECT_EQ(LWCFIsMutable(copied), mutability != 0);
    EXPECT_EQ(LWCFIsMutable(CFArrayGetValueAtIndex(copied, 0)), mutability == 2);
    // Changing the original after the copy was made is what proves the two are separate; the
    // copied array must keep its earlier count.
    CFArrayAppendValue(inner, a.get());
    EXPECT_EQ(CFArrayGetCount(copied), held);
  }
  // A run loop is no property list type, so there is nothing to copy and the answer is null.
  Owned loop(TestCopyCurrentRunLoop());
  EXPECT_EQ(CFPropertyListCreateDeepCopy(nullptr, loop.get(), 0), nullptr);
  CFRelease(inner);
}

TEST_F(CFValueTest, ErrorsAttributedStringsAndURLsAnswerTheirParts) {
  Owned domain(Str("NSPOSIXErrorDomain"));
  Owned error(CFErrorCreate(nullptr, static_cast<CFStringRef>(domain.get()), 2, nullptr));
  auto err = const_cast<CFErrorRef>(static_cast<const __CFError*>(error.get()));
  EXPECT_EQ(CFErrorGetCode(err), 2);
  EXPECT_EQ(Text(CFErrorGetDomain(err)), "NSPOSIXErrorDomain");
  Owned description(CFErrorCopyDescription(err));
  // The wording of the description is left open; Text turns a null into "<null>", so this just
  // requires that there is one.
  EXPECT_NE(Text(description.get()), "<null>");

  Owned text(Str("lore"));
  Owned attributed(CFAttributedStringCreate(nullptr, static_cast<CFStringRef>(text.get()), nullptr));
  EXPECT_EQ(CFAttributedStringGetLength(static_cast<CFAttributedStringRef>(attributed.get())), 4);
  EXPECT_EQ(Text(CFAttributedStringGetString(static_cast<CFAttributedStringRef>(attributed.get()))), "lore");

  Owned path(Str("/tmp/lore"));
  Owned url(CFURLCreateWithFileSystemPath(nullptr, static_cast<CFStringRef>(path.get()), kCFURLPOSIXPathStyle, false));
  // The inner Owned lives until the full expression ends, and Text returns a std::string, so the
  // path is released after it has been read.
  EXPECT_EQ(Text(Owned(CFURLCopyFileSystemPath(static_cast<CFURLRef>(url.get()), kCFURLPOSIXPathStyle)).get()), "/tmp/lore");
  // The HFS path style is refused with null, even for a path that works in the POSIX style.
  EXPECT_EQ(CFURLCreateWithFileSystemPath(nullptr, static_cast<CFStringRef>(path.get()), kCFURLHFSPathStyle, false), nullptr);
  // The last argument marks the path as a directory. The same flag on the appended component gives
  // the final URL its closing slash.
  Owned folder(CFURLCreateWithFileSystemPath(nullptr, static_cast<CFStringRef>(Owned(Str("/tmp")).get()), kCFURLPOSIXPathStyle, true));
  Owned child(CFURLCreateCopyAppendingPathComponent(nullptr, static_cast<CFURLRef>(folder.get()),
                                                    static_cast<CFStringRef>(Owned(Str("Frameworks")).get()), true));
  Owned absolute(CFURLCopyAbsoluteURL(static_cast<CFURLRef>(child.get())));
  EXPECT_EQ(Text(CFURLGetString(static_cast<CFURLRef>(absolute.get()))), "file:///tmp/Frameworks/");
}

} // namespace

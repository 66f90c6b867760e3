// The walk before GNUstep describes or compares an object: a cycle is refused
// wherever it is reached, through a collection or an attributed string's
// attributes, and so is nesting deeper than a property list may, while a
// collection met on two ways passes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/ConversionGuard.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/NativeString.h"
#include "bridge/Structures.h"
#include "bridge/testing/PooledTest.h"
#include "framework/Exceptions.h"

namespace Cocoa {
namespace {

class ConversionGuardTest : public PooledTest {
protected:
  void TearDown() override {
    // The cycles go, and the collections with them.
    for (id collection : mMade) Send<void>(collection, "removeAllObjects");
    PooledTest::TearDown();
  }
  id Array() { return Made(Send<id>(CachedClass<"NSMutableArray">(), "arrayWithObject:", Text("x"))); }
  id Set() { return Made(Send<id>(CachedClass<"NSMutableSet">(), "set")); }
  id Dictionary() { return Made(Send<id>(CachedClass<"NSMutableDictionary">(), "dictionary")); }
  static id Text(const char* text) { return Send<id>(CachedClass<"NSString">(), "stringWithUTF8String:", text); }
  // An array holding itself.
  id Endless() {
    id array = Array();
    Send<void>(array, "addObject:", array);
    return array;
  }

  id Made(id collection) {
    mMade.push_back(collection);
    return collection;
  }

private:
  std::vector<id> mMade;
};

TEST_F(ConversionGuardTest, ACycleIsRefusedWhereverItIsReached) {
  id inSet = Array();
  id set = Set();
  Send<void>(set, "addObject:", inSet);
  Send<void>(inSet, "addObject:", set);
  id inDictionary = Array();
  id dictionary = Dictionary();
  Send<void>(dictionary, "setObject:forKey:", inDictionary, Text("k"));
  Send<void>(inDictionary, "addObject:", dictionary);
  id holder = Array();
  Send<void>(holder, "addObject:", Endless());
  for (id endless : {Endless(), set, dictionary, holder}) {
    EXPECT_THROW(RefuseEndless(endless), fw::InvalidArgumentException);
    EXPECT_THROW(NSObject(endless, false).Description(), fw::InvalidArgumentException);
  }
}

// GNUstep describes, compares and writes as deep as a property list nests;
// deeper (100,000 levels) its recursion would overflow the stack, while the
// walk that refuses it does not.
TEST_F(ConversionGuardTest, SharedCollectionsAreNoCycleAndNestingEndsAtTheLimit) {
  id shared = Array();
  id twice = Array();
  Send<void>(twice, "addObject:", shared);
  Send<void>(twice, "addObject:", shared);
  EXPECT_NE(NSObject(twice, false).Description().find("x"), std::string::npos);
  const auto nested = [&](int levels) {
    id deep = Array();
    for (int level = 1; level < levels; ++level) {
      id outer = Array();
      Send<void>(outer, "addObject:", deep);
      deep = outer;
    }
    return deep;
  };
  id atTheLimit = nested(512), pastIt = nested(513), deep = nested(100000);
  EXPECT_NO_THROW(RefuseEndless(atTheLimit));
  EXPECT_NE(NSObject(atTheLimit, false).Description().find("x"), std::string::npos);
  EXPECT_TRUE(Send<bool>(atTheLimit, "isEqual:", nested(512)));
  for (id tooDeep : {pastIt, deep}) {
    EXPECT_THROW(RefuseEndless(tooDeep), fw::InvalidArgumentException);
    EXPECT_THROW(NSObject(tooDeep, false).Description(), fw::InvalidArgumentException);
  }
  EXPECT_THROW(Send<bool>(deep, "isEqual:", nested(100000)), fw::InvalidArgumentException);
  EXPECT_TRUE(Send<bool>(deep, "isEqual:", deep));
  EXPECT_EQ(NSObject(Text("x"), false).Description(), "x");
  EXPECT_EQ(NSObject().Description(), "");
}

// An attributed string holds its attributes: an array reaches itself
// through one as through a collection.
TEST_F(ConversionGuardTest, ACycleThroughAnAttributedStringIsACycle) {
  const auto attributed = [&](id value) {
    id text = Send<id>(Send<id>(CachedClass<"NSMutableAttributedString">(), "alloc"), "initWithString:", Text("ab"));
    Send<void>(text, "addAttribute:value:range:", Text("k"), value, NSMakeRange(0, 1));
    return Send<id>(text, "autorelease");
  };
  id endless = Array();
  Send<void>(endless, "addObject:", attributed(endless));
  id other = Array();
  Send<void>(other, "addObject:", attributed(other));
  id ending = Array();
  Send<void>(ending, "addObject:", attributed(Array()));
  EXPECT_THROW(RefuseEndless(endless), fw::InvalidArgumentException);
  EXPECT_THROW(NSObject(endless, false).Description(), fw::InvalidArgumentException);
  EXPECT_THROW(Send<bool>(endless, "isEqual:", other), fw::InvalidArgumentException);
  EXPECT_TRUE(Send<bool>(endless, "isEqual:", endless));
  EXPECT_FALSE(Send<bool>(endless, "isEqual:", ending));
  EXPECT_NE(NSObject(ending, false).Description().find("x"), std::string::npos);
}

// Comparing ends as soon as one side reaches no cycle; the same object is
// equal to itself without a look inside.
TEST_F(ConversionGuardTest, AComparisonIsRefusedOnlyWhenTwoSidesReachACycle) {
  id endless = Endless();
  id other = Endless();
  id holder = Array();
  Send<void>(holder, "addObject:", other);
  EXPECT_THROW(RefuseEndlessComparison({endless, other}), fw::InvalidArgumentException);
  EXPECT_THROW(RefuseEndlessComparison({holder, endless}), fw::InvalidArgumentException);
  EXPECT_THROW(RefuseEndlessComparison({Text("x"), endless, Array(), other}), fw::InvalidArgumentException);
  EXPECT_NO_THROW(RefuseEndlessComparison({endless, endless}));
  EXPECT_NO_THROW(RefuseEndlessComparison({endless, Text("x"), Array(), nullptr}));
}

// isEqual: is looked at as far as GNUstep compares: two arrays that each
// hold themselves are answered where their first members already differ, or
// their counts, and refused where the comparison would reach the two of
// them again.
TEST_F(ConversionGuardTest, AnEqualityIsLookedAtAsFarAsItCompares) {
  const auto endlessAfter = [&](const char* first, bool longer) {
    id array = Made(Send<id>(CachedClass<"NSMutableArray">(), "arrayWithObject:", Text(first)));
    Send<void>(array, "addObject:", array);
    if (longer) Send<void>(array, "addObject:", Text("z"));
    return array;
  };
  EXPECT_FALSE(Send<bool>(endlessAfter("a", false), "isEqual:", endlessAfter("b", false)));
  EXPECT_FALSE(Send<bool>(endlessAfter("a", false), "isEqual:", endlessAfter("a", true)));
  EXPECT_THROW(Send<bool>(endlessAfter("a", false), "isEqual:", endlessAfter("a", false)), fw::InvalidArgumentException);
  // Through a dictionary's values and an ordered set's members as through
  // an array's.
  const auto keyedEndless = [&](id key) {
    id dictionary = Dictionary();
    Send<void>(dictionary, "setObject:forKey:", endlessAfter("a", false), key);
    return dictionary;
  };
  EXPECT_THROW(Send<bool>(keyedEndless(Text("k")), "isEqual:", keyedEndless(Text("k"))), fw::InvalidArgumentException);
  EXPECT_FALSE(Send<bool>(keyedEndless(Text("k")), "isEqual:", keyedEndless(Text("other"))));
  const auto ordered = [&](id member) {
    return Send<id>(CachedClass<"NSOrderedSet">(), "orderedSetWithObject:", member);
  };
  EXPECT_THROW(Send<bool>(ordered(endlessAfter("a", false)), "isEqual:", ordered(endlessAfter("a", false))),
               fw::InvalidArgumentException);
  EXPECT_TRUE(Send<bool>(ordered(Array()), "isEqual:", ordered(Array())));
}

// An array of one text that counts what is asked of it, the calls by which
// a walk or an enumeration reads an array (GNUstep's NSArray enumerates
// through them).
uint64_t gCountedArrayReads = 0;

uint64_t CountedArrayCount(id, SEL) {
  ++gCountedArrayReads;
  return 1;
}

id CountedArrayObjectAtIndex(id, SEL, uint64_t) {
  static const id text = CallMethod<id>(AsId(CachedClass<"NSString">()), sel_registerName("new"));
  ++gCountedArrayReads;
  return text;
}

id CountedArray() {
  Class counted = objc_getClass("LorewrightCountedArray");
  if (counted == nullptr) {
    counted = objc_allocateClassPair(CachedClass<"NSArray">(), "LorewrightCountedArray", 0);
    class_addMethod(counted, sel_registerName("count"),
                    reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(&CountedArrayCount)), "Q@:");
    class_addMethod(counted, sel_registerName("objectAtIndex:"),
                    reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(&CountedArrayObjectAtIndex)), "@@:Q");
    objc_registerClassPair(counted);
  }
  return CallMethod<id>(NSObject::Initialize(NSObject::Allocate(counted)), sel_registerName("autorelease"));
}

// Made by the kit's own calls, so that no look of the send layer runs
// before the one a row tries.
id KitCall(id receiver, const char* selector, id argument) {
  return CallMethod<id>(receiver, sel_registerName(selector), argument);
}

id KitArrayOf(id object) { return KitCall(AsId(CachedClass<"NSArray">()), "arrayWithObject:", object); }

id Predicate(const char* format, id argument) {
  const id arguments = argument != nullptr ? KitArrayOf(argument)
                                           : CallMethod<id>(AsId(CachedClass<"NSArray">()), sel_registerName("array"));
  return Send<id>(CachedClass<"NSPredicate">(), "predicateWithFormat:argumentArray:", format, arguments);
}

// A predicate's look as the first look of a process, then again: a call
// that answers `expected` both times and reads no counted array.
struct FirstLook {
  const char* row;
  bool expected;
  std::function<bool()> look;
};

int AnswersAsTheSecond(const FirstLook& first) {
  for (const char* call : {"first", "second"}) {
    try {
      if (first.look() != first.expected) {
        std::fprintf(stderr, "%s: the %s call answered otherwise\n", first.row, call);
        return 1;
      }
    } catch (const fw::InvalidArgumentException&) {
      std::fprintf(stderr, "%s: the %s call was refused\n", first.row, call);
      return 1;
    }
    if (gCountedArrayReads != 0) {
      std::fprintf(stderr, "%s: the %s call read what it does not evaluate\n", first.row, call);
      return 1;
    }
  }
  return 0;
}

// The kinds a predicate's look tells apart are known to its first call: it
// reads a key path beside a counted array, a count of each member of a
// filtered array, and a constant 511 levels deep as the second call does.
// Each row runs in a process of its own, the test binary run anew.
TEST_F(ConversionGuardTest, APredicatesFirstLookAnswersAndReadsAsTheSecond) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<FirstLook> looks = {
      {"evaluateWithObject:(list.@count > 0, beside a counted array)", true,
       [] {
         id keys = KitCall(KitArrayOf(Text("list")), "arrayByAddingObject:", Text("other"));
         id values = KitCall(KitArrayOf(KitArrayOf(Text("x"))), "arrayByAddingObject:", CountedArray());
         id object = CallMethod<id>(AsId(CachedClass<"NSDictionary">()),
                                    sel_registerName("dictionaryWithObjects:forKeys:"), values, keys);
         return Send<bool>(Predicate("list.@count > 0", nullptr), "evaluateWithObject:", object);
       }},
      {"filteredArrayUsingPredicate:(@count == 1, of an array holding a counted array)", true,
       [] {
         id filtered = Send<id>(KitArrayOf(KitArrayOf(CountedArray())), "filteredArrayUsingPredicate:",
                                Predicate("@count == 1", nullptr));
         return CallMethod<uint64_t>(filtered, sel_registerName("count")) == 1;
       }},
      {"evaluateWithObject:(SELF == a constant 511 deep)", false,
       [] {
         id deep = Text("x");
         for (int level = 0; level < 511; ++level) deep = KitArrayOf(deep);
         return Send<bool>(Predicate("SELF == %@", deep), "evaluateWithObject:", Text("x"));
       }},
  };
  for (const FirstLook& first : looks)
    EXPECT_EXIT(std::exit(AnswersAsTheSecond(first)), ::testing::ExitedWithCode(0), "") << first.row;
}

// A property-list writer is handed only a property list it writes and reads
// back: none that reaches itself, holds what no property list holds, or, in
// a text form, a date its calendar cannot name.
TEST_F(ConversionGuardTest, APropertyListWriterIsHandedOnlyWhatItReadsBack) {
  constexpr uint64_t kXML = 100, kBinary = 200;
  const auto written = [](id list, uint64_t format) {
    return Send<id>(CachedClass<"NSPropertyListSerialization">(), "dataWithPropertyList:format:options:error:", list,
                    format, uint64_t(0), static_cast<id*>(nullptr));
  };
  const auto holding = [&](id value) {
    return Made(Send<id>(CachedClass<"NSMutableArray">(), "arrayWithObject:", value));
  };
  id beforeYear1 = holding(Send<id>(CachedClass<"NSDate">(), "dateWithTimeIntervalSinceReferenceDate:", -1e12));
  id url = holding(Send<id>(CachedClass<"NSURL">(), "URLWithString:", Text("http://example.org/")));
  for (id refused : {Endless(), url, beforeYear1})
    EXPECT_THROW(written(refused, kXML), fw::InvalidArgumentException);
  EXPECT_NE(written(beforeYear1, kBinary), nullptr);
  EXPECT_NE(written(Array(), kXML), nullptr);
}

// A format's conversions are read as GNUstep's formatter reads them: its
// flags (the 'I' among them), widths and precisions ('*' and "*n$" taking
// an argument), lengths ('Z' among them), numbered arguments, and the
// registers it reads each from. Each format is answered for two ordinary
// arrays; for an ordinary array and one that holds itself it is refused
// where the formatter describes the second, answered where it does not,
// and refused where its reading is in doubt (a conversion it does not know,
// numbered and unnumbered conversions mixed, an argument read from other
// registers than it was passed in, a long double). Each case with the array
// that holds itself runs in a process of its own, the test binary run anew.
TEST_F(ConversionGuardTest, AFormatIsReadAsTheKitsFormatterReadsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Format {
    const char* format;
    bool refused; // with the array that holds itself second
    std::function<id(const char*, id, id)> send;
  };
  const auto objects = [](const char* format, id one, id other) {
    return SendVariadic<id>(CachedClass<"NSString">(), "stringWithFormat:", format, one, other);
  };
  const auto afterAWidth = [](const char* format, id one, id other) {
    return SendVariadic<id>(CachedClass<"NSString">(), "stringWithFormat:", format, int64_t(12), one, other);
  };
  const auto afterADouble = [](const char* format, id one, id other) {
    return SendVariadic<id>(CachedClass<"NSString">(), "stringWithFormat:", format, 1.5, one, other);
  };
  const std::vector<Format> formats = {
      {"%@ %@", true, objects},
      {"%I@ %@", true, objects},
      {"%Z@ %@", true, objects},
      {"%hh@ %@", true, objects},
      {"%-+ #0'I12.3@ %@", true, objects},
      {"%.*@ %@", true, afterAWidth},
      {"%3$@ %2$@", true, afterAWidth},
      {"%2$@ %1$p", true, objects},
      {"%1$@ %2$p", false, objects},
      {"%@ %p", false, objects},
      {"%-5% %m %@ %p", false, objects},
      {"%f %@ %p", false, afterADouble},
      {"%c %@ %p", false, afterAWidth},
      {"%d %@ %p", true, afterADouble},
      {"%Lf %@ %p", true, afterADouble},
      {"%y %@ %p", true, objects},
      {"%2$@ %@", true, objects},
      {"%@ %p %", true, objects},
  };
  for (const Format& row : formats) {
    SCOPED_TRACE(row.format);
    EXPECT_NE(TextOf(row.send(row.format, Array(), Array())), "");
    EXPECT_EXIT(
        {
          try {
            const bool answered = TextOf(row.send(row.format, Array(), Endless())) != "";
            std::exit(answered && !row.refused ? 0 : 1);
          } catch (const fw::InvalidArgumentException&) {
            std::exit(row.refused ? 0 : 1);
          }
        },
        ::testing::ExitedWithCode(0), "");
  }
}

} // namespace
} // namespace Cocoa

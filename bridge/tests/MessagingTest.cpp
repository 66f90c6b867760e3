/*
 * Sends messages to live Objective-C objects through Send, SendVariadic and SendIfResponds and
 * checks what crosses between C++ and native types. Arguments are converted to the types the
 * method declares, and the native result to the type the caller names. A value that cannot cross
 * raises an fw exception, while an exception raised by the method itself arrives as
 * NativeException. Foundation classes serve for the plain conversions; where a test must see
 * received arguments, a refused initialiser or method lookup, it registers a small class of its
 * own with MakeDelegateClass.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/DelegateClass.h"
#include "bridge/Messaging.h"
#include "bridge/NSObject.h"
#include "bridge/NativeException.h"
#include "bridge/NativeString.h"
#include "bridge/Structures.h"
#include "bridge/testing/PooledTest.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

namespace Cocoa {
namespace {

class MessagingTest : public PooledTest {
protected:
  static Class NumberClass() { return CachedClass<"NSNumber">(); }
  static Class ValueClass() { return CachedClass<"NSValue">(); }
};

// Leaves a known value in xmm0, as an earlier floating-point call would.
[[gnu::noinline]] double DirtyFloatRegisters(double seed) {
  // volatile forces the product to be computed and stored at run time, and noinline keeps the call
  // real, so the compiler cannot drop it where the result is ignored.
  volatile double value = seed * 3.0;
  return value;
}

TEST_F(MessagingTest, NilReceiverAnswersZeroOfEveryResultType) {
  // 12 * 3 is exactly 36, so equality holds. A nil send that merely read the result register would
  // then answer 36 instead of 0.0.
  EXPECT_EQ(36.0, DirtyFloatRegisters(12.0));
  EXPECT_EQ(0.0, Send<double>(id(nullptr), "doubleValue"));
  EXPECT_EQ(0.0f, Send<float>(id(nullptr), "floatValue"));
  EXPECT_EQ(0, Send<int64_t>(id(nullptr), "integerValue"));
  EXPECT_FALSE(Send<bool>(id(nullptr), "boolValue"));
  EXPECT_EQ(nullptr, Send<id>(id(nullptr), "description"));
  EXPECT_EQ("", Send<std::string>(id(nullptr), "description"));
  DirtyFloatRegisters(7.5);
  EXPECT_EQ(NSRange{}, Send<NSRange>(id(nullptr), "rangeValue"));
  NSRect rect{{1, 2}, {3, 4}};
  rect = Send<NSRect>(id(nullptr), "rectValue");
  EXPECT_EQ(NSRect{}, rect);
}

TEST_F(MessagingTest, FloatParameterReceivesTheDoubleAsFloat) {
  // +[NSNumber numberWithFloat:] takes a float: the double arrives narrowed.
  id number = Send<id>(NumberClass(), "numberWithFloat:", 0.1);
  // 0.1f widened to double is about 0.10000000149, not 0.1, so exact equality tells whether the
  // argument went through float.
  EXPECT_EQ(double(0.1f), Send<double>(number, "doubleValue"));
  EXPECT_EQ(0.1f, Send<float>(number, "floatValue"));
  EXPECT_EQ(double(0.1f), Send<double>(number, "floatValue"));
}

TEST_F(MessagingTest, NumbersConvertToTheRealWidths) {
  struct Case {
    const char* factory;
    int64_t given;
    int64_t stored;
  };
  const Case cases[] = {
      {"numberWithInt:", INT32_MIN, INT32_MIN},
      {"numberWithShort:", -32768, INT16_MIN},
      {"numberWithUnsignedInt:", UINT32_MAX, UINT32_MAX},
      {"numberWithLongLong:", 5'000'000'000, 5'000'000'000},
      {"numberWithBool:", 2, 1},
  };
  for (const Case& c : cases) {
    id number = Send<id>(NumberClass(), c.factory, c.given);
    EXPECT_EQ(c.stored, Send<int64_t>(number, "longLongValue")) << c.factory << " " << c.given;
  }
  // Fractions are cut toward zero: 3.9 arrives as 3, and below -2.75 comes back as -2, where
  // rounding down would give -3.
  EXPECT_EQ(3, Send<int64_t>(Send<id>(NumberClass(), "numberWithInt:", 3.9), "longLongValue"));
  // Results narrower than the native answer saturate.
  id big = Send<id>(NumberClass(), "numberWithLongLong:", 5'000'000'000);
  EXPECT_EQ(INT32_MAX, Send<int32_t>(big, "longLongValue"));
  EXPECT_EQ(5e9, Send<double>(big, "longLongValue"));
  id fraction = Send<id>(NumberClass(), "numberWithDouble:", -2.75);
  EXPECT_EQ(-2, Send<int>(fraction, "doubleValue"));
  EXPECT_TRUE(Send<bool>(Send<id>(NumberClass(), "numberWithBool:", true), "boolValue"));
}

TEST_F(MessagingTest, NumbersTheNativeParameterCannotHoldRaiseNamingTheMethod) {
  struct Case {
    const char* factory;
    // The variant keeps each number's own C++ type, as the range check depends on it: UINT64_MAX
    // held as int64_t would be -1 and would fit a long long.
    std::variant<int64_t, uint64_t, double> given;
  };
  // Mere truncation would hide these errors: 2^32 + 3 cut to 32 bits would pass as 3, and 256 cut
  // to 8 bits as 0.
  const Case cases[] = {
      {"numberWithInt:", int64_t(INT32_MAX) + 1},
      {"numberWithInt:", int64_t(-5'000'000'000)},
      {"numberWithShort:", int64_t(70000)},
      {"numberWithUnsignedInt:", int64_t(-1)},
      {"numberWithUnsignedInt:", (int64_t(1) << 32) + 3},
      {"numberWithUnsignedLongLong:", int64_t(-1)},
      {"numberWithLongLong:", UINT64_MAX},
      {"numberWithUnsignedChar:", int64_t(256)},
      {"numberWithInt:", 3e9},
      {"numberWithInt:", std::nan("")},
      {"numberWithUnsignedInt:", -1.0},
      {"numberWithFloat:", 1e300},
  };
  for (const Case& c : cases) {
    std::visit(
        [&](auto given) {
          SCOPED_TRACE(std::string(c.factory) + " " + std::to_string(given));
          try {
            Send<id>(NumberClass(), c.factory, given);
            ADD_FAILURE() << "the number was sent";
          } catch (const fw::OutOfBoundsException& e) {
            // For the first row the message must contain +[NSNumber numberWithInt:], which is why
            // the exception is caught here and not just expected by type.
            EXPECT_NE(std::string::npos, e.Message().find(std::string("+[NSNumber ") + c.factory + "]")) << e.Message();
          }
        },
        c.given);
  }
  // Values that fit pass whole.
  EXPECT_EQ(UINT64_MAX, Send<uint64_t>(Send<id>(NumberClass(), "numberWithUnsignedLongLong:", UINT64_MAX),
                                       "unsignedLongLongValue"));
  EXPECT_EQ(INFINITY, Send<float>(Send<id>(NumberClass(), "numberWithFloat:", double(INFINITY)), "floatValue"));
}

// A refused initialiser fails as a failing one does: the object it was to
// initialise is released, so nothing is left behind for the caller to leak.
// So is one refused before the send layer reads the method (a Nil wrapper).
TEST_F(MessagingTest, ARefusedInitialiserReleasesItsReceiver) {
  // Static, because a class name can be registered with the runtime once per process. Both methods
  // return self untouched, so changes of the retain count come from the send layer.
  static Class cls = MakeDelegateClass("LorewrightSmallInit", "NSObject",
                                       {{"initWithSmall:", IMP(+[](id self, SEL, int) { return self; }), "@@:i"},
                                        {"initWithObject:", IMP(+[](id self, SEL, id) { return self; }), "@@:@"}});
  id object = NSObject::Allocate(cls);
  // Raises the count to 2, so that the release on refusal leaves 1 and the object is still alive
  // to be asked; with a single reference it would be freed.
  Send<id>(object, "retain");
  EXPECT_THROW(Send<id>(object, "initWithSmall:", int64_t(1) << 40), fw::OutOfBoundsException);
  EXPECT_EQ(1u, Send<uint64_t>(object, "retainCount"));
  Send<id>(object, "retain");
  EXPECT_THROW(Send<id>(object, "initWithObject:", fw::Ref<NSObject>()), fw::NilObjectException);
  EXPECT_EQ(1u, Send<uint64_t>(object, "retainCount"));
  EXPECT_EQ(object, Send<id>(object, "initWithSmall:", int64_t(7)));
  EXPECT_EQ(1u, Send<uint64_t>(object, "retainCount"));
  Send<void>(object, "release");
}

TEST_F(MessagingTest, StructuresPassAndReturnByValue) {
  // Location 3 and length 0 differ, so swapped fields would show. An NSRange is 16 bytes and
  // travels in registers on x86-64, an NSRect is 32 and travels in memory, so the two take
  // different paths.
  id range = Send<id>(ValueClass(), "valueWithRange:", NSMakeRange(3, 0));
  EXPECT_EQ(NSMakeRange(3, 0), Send<NSRange>(range, "rangeValue"));
  NSRect rect{{1.5, -2}, {300, 40.25}};
  id boxed = Send<id>(ValueClass(), "valueWithRect:", rect);
  EXPECT_EQ(rect, Send<NSRect>(boxed, "rectValue"));
}

TEST_F(MessagingTest, TextBecomesATemporaryNSStringAndComesBack) {
  // Holds UTF-8 sequences of one, two, three and four bytes. Its length in UTF-16 is 22 units
  // before the dragon and two for it, the 24 expected below.
  const std::string text = "Zaubertrank – ünïcödé 🐉";
  id string = Send<id>(CachedClass<"NSString">(), "stringWithString:", text);
  EXPECT_EQ(text, Send<std::string>(string, "description"));
  EXPECT_TRUE(Send<bool>(string, "hasPrefix:", "Zauber"));
  // The view covers just the four bytes of the dragon while more text follows in memory, so the
  // send must use the view's length and not look for a terminator.
  EXPECT_TRUE(Send<bool>(string, "hasSuffix:", std::string_view("🐉 and more").substr(0, 4)));
  // 🐉 counts two UTF-16 units.
  EXPECT_EQ(24u, Send<uint64_t>(string, "length"));
}

// A legal Linux file name need not be UTF-8: its text arrives, the bad bytes
// as replacement characters, and nothing around it is lost.
TEST_F(MessagingTest, TextThatIsNotUTF8ArrivesWithReplacementCharacters) {
  for (const std::string bytes : {"bad\xFF\xFE.xml", "cut \xE2\x82", "\xED\xA0\x80", "\xC0\xAF"}) {
    SCOPED_TRACE(bytes);
    const std::string expected = fw::ToValidUTF8(bytes);
    EXPECT_EQ(StringFromNative(NativeString(bytes)), expected);
    id string = Send<id>(CachedClass<"NSString">(), "stringWithString:", "a\n" + bytes + "\nc");
    EXPECT_EQ(Send<std::string>(string, "description"), "a\n" + expected + "\nc");
  }
}

TEST_F(MessagingTest, UnrecognisedSelectorRaisesWithTheNativeReason) {
  id number = Send<id>(NumberClass(), "numberWithInt:", 1);
  try {
    Send<void>(number, "lorewrightNoSuchMethod:", 3);
    FAIL() << "no exception";
  } catch (const NativeException& e) {
    EXPECT_EQ("NSInvalidArgumentException", e.Name());
    EXPECT_NE(std::string::npos, e.Message().find("lorewrightNoSuchMethod:")) << e.Message();
    EXPECT_NE(nullptr, e.NativeObject());
  }
  // The process lives on and messaging still works.
  EXPECT_EQ(1, Send<int>(number, "intValue"));
}

TEST_F(MessagingTest, AThrownObjectThatIsNoNSExceptionGoesByItsClass) {
  id string = Send<id>(CachedClass<"NSString">(), "stringWithString:", "thrown text");
  NativeException e(string);
  EXPECT_EQ(class_getName(ObjectClass(string)), e.Name());
  EXPECT_EQ("thrown text", e.Message());
  EXPECT_EQ(string, e.NativeObject());
}

TEST_F(MessagingTest, NativeRangeErrorRaises) {
  id array = Send<id>(CachedClass<"NSArray">(), "array");
  // 5 is a valid argument for the parameter, so it is sent, and the empty array itself raises;
  // hence NativeException and not fw::OutOfBoundsException.
  EXPECT_THROW(Send<id>(array, "objectAtIndex:", 5), NativeException);
}

TEST_F(MessagingTest, ArgumentsThatCannotBecomeTheNativeTypeAreRefused) {
  id number = Send<id>(NumberClass(), "numberWithInt:", 1);
  // In turn: an integer for an object, text for an integer, a structure for an integer, a missing
  // argument, an integer result asked for as a structure, and a void result asked for as an int.
  // No value is boxed or parsed to make these calls fit.
  EXPECT_THROW(Send<bool>(number, "isEqualToNumber:", 5), fw::TypeMismatchException);
  EXPECT_THROW(Send<id>(NumberClass(), "numberWithInt:", "5"), fw::TypeMismatchException);
  EXPECT_THROW(Send<id>(NumberClass(), "numberWithInt:", NSMakeRange(1, 2)), fw::TypeMismatchException);
  EXPECT_THROW(Send<id>(NumberClass(), "numberWithInt:"), fw::TypeMismatchException);
  EXPECT_THROW(Send<NSRange>(number, "intValue"), fw::TypeMismatchException);
  EXPECT_THROW(Send<int>(number, "release"), fw::TypeMismatchException);
}

TEST_F(MessagingTest, EmptyWrapperArgumentRaisesBeforeSending) {
  fw::Ref<NSObject> none;
  id array = Send<id>(CachedClass<"NSMutableArray">(), "array");
  EXPECT_THROW(Send<void>(array, "addObject:", none), fw::NilObjectException);
  // A count of 0 shows that nothing was added before the exception. A literal nullptr is
  // different: the bundle sends below pass it for optional arguments.
  EXPECT_EQ(0u, Send<uint64_t>(array, "count"));
}

TEST_F(MessagingTest, VariadicArgumentsFollowTheFormat) {
  // The format decides the native type, not the C++ argument: the int 7 is widened for %ld, the
  // int64_t -3 narrowed for %d and the float promoted for %.2f. The percent sign in the name stays
  // as it is, being argument text and not format.
  id text = SendVariadic<id>(CachedClass<"NSString">(), "stringWithFormat:", "%@ has %ld charges, %d uses, weighs %.2f",
                             "Wand of 100% Fire", 7, int64_t(-3), 1.5f);
  EXPECT_EQ("Wand of 100% Fire has 7 charges, -3 uses, weighs 1.50", StringFromNative(text));
  EXPECT_THROW(Send<id>(CachedClass<"NSString">(), "stringWithFormat:", "%@", "x"), fw::TypeMismatchException);
  EXPECT_THROW(SendVariadic<id>(CachedClass<"NSString">(), "stringWithFormat:", "%@", NSMakeRange(1, 2)),
               fw::TypeMismatchException);
}

// localizedStringForKey:value:table: where no table has the key answers
// the very object it was handed: the value, or without one the key.
struct AnsweredText {
  const char* name;
  id (*send)(id bundle);
  const char* text;
};

// nullptr for value or table passes as nil. The last row hands in a string that exists before the
// send, to compare with those the send makes from C++ text.
const AnsweredText kAnsweredTexts[] = {
    {"the key as a C++ text",
     [](id bundle) { return Send<id>(bundle, "localizedStringForKey:value:table:", "no such key", nullptr, nullptr); },
     "no such key"},
    {"the value as a C++ text",
     [](id bundle) { return Send<id>(bundle, "localizedStringForKey:value:table:", "no such key", "value", nullptr); },
     "value"},
    {"the key as a native text",
     [](id bundle) {
       return Send<id>(bundle, "localizedStringForKey:value:table:",
                       Send<id>(CachedClass<"NSString">(), "stringWithUTF8String:", "no such key"), nullptr, nullptr);
     },
     "no such key"},
};

id MainBundle() { return Send<id>(CachedClass<"NSBundle">(), "mainBundle"); }

// A string the send made of a C++ text lives as long as any other answer of
// the call: the caller's pool holds it, and its draining lets it go.
TEST_F(MessagingTest, AnAnswerThatIsATextTheSendMadeLivesUntilThePoolDrains) {
  for (const AnsweredText& row : kAnsweredTexts) {
    SCOPED_TRACE(row.name);
    // Runs in a child process, so that a use of freed text fails one row and not the whole run;
    // the exit code carries the verdict back. Count 1 with one pending autorelease means the pool
    // holds the sole reference, so draining it would free the string.
    EXPECT_EXIT(
        {
          AutoreleasePool pool;
          const id answer = row.send(MainBundle());
          const bool heldByThePoolAlone =
              Send<uint64_t>(answer, "retainCount") == 1 &&
              Send<uint64_t>(CachedClass<"NSAutoreleasePool">(), "autoreleaseCountForObject:", answer) == 1;
          std::exit(StringFromNative(answer) == row.text && heldByThePoolAlone ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// With no pool, such an answer is kept as the kit's own answers are then:
// GNUstep says it leaks, and it lives on.
TEST(MessagingWithoutAPoolTest, AnAnswerThatIsATextTheSendMadeOutlivesTheCall) {
  for (const AnsweredText& row : kAnsweredTexts) {
    SCOPED_TRACE(row.name);
    EXPECT_EXIT(std::exit(StringFromNative(row.send(MainBundle())) == row.text ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
  }
}

// A method made of a function of the method's own types.
template <class F> IMP MethodOf(F* function) { return reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(function)); }

// Passes the reference that Allocate gives to the current autorelease pool, so callers need a pool
// and must not release the result.
id NewInstance(Class cls) {
  return Send<id>(NSObject::Initialize(NSObject::Allocate(cls)), "autorelease");
}

// A send finds the method the receiver has at that send: one replaced after
// the first send answers as replaced, and a subclass's own method added later
// (of another type) as that method.
TEST_F(MessagingTest, AMethodReplacedOrAddedAfterItsFirstSendAnswersAsItIsThen) {
  // MethodOf erases the function's type, so the encoding beside it has to match: i@: for a lambda
  // returning int.
  static const Class base =
      MakeDelegateClass("LorewrightLaterMethodsBase", "NSObject", {{"amount", MethodOf(+[](id, SEL) { return 7; }), "i@:"}});
  static const Class derived = MakeDelegateClass("LorewrightLaterMethodsDerived", "LorewrightLaterMethodsBase", {});
  const id object = NewInstance(derived);
  EXPECT_EQ(7, Send<int>(object, "amount"));
  class_replaceMethod(base, sel_registerName("amount"), MethodOf(+[](id, SEL) { return 8; }), "i@:");
  EXPECT_EQ(8, Send<int>(object, "amount"));
  // The new method answers a double. A send still using the inherited signature would read an
  // integer register and miss 2.5.
  ASSERT_TRUE(class_addMethod(derived, sel_registerName("amount"), MethodOf(+[](id, SEL) { return 2.5; }), "d@:"));
  EXPECT_EQ(2.5, Send<double>(object, "amount"));
  EXPECT_EQ(8, Send<int>(NewInstance(base), "amount"));
}

// A class's own method and its instances' are found apart, however alike
// their selectors.
TEST_F(MessagingTest, AClassAndItsInstancesAnswerOneSelectorByTheirOwnMethods) {
  static const Class cls =
      MakeDelegateClass("LorewrightTwoAmounts", "NSObject", {{"amount", MethodOf(+[](id, SEL) { return 2.5; }), "d@:"}});
  // A class's methods live in its metaclass, which is what ObjectClass answers for the class
  // object. class_addMethod returns false if the method is already there, so the static keeps the
  // first result when the test runs again.
  static const bool classMethod = class_addMethod(ObjectClass(AsId(cls)), sel_registerName("amount"),
                                                  MethodOf(+[](id, SEL) { return int64_t{9}; }), "q@:");
  ASSERT_TRUE(classMethod);
  const id instance = NewInstance(cls);
  // The second turn sends each message after the other method has been found once, so a lookup
  // mixing the two up would show.
  for (int turn = 0; turn < 2; ++turn) {
    EXPECT_EQ(9, Send<int64_t>(cls, "amount"));
    EXPECT_EQ(2.5, Send<double>(instance, "amount"));
  }
}

// A selector is sent by its name at each send, also when the caller's
// buffer held another name at an earlier one.
TEST_F(MessagingTest, ASelectorNamedInABufferIsSentAsItReadsAtEachSend) {
  const id number = Send<id>(NumberClass(), "numberWithDouble:", 42.75);
  // The buffer's address stays the same while its text changes, so a lookup remembered by pointer
  // would send the earlier selector.
  char name[32];
  std::strcpy(name, "intValue");
  EXPECT_EQ(42, Send<int64_t>(number, name));
  std::strcpy(name, "doubleValue");
  EXPECT_EQ(42.75, Send<double>(number, name));
  std::strcpy(name, "intValue");
  EXPECT_EQ(42.0, Send<double>(number, name));
}

// What a method of many arguments received.
struct ManyArguments {
  signed char small;
  double first;
  int64_t wide;
  float single;
  short narrow;
  double middle[7];
  int last;
  double past;
  id object;
};
// TakeManyArguments is a plain function with nowhere else to leave what it received; the test
// reads this after the send.
ManyArguments gManyArguments;

double TakeManyArguments(id, SEL, signed char small, double first, int64_t wide, float single, short narrow, double m0,
                         double m1, double m2, double m3, double m4, double m5, double m6, int last, double past,
                         id object) {
  gManyArguments = {small, first, wide, single, narrow, {m0, m1, m2, m3, m4, m5, m6}, last, past, object};
  return past * 2;
}

// Integers and numbers past the registers that hold them go on the stack in
// their order, whatever their kinds; a narrow signed one keeps its sign.
TEST_F(MessagingTest, ManyArgumentsOfMixedKindsArriveInOrder) {
  // On x86-64 self, _cmd, small, wide, narrow and last fill the six integer registers, and first,
  // single and m0 to m5 the eight floating-point ones. So m6, past and object go on the stack, in
  // that order. The encoding must list the same types as TakeManyArguments.
  static const Class cls = MakeDelegateClass(
      "LorewrightManyArguments", "NSObject",
      {{"small:first:wide:single:narrow:m0:m1:m2:m3:m4:m5:m6:last:past:object:",
        MethodOf(&TakeManyArguments), "d@:cdqfsdddddddid@"}});
  const id object = NewInstance(cls);
  EXPECT_EQ(19.0, Send<double>(object, "small:first:wide:single:narrow:m0:m1:m2:m3:m4:m5:m6:last:past:object:", -1,
                               1.5, int64_t(-3), 2.25, -4, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, -6, 9.5, object));
  const ManyArguments& got = gManyArguments;
  EXPECT_EQ(-1, got.small);
  EXPECT_EQ(1.5, got.first);
  EXPECT_EQ(-3, got.wide);
  EXPECT_EQ(2.25f, got.single);
  EXPECT_EQ(-4, got.narrow);
  for (int index = 0; index < 7; ++index) EXPECT_EQ(0.5 * (index + 1), got.middle[index]) << index;
  EXPECT_EQ(-6, got.last);
  EXPECT_EQ(9.5, got.past);
  EXPECT_EQ(object, got.object);
}

// A variadic method's integers and numbers past the registers too.
TEST_F(MessagingTest, ManyVariadicArgumentsOfMixedKindsFollowTheFormat) {
  const char* format = "%ld %.2f %ld %.2f %ld %.2f %ld %.2f %ld %.2f %ld %.2f %ld %.2f %ld %.2f %ld %.2f %ld %.2f";
  char expected[256];
  // snprintf supplies the expected text. It needs real longs for %ld, hence the L suffixes, while
  // SendVariadic gets plain ints and widens them by the format. Ten doubles exceed the eight
  // floating-point registers.
  std::snprintf(expected, sizeof expected, format, 1L, 0.5, -2L, 1.5, 3L, 2.5, -4L, 3.5, 5L, 4.5, -6L, 5.5, 7L, 6.5,
                -8L, 7.5, 9L, 8.5, -10L, 9.5);
  const id text = SendVariadic<id>(CachedClass<"NSString">(), "stringWithFormat:", format, 1, 0.5, -2, 1.5, 3, 2.5,
                                   -4, 3.5, 5, 4.5, -6, 5.5, 7, 6.5, -8, 7.5, 9, 8.5, -10, 9.5);
  EXPECT_EQ(expected, StringFromNative(text));
}

// Sends on several threads at once, of the same selectors and classes and
// of each thread's own, answer each as it would alone.
TEST(MessagingThreadsTest, SendsOnManyThreadsAtOnceAnswerAsAlone) {
  // Holds the arrays, numbers and dictionary for the worker threads, so it must outlive the joins.
  AutoreleasePool pool;
  constexpr int kThreads = 4;
  std::vector<id> arrays, numbers;
  for (int thread = 0; thread < kThreads; ++thread) {
    id array = Send<id>(CachedClass<"NSMutableArray">(), "array");
    for (int member = 0; member <= thread; ++member) Send<void>(array, "addObject:", "member");
    arrays.push_back(array);
    numbers.push_back(Send<id>(CachedClass<"NSNumber">(), "numberWithDouble:", thread + 0.5));
  }
  const id dictionary = Send<id>(CachedClass<"NSDictionary">(), "dictionaryWithObject:forKey:", arrays[0], "key");
  std::atomic<int> wrong = 0;
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    // thread is captured by value, since the loop goes on changing it; the rest by reference, as
    // it outlives the joins.
    threads.emplace_back([&, thread] {
      // Autorelease pools belong to a thread, so the main one does not serve here.
      AutoreleasePool threadPool;
      for (int turn = 0; turn < 500; ++turn) {
        if (Send<uint64_t>(arrays[size_t(thread)], "count") != uint64_t(thread + 1)) ++wrong;
        if (Send<double>(numbers[size_t(thread)], "doubleValue") != thread + 0.5) ++wrong;
        if (Send<id>(dictionary, "objectForKey:", "key") != arrays[0]) ++wrong;
        if (Send<std::string>(numbers[size_t(thread)], "stringValue") != std::to_string(thread) + ".5") ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(0, wrong);
}

TEST_F(MessagingTest, SendIfRespondsSkipsMissingSelectors) {
  id number = Send<id>(NumberClass(), "numberWithInt:", 9);
  // A missing selector gives the zero of the result type instead of an exception; 9 shows that a
  // present one is really sent.
  EXPECT_EQ(0, SendIfResponds<int>(number, "lorewrightNoSuchMethod"));
  EXPECT_EQ(9, SendIfResponds<int>(number, "intValue"));
}

} // namespace
} // namespace Cocoa

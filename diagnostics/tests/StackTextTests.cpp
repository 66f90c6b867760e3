/*
 * Checks how raw frame names are turned into readable signature lines. A name has fields split by
 * %: the routine, the return type code and the parameter codes. CleanMangledFunction is tested on
 * whole names, ParseParams on parameter codes alone, and CleanStack on an exception that is really
 * thrown. Tables hold known names, and a run of random ones checks that odd input still gives a
 * result of the right shape.
 */
#include "diagnostics/StackText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>

// Named namespaces and noinline keep these routines on the captured stack.
namespace diagtest {

struct Thrower {
  [[gnu::noinline]] static void Raise(int depth, const std::string& message) {
    // Depth 1 puts two frames of this routine on the stack. The innermost call throws, so the
    // outer ones never reach their own throw.
    if (depth > 0) Raise(depth - 1, message);
    throw fw::NilObjectException(message);
  }
};

} // namespace diagtest

namespace {

using Helpers::CleanMangledFunction;
using Helpers::CleanStack;
using Helpers::ParseParams;

TEST(StackText, RoutineNamesBecomeSignatureLines) {
  struct Case {
    const char *routine, *line;
  };
  // An empty return field or p gives Sub, as in Helpers.Log%%si8, where s is String and i8 Int64.
  // Marks before the routine name add words: ! Shared, # Event, $ Extends on the first parameter,
  // = Assigns and * ParamArray on the last. A first object parameter is dropped when its type
  // equals the name before the first dot, as in Zo_clsBugReporter.Report; in these rows a dotted
  // type stays.
  const Case cases[] = {
      {"Helpers.CleanStack%A1s%o<RuntimeException>", "Function Helpers.CleanStack(RuntimeException) As String()"},
      {"Helpers.Log%%si8", "Sub Helpers.Log(String, Int64)"},
      {"Helpers.macOSName%s%", "Function Helpers.macOSName() As String"},
      {"Zo_clsBugReporter.Report%%o<Zo_clsBugReporter>o<RuntimeException>ss",
       "Sub Zo_clsBugReporter.Report(RuntimeException, String, String)"},
      {"wndBugReporter.wndBugReporter.AskToSend%%o<wndBugReporter.wndBugReporter>s",
       "Sub wndBugReporter.wndBugReporter.AskToSend(wndBugReporter.wndBugReporter, String)"},
      {"Zo_clsBugReporter.!ErrorMsg%s%s", "Shared Function Zo_clsBugReporter.ErrorMsg(String) As String"},
      {"ArrayExtensions.$Contains%b%A1ss", "Function ArrayExtensions.Contains(Extends String(), String) As Boolean"},
      {"Cocoa.NSSet.=Value%%o<Cocoa.NSSet>so<Cocoa.NSObject>",
       "Sub Cocoa.NSSet.Value(Cocoa.NSSet, String, Assigns Cocoa.NSObject)"},
      {"Cocoa.NSGraphicsContext.=!GraphicsState%%i8", "Shared Sub Cocoa.NSGraphicsContext.GraphicsState(Assigns Int64)"},
      {"Cocoa.*MakeDelegateClass%p%ssA1o<Tuple>A1s",
       "Sub Cocoa.MakeDelegateClass(String, String, Tuple(), ParamArray String())"},
      {"Cocoa.NSAttributedString.!CreateFromRTF%o<Cocoa.NSAttributedString>%o<Cocoa.NSData>&o<Cocoa.NSDictionary>",
       "Shared Function Cocoa.NSAttributedString.CreateFromRTF(Cocoa.NSData, ByRef Cocoa.NSDictionary) As "
       "Cocoa.NSAttributedString"},
      {"DatePro.UnixEpoch.Get%f8%o<DatePro>i4", "Function DatePro.UnixEpoch.Get(Int32) As Double"},
      {"Cocoa.NSBezierPath.bounds%t<Cocoa.NSRect>%o<Cocoa.NSBezierPath>",
       "Function Cocoa.NSBezierPath.bounds(Cocoa.NSBezierPath) As coa.NSRect"},
      {"Cocoa.NSAlert.AlertStyle.Get%i8<Cocoa.NSAlert.Style>%o<Cocoa.NSAlert>i4",
       "Function Cocoa.NSAlert.AlertStyle.Get(Cocoa.NSAlert, Int32) As coa.NSAlert.Style"},
      {"Cocoa.NSMutableDictionary.=Value%%o<Cocoa.NSMutableDictionary>pp",
       "Sub Cocoa.NSMutableDictionary.Value(Assigns Cocoa.NSMutableDictionary)"},
      {"App.#Event_Open%%o<App>", "Event Sub App.Event_Open()"},
      {"App.#!Odd%b%", "Event Function App.!Odd() As Boolean"},
      {"Helpers.LogMessages.__Init", ""},
      {"one%field", ""},
      // The runtime's start-up frames, but not the same names with more behind them.
      {"fw.Application.Run%%", ""},
      {"fw.Application.Register%%o<fw.Application>", ""},
      {"main%%", ""},
      {"fw.Application.Register%%o<fw.Application>s", "Sub fw.Application.Register(fw.Application, String)"},
      // The framework's own names of C++ routines.
      {"fw.Dictionary.Value%%o<fw.Variant>", "Sub fw.Dictionary.Value(fw.Variant)"},
      {"ns.Go%%&i8bf8u1", "Sub ns.Go(ByRef Int64, Boolean, Double, UInt8)"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanMangledFunction(c.routine), c.line) << c.routine;
}

TEST(StackText, ParameterCodes) {
  using List = std::vector<std::string>;
  struct Case {
    const char* codes;
    List texts;
  };
  // After i and u the digit counts bytes, so i4 becomes Int32, and a non-digit counts as 0. After
  // A it counts dimensions, so A2 gives one comma. An array prefix passes over v to the next code.
  // An unfinished last code, such as the i in si or an unclosed o<, gives no entry.
  const Case cases[] = {
      {"u1f4f2c", {"UInt8", "Single", "Color"}},
      {"A2s", {"String(,)"}},
      {"A3i4", {"Int32(,,)"}},
      {"&A1s", {"ByRef String()"}},
      {"A1vs", {"String()"}},
      {"o<Cocoa.NSObject", {}},
      {"si", {"String"}},
      {"ix", {"Int0"}},
      {"Axs", {"String()"}},
      {"A1v", {}},
      {"&p", {}},
      {"", {}},
      {"o<>", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseParams(c.codes), c.texts) << c.codes;
}

TEST(StackText, MarkersWithNoParameterToChangeStillGiveALine) {
  // The p codes leave no parameters, so the three marks have no first or last entry to alter.
  EXPECT_EQ(CleanMangledFunction("M.$=*Odd%%pp"), "Sub M.Odd()");
  EXPECT_EQ(CleanMangledFunction("M.*Odd%%A1v"), "Sub M.Odd()");
}

TEST(StackText, AThrownExceptionsCleanStackNamesItsThrower) {
  try {
    diagtest::Thrower::Raise(1, "boom");
    FAIL();
  } catch (const fw::RuntimeException& error) {
    const auto lines = CleanStack(&error);
    // Must hold before lines[1] is read. It is only a lower bound because the frames of the test
    // and its runner may follow.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Sub diagtest.Thrower.Raise(Int32, String)");
    EXPECT_EQ(lines[1], "Sub diagtest.Thrower.Raise(Int32, String)");
  }
}

TEST(StackText, NoExceptionGivesNoLines) { EXPECT_TRUE(CleanStack(nullptr).empty()); }

// Whatever the entries hold, every call returns: a name of three fields or
// more gives a signature line, a shorter one none, and each parameter type
// takes at least one code.
TEST(StackText, ArbitraryNamesAlwaysReturn) {
  const std::regex signature(R"(((Event|Shared) )?(Sub|Function) [^]*\([^]*\)( As [^]*)?)");
  // The fixed seed repeats the same names on each run with the same standard library.
  std::mt19937 random(29);
  const std::string alphabet = "%<>&A0123489iufobscvp$=*#!.x ";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1), length(0, 24);
  for (int i = 0; i < 20000; ++i) {
    std::string routine;
    for (size_t n = length(random); n > 0; --n) routine += alphabet[pick(random)];
    std::string line;
    ASSERT_NO_THROW(line = CleanMangledFunction(routine)) << routine;
    // The start-up frames, which also give an empty line, cannot come up here: the alphabet has
    // neither the w of fw nor the m of main.
    if (std::count(routine.begin(), routine.end(), '%') < 2) {
      EXPECT_EQ(line, "") << routine;
    } else {
      EXPECT_TRUE(std::regex_match(line, signature)) << routine << " gave " << line;
    }
    std::vector<std::string> types;
    // Feeds in the whole name, not just its last field, so stray % signs and marks reach the
    // parser too.
    ASSERT_NO_THROW(types = ParseParams(routine)) << routine;
    EXPECT_LE(types.size(), routine.size()) << routine;
  }
}

} // namespace

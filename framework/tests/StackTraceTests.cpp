/*
 * Checks how demangled C++ signatures become short routine names, and how those names appear in
 * real stacks. One test feeds fixed strings to RoutineName. The others walk live frames of the
 * stacktest helpers, one through CaptureStack and one through the stack a thrown exception
 * carries. The helpers' names and parameter types therefore form part of the expected strings.
 */
#include "framework/StackTrace.h"

#include <gtest/gtest.h>

#include "framework/Exceptions.h"

// Named namespaces and noinline keep these routines visible to dladdr.
namespace stacktest {

struct Thrower {
  [[gnu::noinline]] static void Raise(int depth, const std::string &message) {
    if (depth > 0)
      Raise(depth - 1, message);
    // The throw follows the recursive call, which keeps that call out of tail position, so every
    // depth has a frame of its own.
    throw fw::NilObjectException(message);
  }
};

// The unnamed double matters only to the signature: it gives the f8 after the %%.
[[gnu::noinline]] std::vector<std::string> Capture(double) { return fw::CaptureStack(); }

} // namespace stacktest

namespace fw {
namespace {

TEST(StackTrace, DemangledSignaturesBecomeRoutineNames) {
  struct Case {
    std::string demangled, routine;
  };
  // Return types, template arguments and clone suffixes drop out, and parameters shrink to codes:
  // long& becomes &i8, a vector of strings A1s.
  for (const auto &c : std::vector<Case>{
           {"a::b::C::m(int, std::__cxx11::basic_string<char, std::char_traits<char>, "
            "std::allocator<char> > const&)",
            "a.b.C.m%%i4s"},
           {"f()", "f%%"},
           {"f(void)", "f%%"},
           {"main", "main%%"},
           {"ns::(anonymous namespace)::Go(long&, bool, double, unsigned char)", "ns.Go%%&i8bf8u1"},
           {"ns::Box<int>::Put(std::vector<std::string, std::allocator<std::string> >, "
            "std::shared_ptr<fw::Dictionary>, fw::Color)",
            "ns.Box.Put%%A1so<fw.Dictionary>c"},
           {"void ns::Make<float>(float, char const*) [clone .cold]", "ns.Make%%f4p"},
           {"ns::f()::{lambda(int)#1}::operator()(int) const", "ns.f.lambda.operator()%%i4"},
           {"fw::Variant::operator==(fw::Variant const&) const",
            "fw.Variant.operator==%%o<fw.Variant>"},
           {"app::Cooperator<int>::Run(char)", "app.Cooperator.Run%%i1"},
           {"", ""},
       })
    EXPECT_EQ(RoutineName(c.demangled), c.routine) << c.demangled;
}

TEST(StackTrace, CaptureNamesOurRoutinesInnermostFirst) {
  auto stack = stacktest::Capture(1.0);
  ASSERT_FALSE(stack.empty());
  EXPECT_EQ(stack.front(), "stacktest.Capture%%f8");
  for (const auto &routine : stack)
    EXPECT_EQ(routine.find("__libc"), std::string::npos) << routine;
}

TEST(StackTrace, ExceptionStackStartsAtTheRaisingRoutine) {
  try {
    // Depth 2 runs Raise(2), Raise(1) and Raise(0), hence three equal entries.
    stacktest::Thrower::Raise(2, "boom");
    FAIL();
  } catch (const RuntimeException &e) {
    ASSERT_GE(e.Stack().size(), 3u);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(e.Stack()[i], "stacktest.Thrower.Raise%%i4s");
    EXPECT_EQ(e.TypeName(), "NilObjectException");
  }
}

} // namespace
} // namespace fw

// A guarded send against the kit's own call of the same method: isEqual: of
// two arrays of 100,000 small arrays (equal, and differing at the first),
// of two attributed strings of 20,000 runs, and of two texts, which hold
// nothing and so cost the guard nothing but its lookup. The goal: a guarded
// send of an ordinary graph costs at most twice the kit's own. No display
// needed:
//
//   build/bench/guarded_send_bench
#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/ObjCRuntime.h"
#include "bridge/Structures.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using Cocoa::CachedClass;
using Cocoa::Send;

id Text(const std::string& text) { return Send<id>(CachedClass<"NSString">(), "stringWithUTF8String:", text.c_str()); }

id Retained(id object) { return Send<id>(object, "retain"); }

// An array of `count` arrays, each holding two texts; the first's first
// text is `first`.
id ArrayOfArrays(int count, const std::string& first) {
  id outer = Send<id>(CachedClass<"NSMutableArray">(), "array");
  for (int i = 0; i < count; ++i) {
    id inner = Send<id>(CachedClass<"NSMutableArray">(), "array");
    Send<void>(inner, "addObject:", Text(i == 0 ? first : std::to_string(i)));
    Send<void>(inner, "addObject:", Text("x"));
    Send<void>(outer, "addObject:", inner);
  }
  return Retained(outer);
}

// A text of `runs` runs, each of one character with a colour-like
// attribute of its own.
id AttributedText(int runs) {
  id text = Send<id>(Send<id>(CachedClass<"NSMutableAttributedString">(), "alloc"), "initWithString:",
                     Text(std::string(size_t(runs), 'a')));
  for (int run = 0; run < runs; ++run)
    Send<void>(text, "addAttribute:value:range:", Text("k"), Text(std::to_string(run % 2)), Cocoa::NSMakeRange(run, 1));
  return text;
}

bool KitEqual(id one, id other) {
  static const SEL isEqual = sel_registerName("isEqual:");
  auto imp = reinterpret_cast<signed char (*)(id, SEL, id)>(reinterpret_cast<void (*)()>(objc_msg_lookup(one, isEqual)));
  return imp(one, isEqual, other) != 0;
}

bool GuardedEqual(id one, id other) { return Send<bool>(one, "isEqual:", other); }

// Made once, in a pool of their own, and kept.
template <class Make>
id Kept(Make make) {
  Cocoa::AutoreleasePool pool;
  return make();
}

template <bool (*Equal)(id, id)>
void Compare(benchmark::State& state, id one, id other, bool equal) {
  for (auto _ : state) {
    Cocoa::AutoreleasePool pool;
    if (Equal(one, other) != equal) state.SkipWithError("the comparison answered wrong");
  }
}

template <bool (*Equal)(id, id)>
void BM_EqualArraysOfArrays(benchmark::State& state) {
  static const id one = Kept([] { return ArrayOfArrays(100000, "0"); }), other = Kept([] { return ArrayOfArrays(100000, "0"); });
  Compare<Equal>(state, one, other, true);
}

template <bool (*Equal)(id, id)>
void BM_ArraysOfArraysDifferingFirst(benchmark::State& state) {
  static const id one = Kept([] { return ArrayOfArrays(100000, "0"); }),
                  other = Kept([] { return ArrayOfArrays(100000, "first"); });
  Compare<Equal>(state, one, other, false);
}

template <bool (*Equal)(id, id)>
void BM_AttributedTexts(benchmark::State& state) {
  static const id one = Kept([] { return AttributedText(20000); }), other = Kept([] { return AttributedText(20000); });
  Compare<Equal>(state, one, other, true);
}

template <bool (*Equal)(id, id)>
void BM_Texts(benchmark::State& state) {
  static const id one = Kept([] { return Retained(Text("a text")); }), other = Kept([] { return Retained(Text("a text")); });
  Compare<Equal>(state, one, other, true);
}

BENCHMARK_TEMPLATE(BM_EqualArraysOfArrays, KitEqual)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_EqualArraysOfArrays, GuardedEqual)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ArraysOfArraysDifferingFirst, KitEqual)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ArraysOfArraysDifferingFirst, GuardedEqual)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_AttributedTexts, KitEqual)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AttributedTexts, GuardedEqual)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Texts, KitEqual)->Unit(benchmark::kNanosecond);
BENCHMARK_TEMPLATE(BM_Texts, GuardedEqual)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();

// A guarded send against the kit's own call of the same method: each kind of
// look (a lookup, a key path, a filter, a sort, an equality, a description,
// a write) on an ordinary graph of 1,000,000 entries, the lookups with the
// key handed as a string and as a C++ text; isEqual: of two arrays of
// 100,000 small arrays (equal, and differing at the first), of two
// attributed strings of 20,000 runs, and of two texts, which hold nothing
// and so cost the guard nothing but its lookup; predicates that read a
// count of each member: of an array of 1,000,000 arrays, and filters of
// 20,000 arrays one and 20 levels deep (a set of 2,000 of the latter); a
// key path through a notification holding the graph; variadic formats,
// whose objects are looked at: of the graph, and of a text and a number; a
// list of an array of 1,000,000 numbers, which a list keeps unlooked at; and
// the first evaluation of a process, each iteration a process of its own
// (the other rows run warm). Then the send layer's own cost: a count, which
// hands no object, lookups by small keys (a text, arrays one and three
// deep) and a list of 32 numbers. The goal: a guarded send of an ordinary
// graph costs at most twice the kit's own, a lookup at most 1.2 times, a
// list at most 3 times, and a process's first look as its second; a send
// that looks at little or nothing at most 3 times the kit's own call. No
// display needed:
//
//   build/bench/guarded_send_bench
#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/ObjCRuntime.h"
#include "bridge/Structures.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace {

using Cocoa::CachedClass;
using Cocoa::CallMethod;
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
  return CallMethod<signed char>(one, isEqual, other) != 0;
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

// The kit's own call, or the same through the send layer.
enum class Way { Kit, Guarded };

template <class R, class... A> R Call(Way way, id receiver, const char* selector, A... args) {
  if (way == Way::Guarded) return Send<R>(receiver, selector, args...);
  return CallMethod<R>(receiver, sel_registerName(selector), args...);
}

id Number(int value) { return Send<id>(CachedClass<"NSNumber">(), "numberWithInt:", value); }

// 500,000 dictionaries, each of a name (one of 100 texts) and a rank: an
// ordinary graph of 1,000,000 entries.
id People() {
  id people = Send<id>(CachedClass<"NSMutableArray">(), "array");
  for (int i = 0; i < 500000; ++i) {
    id person = Send<id>(CachedClass<"NSMutableDictionary">(), "dictionary");
    Send<void>(person, "setObject:forKey:", Text("name " + std::to_string(i % 100)), Text("name"));
    Send<void>(person, "setObject:forKey:", Number(i), Text("rank"));
    Send<void>(people, "addObject:", person);
  }
  return Retained(people);
}

id KeptPeople() {
  static const id people = Kept(People);
  return people;
}

// Run in a pool of its own for each iteration, the graph made before.
template <class Look> void Measure(benchmark::State& state, Look look) {
  KeptPeople();
  for (auto _ : state) {
    Cocoa::AutoreleasePool pool;
    benchmark::DoNotOptimize(look());
  }
}

// A dictionary holding a text under "small" beside the graph.
id KeptHolderBesideTheGraph() {
  static const id holder = Kept([] {
    id dictionary = Send<id>(CachedClass<"NSMutableDictionary">(), "dictionary");
    Send<void>(dictionary, "setObject:forKey:", Text("v"), Text("small"));
    Send<void>(dictionary, "setObject:forKey:", KeptPeople(), Text("big"));
    return Retained(dictionary);
  });
  return holder;
}

// A dictionary's plain key beside the graph: answered by objectForKey:.
void BM_LookupBesideTheGraph(benchmark::State& state, Way way) {
  static const id key = Kept([] { return Retained(Text("small")); });
  Measure(state, [&] { return Call<id>(way, KeptHolderBesideTheGraph(), "valueForKey:", key); });
}

void BM_CountOfTheGraph(benchmark::State& state, Way way) {
  static const id key = Kept([] { return Retained(Text("@count")); });
  Measure(state, [&] { return Call<id>(way, KeptPeople(), "valueForKey:", key); });
}

// A dictionary holding the graph under "people".
id KeptPeopleHolder() {
  static const id holder = Kept([] {
    return Retained(
        Send<id>(CachedClass<"NSDictionary">(), "dictionaryWithObject:forKey:", KeptPeople(), Text("people")));
  });
  return holder;
}

// A path through a dictionary to each member's name.
void BM_KeyPathIntoTheGraph(benchmark::State& state, Way way) {
  static const id path = Kept([] { return Retained(Text("people.name")); });
  Measure(state, [&] { return Call<id>(way, KeptPeopleHolder(), "valueForKeyPath:", path); });
}

void BM_FilterOfTheGraph(benchmark::State& state, Way way) {
  static const id predicate = Kept([] {
    return Retained(Send<id>(CachedClass<"NSPredicate">(), "predicateWithFormat:argumentArray:", Text("rank < 100"),
                             Send<id>(CachedClass<"NSArray">(), "array")));
  });
  Measure(state, [&] { return Call<id>(way, KeptPeople(), "filteredArrayUsingPredicate:", predicate); });
}

void BM_SortOfTheGraph(benchmark::State& state, Way way) {
  static const id descriptors = Kept([] {
    id byRank = Send<id>(CachedClass<"NSSortDescriptor">(), "sortDescriptorWithKey:ascending:", Text("rank"), false);
    return Retained(Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", byRank));
  });
  Measure(state, [&] { return Call<id>(way, KeptPeople(), "sortedArrayUsingDescriptors:", descriptors); });
}

void BM_EqualityOfTheGraph(benchmark::State& state, Way way) {
  static const id twin = Kept(People);
  Measure(state, [&] { return Call<signed char>(way, KeptPeople(), "isEqual:", twin); });
}

void BM_DescriptionOfTheGraph(benchmark::State& state, Way way) {
  Measure(state, [&] { return Call<id>(way, KeptPeople(), "description"); });
}

// Each member is told a value for a key (the same each time).
void BM_WriteIntoTheGraph(benchmark::State& state, Way way) {
  static const id value = Kept([] { return Retained(Text("yes")); }), key = Kept([] { return Retained(Text("seen")); });
  Measure(state, [&] {
    Call<void>(way, KeptPeople(), "setValue:forKey:", value, key);
    return 0;
  });
}

// Predicates read what they name: a count of each member, whatever the
// members hold. An array of 1,000,000 arrays, evaluated for its count.
void BM_CountOfAMillionArrays(benchmark::State& state, Way way) {
  static const id arrays = Kept([] { return ArrayOfArrays(1000000, "0"); });
  static const id predicate = Kept([] {
    return Retained(Send<id>(CachedClass<"NSPredicate">(), "predicateWithFormat:argumentArray:", Text("@count > 0"),
                             Send<id>(CachedClass<"NSArray">(), "array")));
  });
  Measure(state, [&] { return Call<signed char>(way, predicate, "evaluateWithObject:", arrays); });
}

// `count` arrays each nested `levels` deep; for a set, each outermost holds
// its own number first, so that the set's members differ at once (GNUstep
// hashes an array by its count).
id NestedArrays(int count, int levels, bool numbered) {
  id members = Send<id>(CachedClass<"NSMutableArray">(), "array");
  for (int i = 0; i < count; ++i) {
    id nested = Text("x");
    for (int level = 0; level < levels; ++level)
      nested = Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", nested);
    if (numbered) {
      id first = Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", Number(i));
      nested = Send<id>(first, "arrayByAddingObject:", nested);
    }
    Send<void>(members, "addObject:", nested);
  }
  return members;
}

id CountIsOne() {
  static const id predicate = Kept([] {
    return Retained(Send<id>(CachedClass<"NSPredicate">(), "predicateWithFormat:argumentArray:", Text("@count == 1"),
                             Send<id>(CachedClass<"NSArray">(), "array")));
  });
  return predicate;
}

void Filter(benchmark::State& state, Way way, id arrays) {
  Measure(state, [&] { return Call<id>(way, arrays, "filteredArrayUsingPredicate:", CountIsOne()); });
}

void BM_FilterOfOneLevelArrays(benchmark::State& state, Way way) {
  static const id arrays = Kept([] { return Retained(NestedArrays(20000, 1, false)); });
  Filter(state, way, arrays);
}

void BM_FilterOfNestedArrays(benchmark::State& state, Way way) {
  static const id arrays = Kept([] { return Retained(NestedArrays(20000, 20, false)); });
  Filter(state, way, arrays);
}

void BM_FilteredSetOfNestedArrays(benchmark::State& state, Way way) {
  static const id set = Kept([] {
    return Retained(Send<id>(CachedClass<"NSSet">(), "setWithArray:", NestedArrays(2000, 20, true)));
  });
  Measure(state, [&] { return Call<id>(way, set, "filteredSetUsingPredicate:", CountIsOne()); });
}

// The lookups above hand their key as an id; here as a C++ text, of which
// the send layer makes a string (the kit's own call takes the string made
// before). objectForKey: walks nothing: its row is the send layer's own cost
// of a text key.
void LookUpByText(benchmark::State& state, Way way, id receiver, const char* selector, const std::string& key) {
  static std::unordered_map<std::string, id> strings;
  id& string = strings[key];
  if (string == nullptr) string = Kept([&] { return Retained(Text(key)); });
  Measure(state, [&] {
    return way == Way::Kit ? Call<id>(way, receiver, selector, string) : Send<id>(receiver, selector, key);
  });
}

void BM_LookupBesideTheGraphByText(benchmark::State& state, Way way) {
  LookUpByText(state, way, KeptHolderBesideTheGraph(), "valueForKey:", "small");
}

void BM_ObjectForKeyBesideTheGraphByText(benchmark::State& state, Way way) {
  LookUpByText(state, way, KeptHolderBesideTheGraph(), "objectForKey:", "small");
}

void BM_CountOfTheGraphByText(benchmark::State& state, Way way) {
  LookUpByText(state, way, KeptPeople(), "valueForKey:", "@count");
}

void BM_KeyPathIntoTheGraphByText(benchmark::State& state, Way way) {
  LookUpByText(state, way, KeptPeopleHolder(), "valueForKeyPath:", "people.name");
}

// A notification whose information holds the graph under "people": a key
// path through it reaches the graph by the notification's accessor.
void BM_KeyPathThroughANotification(benchmark::State& state, Way way) {
  static const id notification = Kept([] {
    return Retained(Send<id>(CachedClass<"NSNotification">(), "notificationWithName:object:userInfo:", Text("n"),
                             static_cast<id>(nullptr), KeptPeopleHolder()));
  });
  static const id path = Kept([] { return Retained(Text("userInfo.people.name")); });
  Measure(state, [&] { return Call<id>(way, notification, "valueForKeyPath:", path); });
}

// A variadic call, the kit's own or the send layer's, which looks at the
// objects past the declared argument as the method uses them.
template <class... A> id Variadic(Way way, Class receiverClass, const char* selector, id first, A... arguments) {
  const id receiver = Cocoa::AsId(receiverClass);
  if (way == Way::Guarded) return Cocoa::SendVariadic<id>(receiver, selector, first, arguments...);
  const SEL sel = sel_registerName(selector);
  using Method = id (*)(id, SEL, id, ...);
  return reinterpret_cast<Method>(reinterpret_cast<void (*)()>(objc_msg_lookup(receiver, sel)))(receiver, sel, first,
                                                                                                arguments...);
}

// A format, which describes each object "%@" takes.
template <class... A> id Format(Way way, id format, A... arguments) {
  return Variadic(way, CachedClass<"NSString">(), "stringWithFormat:", format, arguments...);
}

// The graph described by "%@".
void BM_FormatOfTheGraph(benchmark::State& state, Way way) {
  static const id format = Kept([] { return Retained(Text("%@")); });
  Measure(state, [&] { return Format(way, format, KeptPeople()); });
}

// A text and a number, the form of most formats.
void BM_FormatOfATextAndANumber(benchmark::State& state, Way way) {
  static const id format = Kept([] { return Retained(Text("%@ has %ld charges")); }),
                  text = Kept([] { return Retained(Text("Wand of Fire")); });
  Measure(state, [&] { return Format(way, format, text, int64_t(7)); });
}

// A text and an array of 1,000,000 numbers in a list, the array past the
// declared argument: the list keeps it, as the kit does, looking at none of
// its numbers.
void BM_ListOfAMillionNumbers(benchmark::State& state, Way way) {
  static const id numbers = Kept([] {
    id array = Send<id>(CachedClass<"NSMutableArray">(), "array");
    for (int i = 0; i < 1000000; ++i) Send<void>(array, "addObject:", Number(i));
    return Retained(array);
  });
  static const id first = Kept([] { return Retained(Text("first")); });
  Measure(state, [&] {
    return Variadic(way, CachedClass<"NSArray">(), "arrayWithObjects:", first, numbers, static_cast<id>(nullptr));
  });
}

// The send layer's own cost, of sends that look at little or nothing,
// against the kit's own call through objc_msg_lookup (the selector
// registered before, as a compiled call has it). A pool drains after each
// 256 sends, so that its own cost stays out of both.
template <class Sent> void MeasureSends(benchmark::State& state, Sent sent) {
  std::optional<Cocoa::AutoreleasePool> pool;
  size_t sends = 0;
  for (auto _ : state) {
    if (sends++ % 256 == 0) {
      pool.reset();
      pool.emplace();
    }
    benchmark::DoNotOptimize(sent());
  }
}

template <class R, class... A> R SendOrCall(Way way, id receiver, const char* selector, SEL registered, A... args) {
  return way == Way::Guarded ? Send<R>(receiver, selector, args...) : CallMethod<R>(receiver, registered, args...);
}

// A send that hands no object: an array's count.
void BM_CountOfAnArray(benchmark::State& state, Way way) {
  static const id array = Kept([] { return Retained(Send<id>(CachedClass<"NSArray">(), "arrayWithObjects:count:",
                                                             std::array{Text("a"), Text("b"), Text("c")}.data(),
                                                             uint64_t{3})); });
  static const SEL count = sel_registerName("count");
  MeasureSends(state, [&] { return SendOrCall<uint64_t>(way, array, "count", count); });
}

id ArrayKey(int levels) {
  id key = Text("k");
  for (int level = 0; level < levels; ++level) key = Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", key);
  return key;
}

// A dictionary of a text key and array keys one and three deep.
id KeptSmallKeys() {
  static const id dictionary = Kept([] {
    id keys = Send<id>(CachedClass<"NSMutableDictionary">(), "dictionary");
    Send<void>(keys, "setObject:forKey:", Text("by text"), Text("k"));
    Send<void>(keys, "setObject:forKey:", Text("by array"), ArrayKey(1));
    Send<void>(keys, "setObject:forKey:", Text("by deep array"), ArrayKey(3));
    return Retained(keys);
  });
  return dictionary;
}

// objectForKey: by a key equal to the dictionary's, another object: the
// look compares it with the dictionary's keys.
void LookUpSmallKey(benchmark::State& state, Way way, id key) {
  static const SEL objectForKey = sel_registerName("objectForKey:");
  MeasureSends(state, [&] { return SendOrCall<id>(way, KeptSmallKeys(), "objectForKey:", objectForKey, key); });
}

void BM_ObjectForKeyByText(benchmark::State& state, Way way) {
  static const id key = Kept([] { return Retained(Text("k")); });
  LookUpSmallKey(state, way, key);
}

void BM_ObjectForKeyByArray(benchmark::State& state, Way way) {
  static const id key = Kept([] { return Retained(ArrayKey(1)); });
  LookUpSmallKey(state, way, key);
}

void BM_ObjectForKeyByThreeDeepArray(benchmark::State& state, Way way) {
  static const id key = Kept([] { return Retained(ArrayKey(3)); });
  LookUpSmallKey(state, way, key);
}

// A list of 32 ordinary numbers (then nil), each handed as an id past the
// declared argument.
void BM_ListOfThirtyTwoNumbers(benchmark::State& state, Way way) {
  static const std::array<id, 32> numbers = [] {
    Cocoa::AutoreleasePool pool;
    std::array<id, 32> made{};
    for (int i = 0; i < 32; ++i) made[size_t(i)] = Retained(Number(1000 + i));
    return made;
  }();
  static const SEL arrayWithObjects = sel_registerName("arrayWithObjects:");
  const id arrayClass = Cocoa::AsId(CachedClass<"NSArray">());
  MeasureSends(state, [&] {
    return std::apply(
        [&](auto... number) {
          if (way == Way::Guarded) return Cocoa::SendVariadic<id>(arrayClass, "arrayWithObjects:", number..., id{});
          using Method = id (*)(id, SEL, id, ...);
          return reinterpret_cast<Method>(reinterpret_cast<void (*)()>(objc_msg_lookup(arrayClass, arrayWithObjects)))(
              arrayClass, arrayWithObjects, number..., id{});
        },
        numbers);
  });
}

// The first evaluation of a process: "list.@count > 0" of a dictionary
// holding 1,000,000 arrays beside the list. Each iteration runs this binary
// anew (kFirstEvaluation), which makes the graph by sends that look at
// nothing (the dictionary by the kit's own call: a dictionary's insertion is
// looked at) and times its first evaluation alone.
constexpr std::string_view kFirstEvaluation = "--first-evaluation=";

int TimeFirstEvaluation(Way way) {
  Cocoa::AutoreleasePool pool;
  id arrays = Send<id>(CachedClass<"NSMutableArray">(), "array");
  for (int i = 0; i < 1000000; ++i)
    Send<void>(arrays, "addObject:", Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", Number(i)));
  id object = Send<id>(CachedClass<"NSMutableDictionary">(), "dictionary");
  const SEL setObject = sel_registerName("setObject:forKey:");
  CallMethod<void>(object, setObject, arrays, Text("arrays"));
  CallMethod<void>(object, setObject, Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", Number(0)), Text("list"));
  id predicate = Send<id>(CachedClass<"NSPredicate">(), "predicateWithFormat:argumentArray:", Text("list.@count > 0"),
                          Send<id>(CachedClass<"NSArray">(), "array"));
  const auto start = std::chrono::steady_clock::now();
  const bool answer = Call<signed char>(way, predicate, "evaluateWithObject:", object) != 0;
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%.9f\n", took.count());
  return answer ? 0 : 1;
}

void BM_FirstEvaluationOfAProcess(benchmark::State& state, Way way) {
  const std::string command = std::filesystem::read_symlink("/proc/self/exe").string() + " " +
                              std::string(kFirstEvaluation) + (way == Way::Kit ? "kit" : "guarded");
  for (auto _ : state) {
    const std::unique_ptr<FILE, int (*)(FILE*)> child(popen(command.c_str(), "r"), pclose);
    double seconds = 0;
    if (child == nullptr || std::fscanf(child.get(), "%lf", &seconds) != 1) {
      state.SkipWithError("the process of the first evaluation answered nothing");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

#define LOOK(name, unit)                                                                                               \
  BENCHMARK_CAPTURE(name, kit, Way::Kit)->Unit(unit);                                                                  \
  BENCHMARK_CAPTURE(name, guarded, Way::Guarded)->Unit(unit)

LOOK(BM_LookupBesideTheGraph, benchmark::kNanosecond);
LOOK(BM_CountOfTheGraph, benchmark::kNanosecond);
LOOK(BM_KeyPathIntoTheGraph, benchmark::kMillisecond);
LOOK(BM_FilterOfTheGraph, benchmark::kMillisecond);
LOOK(BM_SortOfTheGraph, benchmark::kMillisecond);
LOOK(BM_EqualityOfTheGraph, benchmark::kMillisecond);
LOOK(BM_DescriptionOfTheGraph, benchmark::kMillisecond);
LOOK(BM_WriteIntoTheGraph, benchmark::kMillisecond);
LOOK(BM_CountOfAMillionArrays, benchmark::kNanosecond);
LOOK(BM_FilterOfOneLevelArrays, benchmark::kMillisecond);
LOOK(BM_FilterOfNestedArrays, benchmark::kMillisecond);
LOOK(BM_FilteredSetOfNestedArrays, benchmark::kMillisecond);

LOOK(BM_LookupBesideTheGraphByText, benchmark::kNanosecond);
LOOK(BM_ObjectForKeyBesideTheGraphByText, benchmark::kNanosecond);
LOOK(BM_CountOfTheGraphByText, benchmark::kNanosecond);
LOOK(BM_KeyPathIntoTheGraphByText, benchmark::kMillisecond);
LOOK(BM_KeyPathThroughANotification, benchmark::kMillisecond);
LOOK(BM_FormatOfTheGraph, benchmark::kMillisecond);
LOOK(BM_FormatOfATextAndANumber, benchmark::kNanosecond);
LOOK(BM_ListOfAMillionNumbers, benchmark::kNanosecond);
LOOK(BM_CountOfAnArray, benchmark::kNanosecond);
LOOK(BM_ObjectForKeyByText, benchmark::kNanosecond);
LOOK(BM_ObjectForKeyByArray, benchmark::kNanosecond);
LOOK(BM_ObjectForKeyByThreeDeepArray, benchmark::kNanosecond);
LOOK(BM_ListOfThirtyTwoNumbers, benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_FirstEvaluationOfAProcess, kit, Way::Kit)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstEvaluationOfAProcess, guarded, Way::Guarded)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_TEMPLATE(BM_EqualArraysOfArrays, KitEqual)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_EqualArraysOfArrays, GuardedEqual)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ArraysOfArraysDifferingFirst, KitEqual)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ArraysOfArraysDifferingFirst, GuardedEqual)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_AttributedTexts, KitEqual)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AttributedTexts, GuardedEqual)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Texts, KitEqual)->Unit(benchmark::kNanosecond);
BENCHMARK_TEMPLATE(BM_Texts, GuardedEqual)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]).starts_with(kFirstEvaluation))
    return TimeFirstEvaluation(std::string_view(argv[1]).substr(kFirstEvaluation.size()) == "kit" ? Way::Kit
                                                                                                 : Way::Guarded);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

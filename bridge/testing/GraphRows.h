#pragma once
// Sweep rows that hand a send two graphs at a time: pairs it must refuse
// (two that hold themselves, two 100,000 deep) or answer (flat, 3 deep,
// 512 deep), each row named by the send and the pair, and the kinds of
// argument a caller hands them in; and a case that may end the process,
// run in a process of its own.
//   Cocoa::Sweep::AddGraphRows(table, {"NSValue::isEqual:", call}, refused, Expect::Raises);
//   Cocoa::Sweep::ExpectInItsOwnProcess([&] { return Sweep::Refused([&] { send(graph); }); }, "send(graph)");
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "bridge/NSObject.h"
#include "bridge/ObjCRuntime.h"
#include "bridge/testing/NestedCollections.h"
#include "bridge/testing/Sweep.h"
#include "framework/Exceptions.h"

namespace Cocoa::Sweep {

// Whether the call was refused: it raised fw::InvalidArgumentException.
inline bool Refused(const std::function<void()>& call) {
  try {
    call();
  } catch (const fw::InvalidArgumentException&) {
    return true;
  }
  return false;
}

// Expects `holds` to answer true in a process of its own, forked for it,
// where a fault may end the process: the process ends as soon as it
// answers, sending nothing more to the display or the pasteboard server it
// shares with this one.
inline void ExpectInItsOwnProcess(const std::function<bool()>& holds, const std::string& name) {
  EXPECT_EXIT(_exit(holds() ? 0 : 1), ::testing::ExitedWithCode(0), "") << name;
}

struct GraphPair {
  std::string label;
  id one, other;
};

struct GraphSend {
  std::string send;
  std::function<void(id, id)> call;
  int holder = 0; // the levels the send's value, table or predicate adds to the graph
};

// The pairs a send must refuse: two arrays that hold themselves, two
// 100,000 deep.
inline std::vector<GraphPair> EndlessGraphs(NestedCollections& natives) {
  return {{"two holding themselves", natives.ArrayHoldingItself(), natives.ArrayHoldingItself()},
          {"two 100,000 deep", natives.Arrays(100000), natives.Arrays(100000)}};
}

// Their twins it must answer: flat, 3 deep, and 512 deep less the levels
// the send's holder adds.
inline std::vector<GraphPair> OrdinaryGraphs(NestedCollections& natives, int holder) {
  return {{"flat", natives.Arrays(1), natives.Arrays(1)},
          {"3 deep", natives.Arrays(3), natives.Arrays(3)},
          {std::to_string(512 - holder) + " deep", natives.Arrays(512 - holder), natives.Arrays(512 - holder)}};
}

inline void AddGraphRows(Table& table, const GraphSend& send, const std::vector<GraphPair>& pairs, Expect expect) {
  for (const GraphPair& pair : pairs)
    table.Row(send.send + "(" + pair.label + ")", expect, [send, pair] { send.call(pair.one, pair.other); });
}

// Each send's rows: it refuses the endless graphs and answers their
// ordinary twins.
inline void AddRefusedAndAnswered(Table& table, NestedCollections& natives, const std::vector<GraphSend>& sends) {
  const std::vector<GraphPair> endless = EndlessGraphs(natives);
  for (const GraphSend& send : sends) {
    AddGraphRows(table, send, endless, Expect::Raises);
    AddGraphRows(table, send, OrdinaryGraphs(natives, send.holder), Expect::AnswersDefault);
  }
}

// A caller hands the send layer an object as the native object itself (an
// id) or as a wrapper of it, and a text also as a C++ text, of which the
// layer makes a string: each row below is tried with each kind. `call` is a
// generic lambda (its arguments are ids or fw::Ref<NSObject>; Native gives
// the object either way).
inline id Native(id object) { return object; }
inline id Native(const fw::Ref<NSObject>& wrapper) { return IdOf(wrapper); }
inline fw::Ref<NSObject> Wrapped(id object) { return fw::New<NSObject>(object, false); }

template <class Call>
void AddGraphRowsOfEachKind(Table& table, const std::string& send, const std::vector<GraphPair>& pairs, Expect expect,
                            Call call) {
  for (const GraphPair& pair : pairs) {
    table.Row(send + "(" + pair.label + ", ids)", expect, [call, pair] { call(pair.one, pair.other); });
    table.Row(send + "(" + pair.label + ", wrappers)", expect,
              [call, pair] { call(Wrapped(pair.one), Wrapped(pair.other)); });
  }
}

// Rows of a send that keeps, compares or describes what a collection holds:
// `call(one, other)` handed a pair in one call, and `call(one)` then
// `call(other)`, one call each (what the kit kept of the first meets the
// second), each of each kind; the odd pairs refused before the kit sees
// them, the ordinary answered.
template <class Call>
void AddRowsOfPairsAndTurns(Table& table, const std::string& send, const std::vector<GraphPair>& odd,
                            const std::vector<GraphPair>& ordinary, Call call) {
  const auto addRows = [&](const std::string& label, auto rows) {
    AddGraphRowsOfEachKind(table, label, odd, Expect::AnswersDefault, [rows](const auto& one, const auto& other) {
      EXPECT_THROW(rows(one, other), fw::InvalidArgumentException);
    });
    AddGraphRowsOfEachKind(table, label, ordinary, Expect::AnswersDefault, rows);
  };
  addRows(send, [call](const auto& one, const auto& other) { call(one, other); });
  addRows(send + " one call each", [call](const auto& one, const auto& other) {
    call(one);
    call(other);
  });
}

// Rows of a send handed a text of each kind: a C++ text, a string (an id),
// a wrapper of one.
template <class Call>
void AddTextRowsOfEachKind(Table& table, const std::string& send, const std::string& text, Expect expect, Call call) {
  table.Row(send + "(\"" + text + "\", a C++ text)", expect, [call, text] { call(text); });
  const auto string = [text] { return Send<id>(CachedClass<"NSString">(), "stringWithUTF8String:", text.c_str()); };
  table.Row(send + "(\"" + text + "\", a string)", expect, [call, string] { call(string()); });
  table.Row(send + "(\"" + text + "\", a wrapper)", expect, [call, string] { call(Wrapped(string())); });
}

} // namespace Cocoa::Sweep

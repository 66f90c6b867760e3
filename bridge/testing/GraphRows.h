#pragma once
// Sweep rows that hand a send two graphs at a time: pairs it must refuse
// (two that hold themselves, two 100,000 deep) or answer (flat, 3 deep,
// 512 deep), each row named by the send and the pair.
//   Cocoa::Sweep::AddGraphRows(table, {"NSValue::isEqual:", call}, refused, Expect::Raises);
#include <functional>
#include <string>
#include <vector>

#include "bridge/ObjCRuntime.h"
#include "bridge/testing/NestedCollections.h"
#include "bridge/testing/Sweep.h"

namespace Cocoa::Sweep {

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

} // namespace Cocoa::Sweep

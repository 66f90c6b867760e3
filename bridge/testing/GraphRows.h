#pragma once
// Sweep rows that hand a send two graphs at a time: pairs it must refuse
// (two that hold themselves, two 100,000 deep) or answer (flat, 3 deep,
// 512 deep), each row named by the send and the pair.
//   Cocoa::Sweep::AddGraphRows(table, {"NSValue::isEqual:", call}, refused, Expect::Raises);
#include <functional>
#include <string>
#include <vector>

#include "bridge/ObjCRuntime.h"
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

inline void AddGraphRows(Table& table, const GraphSend& send, const std::vector<GraphPair>& pairs, Expect expect) {
  for (const GraphPair& pair : pairs)
    table.Row(send.send + "(" + pair.label + ")", expect, [send, pair] { send.call(pair.one, pair.other); });
}

} // namespace Cocoa::Sweep

#pragma once
// Positions of a node list's elements by their "name" field, so that finding
// the first element of a name does not walk the list. It answers what a walk
// from position 0 would: the first element of the name (ignoring case), and
// the nameless elements passed on the way. It follows a list that grows at
// its end and is changed in place only where it last answered, as the
// merges change theirs; a list that shrinks, or that no longer holds the
// nodes an answer rests on, is indexed anew. A name is read when its element
// is first indexed: renaming an element already in the list (through a query
// result, say) is not seen, and lookups then answer by its former name.
// It also remembers which nameless elements a lookup has passed, so that
// each is reported once, however many lookups pass it later.
#include "framework/Xml.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class NodeNameIndex {
public:
  struct Answer {
    // Position of the first element of the name, -1 when there is none.
    int64_t Position = -1;
    // Positions of the elements without a name before Position (all of
    // them when Position is -1) that no earlier lookup passed, ascending.
    std::vector<size_t> NamelessPassedFirst;
  };

  // `name` must not be empty.
  Answer Find(const std::vector<fw::XmlNode>& list, std::string_view name);

private:
  void CatchUp(const std::vector<fw::XmlNode>& list);
  void Rebuild(const std::vector<fw::XmlNode>& list);
  void Enter(size_t position, const fw::XmlNode& node);
  void Leave(size_t position);
  Answer Lookup(const std::string& key) const;
  bool StillHolds(const std::vector<fw::XmlNode>& list, const Answer& answer) const;

  std::vector<fw::XmlNode> mNodes;
  std::vector<std::string> mKeys; // folded name per position, "" when nameless
  std::unordered_map<std::string, std::set<size_t>> mPositions;
  std::set<size_t> mNamelessUnpassed;
  std::unordered_set<fw::XmlNode> mPassed; // nameless elements already passed
  int64_t mLastAnswer = -1;
};

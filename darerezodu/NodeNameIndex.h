#pragma once
// Positions of a node list's elements by their "name" field, so that finding
// the first element of a name does not walk the list. It answers what a walk
// from position 0 would: the first element of the name (ignoring case), and
// the nameless elements passed on the way. It follows a list that grows at
// its end and is changed in place only where it last answered, as the
// merges change theirs; a list that shrinks, or that no longer holds the
// nodes an answer rests on, is indexed anew. The documents of the elements
// count their changes for it: after any change it did not hear of, every
// name is read anew, so that an element renamed in place (through a query
// result, say) is found by its new name and no longer by its old one.
// It also remembers which nameless elements a lookup has passed, so that
// each is reported once, however many lookups pass it later.
#include "framework/Xml.h"

#include <atomic>
#include <cstdint>
#include <memory>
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

  // Kept around a change to the element Find answers with, in place or by
  // putting another in its place, that changes nothing else: the index
  // follows it without reading every name anew.
  class OwnChange {
  public:
    explicit OwnChange(NodeNameIndex& index) : mIndex(index), mUpToDate(index.UpToDate()) {}
    ~OwnChange() {
      if (mUpToDate) mIndex.mChangesSeen = mIndex.mChanges->load();
    }
    OwnChange(const OwnChange&) = delete;
    OwnChange& operator=(const OwnChange&) = delete;

  private:
    NodeNameIndex& mIndex;
    bool mUpToDate;
  };

private:
  // No change to a document of its elements has gone unheard of.
  bool UpToDate() const { return mChanges->load() == mChangesSeen; }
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
  // Counted by the documents of the indexed elements.
  std::shared_ptr<std::atomic<uint64_t>> mChanges = std::make_shared<std::atomic<uint64_t>>(0);
  uint64_t mChangesSeen = 0;
};

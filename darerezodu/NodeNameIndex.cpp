/*
 * Finds the first element of a name through sorted sets of positions and checks the answer against
 * the list before giving it. While the change counter stands where Find last saw it, CatchUp
 * normally takes in only the last answered place and the new end; otherwise Rebuild reads every
 * name. mNodes and mKeys run parallel to the indexed list, and Enter and Leave keep mPositions and
 * mNamelessUnpassed in step with them.
 */
#include "darerezodu/NodeNameIndex.h"

#include "darerezodu/ZoXMLExtensions.h"
#include "framework/Text.h"

NodeNameIndex::Answer NodeNameIndex::Find(const std::vector<fw::XmlNode>& list,
                                          std::string_view name) {
  if (UpToDate()) {
    CatchUp(list);
  } else {
    Rebuild(list);
  }
  const std::string key = fw::FoldCase(name);
  Answer answer = Lookup(key);
  if (!StillHolds(list, answer)) {
    Rebuild(list);
    answer = Lookup(key);
  }
  mLastAnswer = answer.Position;
  // Rebuild does not touch this count: left behind, it would make every later Find rebuild.
  mChangesSeen = mChanges->load();
  for (size_t position : answer.NamelessPassedFirst) {
    mPassed.insert(mNodes[position]);
    mNamelessUnpassed.erase(position);
  }
  return answer;
}

void NodeNameIndex::CatchUp(const std::vector<fw::XmlNode>& list) {
  if (list.size() < mNodes.size()) {
    Rebuild(list);
    return;
  }
  // The caller may have put a merged element where the index last answered.
  if (mLastAnswer >= 0) {
    const size_t position = size_t(mLastAnswer);
    // Leave needs the old key, which Enter overwrites.
    Leave(position);
    Enter(position, list[position]);
  }
  // An element taken out anywhere shifts the ones after it.
  if (!mNodes.empty() &&
      (list.front() != mNodes.front() || list[mNodes.size() - 1] != mNodes.back())) {
    // With A, B, C indexed and A, C, D given, the third place holds D instead of C, and that leads
    // here.
    Rebuild(list);
    return;
  }
  for (size_t position = mNodes.size(); position < list.size(); ++position) {
    mNodes.emplace_back();
    mKeys.emplace_back();
    Enter(position, list[position]);
  }
}

void NodeNameIndex::Rebuild(const std::vector<fw::XmlNode>& list) {
  mNodes.assign(list.size(), fw::XmlNode());
  mKeys.assign(list.size(), std::string());
  mPositions.clear();
  mNamelessUnpassed.clear();
  mLastAnswer = -1;
  for (size_t position = 0; position < list.size(); ++position) Enter(position, list[position]);
}

void NodeNameIndex::Enter(size_t position, const fw::XmlNode& node) {
  mNodes[position] = node;
  node.OwnerDocument()->CountChangesIn(mChanges);
  mKeys[position] = fw::FoldCase(ZoXMLExtensions::ValueOfNodeWithName(node, "name"));
  if (mKeys[position].empty()) {
    // mPassed goes by node and outlives a rebuild, so an element reported once is not reported
    // again from a new position.
    if (!mPassed.contains(node)) mNamelessUnpassed.insert(position);
  } else {
    mPositions[mKeys[position]].insert(position);
  }
}

void NodeNameIndex::Leave(size_t position) {
  const std::string& key = mKeys[position];
  if (key.empty()) {
    mNamelessUnpassed.erase(position);
    return;
  }
  const auto entry = mPositions.find(key);
  if (entry == mPositions.end()) return;
  entry->second.erase(position);
  // Lookup reads the first position of whatever entry it finds, so no empty set may stay.
  if (entry->second.empty()) mPositions.erase(entry);
}

NodeNameIndex::Answer NodeNameIndex::Lookup(const std::string& key) const {
  Answer answer;
  const auto entry = mPositions.find(key);
  if (entry != mPositions.end()) answer.Position = int64_t(*entry->second.begin());
  // With unpassed nameless elements at 1, 4 and 6 and the answer at 5, this stops at 6 and yields
  // 1 and 4.
  const auto end = answer.Position < 0 ? mNamelessUnpassed.end()
                                       : mNamelessUnpassed.lower_bound(size_t(answer.Position));
  answer.NamelessPassedFirst.assign(mNamelessUnpassed.begin(), end);
  return answer;
}

bool NodeNameIndex::StillHolds(const std::vector<fw::XmlNode>& list, const Answer& answer) const {
  const auto holds = [&](size_t position) {
    return position < list.size() && list[position] == mNodes[position];
  };
  if (answer.Position >= 0 && !holds(size_t(answer.Position))) return false;
  for (size_t position : answer.NamelessPassedFirst) {
    if (!holds(position)) return false;
  }
  return true;
}

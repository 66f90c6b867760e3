#pragma once
// What the shims keep for GNUstep objects that have no room for it (the GNU
// runtime has no associated objects): a side table keyed by the object, which
// the object's class clears in a replaced dealloc. Objects are made and
// released on worker threads too.
#include <mutex>
#include <unordered_map>

#include "bridge/ObjCRuntime.h"

namespace Cocoa::Shims {

template <class State> class ObjectStates {
public:
  // The object's state; a fresh State when none was kept.
  State Of(id object) const {
    std::lock_guard lock(mMutex);
    const auto found = mStates.find(object);
    return found == mStates.end() ? State{} : found->second;
  }
  template <class F> void Change(id object, F&& change) {
    std::lock_guard lock(mMutex);
    change(mStates[object]);
  }
  void Forget(id object) {
    std::lock_guard lock(mMutex);
    mStates.erase(object);
  }

private:
  mutable std::mutex mMutex;
  std::unordered_map<id, State> mStates;
};

} // namespace Cocoa::Shims

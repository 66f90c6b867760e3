/*
 * Keeps a per-thread set of the collections being converted: a guard enters its collection's
 * address, raises when it is already there, and takes it out again when destroyed.
 */
#include "foundation/ConversionGuard.h"

#include <unordered_set>

#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

std::unordered_set<const void*>& CollectionsInConversion() {
  // Per thread, so two threads converting one collection do not collide.
  thread_local std::unordered_set<const void*> collections;
  return collections;
}

} // namespace

ConversionGuard::ConversionGuard(const void* collection) : mCollection(collection) {
  if (!CollectionsInConversion().insert(collection).second) {
    mCollection = nullptr;
    throw fw::InvalidArgumentException("A collection that contains itself cannot be converted.");
  }
}

ConversionGuard::~ConversionGuard() {
  if (mCollection) CollectionsInConversion().erase(mCollection);
}

} // namespace Cocoa

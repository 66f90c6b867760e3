#include "bridge/ConversionGuard.h"

#include <cstdint>
#include <deque>
#include <unordered_set>

#include "bridge/AutoreleasePool.h"
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/Structures.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

std::unordered_set<const void*>& CollectionsInConversion() {
  thread_local std::unordered_set<const void*> collections;
  return collections;
}

bool IsKindOf(Class cls, Class kind) {
  for (; cls && kind; cls = class_getSuperclass(cls))
    if (cls == kind) return true;
  return false;
}

void AppendArrayElements(id array, std::vector<id>& elements) {
  const auto count = Send<uint64_t>(array, "count");
  const size_t start = elements.size();
  elements.resize(start + count);
  Send<void>(array, "getObjects:range:", static_cast<void*>(elements.data() + start),
             NSMakeRange(0, int64_t(count)));
}

} // namespace

ConversionGuard::ConversionGuard(const void* collection) : mCollection(collection) {
  if (!CollectionsInConversion().insert(collection).second) {
    mCollection = nullptr;
    throw fw::InvalidArgumentException("A collection that contains itself has no end.");
  }
}

ConversionGuard::~ConversionGuard() {
  if (mCollection) CollectionsInConversion().erase(mCollection);
}

std::vector<id> CollectionElements(id object) {
  std::vector<id> elements;
  const Class cls = ObjectClass(object);
  if (IsKindOf(cls, CachedClass<"NSArray">())) {
    AppendArrayElements(object, elements);
    return elements;
  }
  std::vector<const char*> lists;
  if (IsKindOf(cls, CachedClass<"NSSet">())) lists = {"allObjects"};
  else if (IsKindOf(cls, CachedClass<"NSOrderedSet">())) lists = {"array"};
  else if (IsKindOf(cls, CachedClass<"NSDictionary">())) lists = {"allKeys", "allValues"};
  if (lists.empty()) return elements;
  // The arrays the elements come in are autoreleased; the collection holds the elements.
  AutoreleasePool pool;
  for (const char* list : lists) AppendArrayElements(Send<id>(object, list), elements);
  return elements;
}

namespace {

// A walk with a list of its own, not recursion: a collection may nest far
// deeper than the stack reaches. The guards mark the way from the object
// down; a collection whose every way has been walked joins `walked` and is
// not walked again, by this walk or by a later one given the same set.
void Walk(id object, std::unordered_set<id>& walked) {
  struct Visit {
    id collection;
    std::vector<id> elements;
    size_t next = 0;
  };
  std::deque<ConversionGuard> way;
  std::vector<Visit> visits;
  const auto enter = [&](id element) {
    if (walked.contains(element)) return;
    std::vector<id> elements = CollectionElements(element);
    if (elements.empty()) return;
    way.emplace_back(element);
    visits.push_back({element, std::move(elements)});
  };
  enter(object);
  while (!visits.empty()) {
    Visit& visit = visits.back();
    if (visit.next < visit.elements.size()) {
      enter(visit.elements[visit.next++]);
      continue;
    }
    walked.insert(visit.collection);
    visits.pop_back();
    way.pop_back();
  }
}

} // namespace

void RefuseEndless(id object) {
  std::unordered_set<id> walked;
  Walk(object, walked);
}

void RefuseEndlessComparison(const std::vector<id>& objects) {
  std::unordered_set<id> walked;
  id endless = nullptr;
  for (id object : objects) {
    if (object == endless) continue;
    try {
      Walk(object, walked);
    } catch (const fw::InvalidArgumentException&) {
      if (endless) throw;
      endless = object;
    }
  }
}

} // namespace Cocoa

#pragma once
// The guard of walks through objects that may reach themselves: the
// recursive conversions between framework values and native collections,
// and the look the send layer takes before GNUstep describes, compares,
// hashes into a collection or writes as a property list what a caller hands
// it, which GNUstep would descend into until the stack overflowed. An object
// that reaches itself, or nests deeper than a property list may, is refused
// instead (LWCFEnds, LWCFSearchEnds of our CoreFoundation layer: one walk
// for the C functions and the sends).
#include <cstddef>
#include <vector>

#include "bridge/Messaging.h"
#include "bridge/ObjCRuntime.h"

namespace Cocoa {

// Marks a collection as being converted for as long as it lives, one guard
// per level of a recursive conversion; entering a collection that is already
// being converted, or one more than kMaxNesting (the property-list reader's
// bound) deep, raises fw::InvalidArgumentException.
class ConversionGuard {
public:
  explicit ConversionGuard(const void* collection);
  ConversionGuard(const ConversionGuard&) = delete;
  ConversionGuard& operator=(const ConversionGuard&) = delete;
  ~ConversionGuard();

private:
  const void* mCollection;
};

// Raises fw::InvalidArgumentException when an object that holds others (a
// collection, an attributed string's attributes) reaches itself from the
// object, or the object nests deeper than a property list may: its
// description has no end. An object met twice on different ways (an array
// holding another twice) is no cycle.
void RefuseEndless(id object);

// Raises fw::InvalidArgumentException when two distinct objects each reach
// themselves or nest too deep, of the list or one of the list and one of the
// collection's members (a dictionary's keys), which a lookup or an insertion
// compares them with, and their comparison, followed as GNUstep compares,
// has no end (LWCFSearchEnds): a comparison with an object that ends, or
// with itself, ends, and so does one of two that differ early or come to
// the same objects.
void RefuseEndlessComparison(const std::vector<id>& objects, id collection = nullptr);

namespace detail {

struct GuardedSend;
struct VariadicSend;

// What the send layer's look (below) does for a receiver's class and a
// selector, found once per class and selector: the selector's rows of the
// table for the class, and its first row of the variadic table for it
// (nullptr: the table does not know it).
struct GuardPlan {
  std::vector<const GuardedSend*> rows;
  const VariadicSend* variadic = nullptr;

  // Whether a send of `count` arguments, `declared` of them the method's
  // declared ones, is looked at at all.
  bool Looks(size_t count, size_t declared) const { return !rows.empty() || count > declared; }
};

GuardPlan PlanGuard(id receiver, SEL selector);

// The send layer's look before a send: a selector that hands the receiver or
// an argument to a description, a comparison, a hash table or a property-list
// writer (one table of them, by the receiver's kind) is refused as
// RefuseEndless and RefuseEndlessComparison refuse; a property-list writer
// (of a file, data, a pasteboard, or the defaults, which GNUstep writes
// out) also refuses with fw::InvalidArgumentException what is no property
// list it writes and reads back (CFPropertyListIsValid: no URL, no date its
// calendar cannot name in a text form), and the keyed archiver, by its class
// methods, its own encoders of objects and an object's encodeWithCoder:
// handed it, what it cannot encode (LWCFKeyedArchiverTakes), saying so. A
// selector sent to each member of a collection, or performed now or later
// (a run loop's or a timer's perform), is looked at as the table looks at
// it, and so is a cancellation that compares the object it names with
// those queued. The plan names the rows: a send that has none costs
// nothing. The arguments are those the method receives: a text handed for
// an object is the string made of it. Those past the
// `declared` ones are a variadic method's, read as declared ones are (an
// object handed as a pointer type too) and looked at as the method uses
// them (a second table): a format's "%@" objects (its conversions read as
// GNUstep's formatter reads them; each object past the declared arguments
// where that reading is in doubt) and a predicate format's "%K" key paths
// are refused as RefuseEndless refuses, a set's objects and
// a dictionary's keys as RefuseEndlessComparison refuses; a list keeps its
// objects, a predicate its constants, unlooked at. Each object past the
// declared arguments of a variadic method the table does not know is
// refused as RefuseEndless refuses.
void RefuseEndlessSend(const GuardPlan& plan, id receiver, const Argument* arguments, size_t count, size_t declared);

// Whether the table has a row for the selector.
bool IsGuarded(SEL selector);

// Whether the table of variadic methods knows what the selector's method
// does with the arguments past its declared ones.
bool KnowsVariadic(SEL selector);

} // namespace detail

} // namespace Cocoa

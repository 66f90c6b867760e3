#pragma once
// The guard of recursive conversions between framework values and native
// collections: a collection that contains itself is refused instead of
// recursing without end. Needs only the framework, so the CoreFoundation
// wrappers below this folder use it too.

namespace Cocoa {

// Marks a collection as being converted for as long as it lives; entering a
// collection that is already being converted raises
// fw::InvalidArgumentException.
class ConversionGuard {
public:
  explicit ConversionGuard(const void* collection);
  ConversionGuard(const ConversionGuard&) = delete;
  ConversionGuard& operator=(const ConversionGuard&) = delete;
  ~ConversionGuard();

private:
  const void* mCollection;
};

} // namespace Cocoa

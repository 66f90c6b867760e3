// NSAttributedString: the link at a position as a URL, which GNUstep lacks.
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/Structures.h"
#include "native/shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

// A link held as a URL is answered as it is; one held as text becomes a URL.
id URLAtIndex(id self, SEL, uint64_t index, NSRange* effectiveRange) {
  return Guarded<id>([&]() -> id {
    id link = Send<id>(self, "attribute:atIndex:effectiveRange:", ExportedString("NSLinkAttributeName"), index,
                       effectiveRange);
    if (!link) return nullptr;
    if (InheritsFromClass(link, "NSURL")) return link;
    if (!InheritsFromClass(link, "NSString")) return nullptr;
    return Send<id>(NSClassFromString("NSURL"), "URLWithString:", link);
  });
}

} // namespace

std::span<const Shim> TextShims() {
  static const Shim shims[] = {
      {"NSAttributedString", "URLAtIndex:effectiveRange:", "@@:Q^{_NSRange=QQ}", AsIMP(&URLAtIndex)},
  };
  return shims;
}

} // namespace Cocoa::Shims

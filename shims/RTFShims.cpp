// The guard of GNUstep's RTF converter: every RTF it reads (attributed
// strings from data, files and RTFD, text views' RTF, the pasteboard) passes
// through -[RTFConsumer parseRTF:documentAttributes:class:], which crashes on
// malformed fields. Data the converter cannot survive is answered with nil,
// as the converter answers what it cannot read; a harmless shape of a file
// (a blank line before it, its last braces cut off or doubled, a DOS
// end-of-file byte) is handed on in the guard's normal form. The converter lives in a
// bundle GNUstep loads on first use; the shim is installed when it loads.
#include "bridge/Messaging.h"
#include "shims/RTFGuard.h"
#include "shims/ShimTables.h"

#include <optional>
#include <string>
#include <string_view>

namespace Cocoa::Shims {

namespace {

IMP gParseRTF = nullptr;

id ParseRTF(id self, SEL selector, id data, id* documentAttributes, Class cls) {
  const auto* bytes = static_cast<const char*>(Send<const void*>(data, "bytes"));
  const std::string_view rtf(bytes, bytes ? Send<uint64_t>(data, "length") : 0);
  const std::optional<std::string> readable = RTFForTheConverter(rtf);
  if (!readable) return nullptr;
  if (*readable != rtf)
    data = Send<id>(objc_getClass("NSData"), "dataWithBytes:length:", static_cast<const void*>(readable->data()),
                    uint64_t(readable->size()));
  return AsFunction<id(id, SEL, id, id*, Class)>(gParseRTF)(self, selector, data, documentAttributes, cls);
}

const Shim kRTFShims[] = {
    {"RTFConsumer", "parseRTF:documentAttributes:class:", "@@:@^@#", GuardedIMP<&ParseRTF>(), false, true,
     &gParseRTF},
};

} // namespace

std::span<const Shim> RTFShims() { return kRTFShims; }

} // namespace Cocoa::Shims

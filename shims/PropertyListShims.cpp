// GNUstep's XML property-list parser, which every reader of the XML form
// goes through (NSPropertyListSerialization, a text's propertyList, the
// collections' files, the defaults, a pasteboard item's list): it takes an
// element's text as NSXMLParser hands it on, and inherits a parser:foundCDATA:
// that does nothing, so the text of a CDATA section was dropped (a <string>
// read as "", two <key>s as one). The section's bytes are handed on as text
// is, a section reading as the same text escaped would.
#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

const PrivateDetail kTextTaken[] = {
    {PrivateDetail::InstanceMethod, "GSXMLPListParser", "parser:foundCharacters:", "v@:@@"}};

// Bytes that are no UTF-8 end the parse, as they do in a text outside a
// section.
void FoundCDATA(id self, SEL, id parser, id data) {
  constexpr uint64_t kUTF8 = 4; // NSUTF8StringEncoding
  id text = Send<id>(Send<id>(CachedClass<"NSString">(), "alloc"), "initWithData:encoding:", data, kUTF8);
  if (!text) {
    Send<void>(parser, "abortParsing");
    return;
  }
  Send<void>(self, "parser:foundCharacters:", parser, text);
  ReleaseQuietly(text);
}

const Shim kPropertyListShims[] = {
    {"GSXMLPListParser", "parser:foundCDATA:", "v@:@@", GuardedIMP<&FoundCDATA>(), false, false, nullptr, kTextTaken},
};

} // namespace

std::span<const Shim> PropertyListShims() { return kPropertyListShims; }

} // namespace Cocoa::Shims

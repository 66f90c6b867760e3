// libFuzzer target for RTF import: each input goes through the guard of
// GNUstep's RTF converter, and what the guard lets through, in the form it
// gives, is read by the real converter ("initWithRTF:documentAttributes:"),
// as the shim on -[RTFConsumer parseRTF:...] does in the application. The guard is built
// with coverage; GNUstep is not, so the fuzzer learns the guard's paths and
// the converter shows whether what they let through is survived.
#include "shims/RTFGuard.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The little of the GNU Objective-C runtime this needs (gcc's headers are
// not clang's), and GNUstep GUI's start of its back end, which the
// converter's fonts need; it opens no display.
extern "C" {
typedef struct objc_object* id;
typedef const struct objc_selector* SEL;
typedef id (*IMP)(id, SEL, ...);
id objc_getClass(const char* name);
SEL sel_registerName(const char* name);
IMP objc_msg_lookup(id receiver, SEL selector);
unsigned char initialize_gnustep_backend(void);
}

namespace {

template <class R, class... A> R Send(id receiver, const char* selector, A... arguments) {
  SEL sel = sel_registerName(selector);
  return reinterpret_cast<R (*)(id, SEL, A...)>(objc_msg_lookup(receiver, sel))(receiver, sel, arguments...);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  initialize_gnustep_backend();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<std::string> rtf =
      Cocoa::Shims::RTFForTheConverter(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!rtf) return 0;
  id pool = Send<id>(Send<id>(objc_getClass("NSAutoreleasePool"), "alloc"), "init");
  try {
    id bytes = Send<id>(objc_getClass("NSData"), "dataWithBytes:length:", static_cast<const void*>(rtf->data()),
                        static_cast<unsigned long>(rtf->size()));
    id text = Send<id>(objc_getClass("NSAttributedString"), "alloc");
    text = Send<id>(text, "initWithRTF:documentAttributes:", bytes, static_cast<id*>(nullptr));
    Send<void>(text, "release");
  } catch (...) {
    // A native exception is answered, not a crash: the bridge turns it into a C++ one.
  }
  Send<void>(pool, "release");
  return 0;
}

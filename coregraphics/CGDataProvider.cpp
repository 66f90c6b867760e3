/*
 * Creates data providers from a data object or a URL through one shared helper that differs only
 * in the native function name. Both creators return a reference the wrapper then owns.
 */
#include "coregraphics/CGDataProvider.h"

#include "corefoundation/CFData.h"
#include "corefoundation/CFURL.h"
#include "native/coregraphics/CoreGraphics.h"

namespace CoreGraphics {

namespace {

// A Nil source makes no native call and yields null.
template <class W> const void* ProviderOver(std::string_view function, const fw::Ref<W>& source) {
  return source ? CallFunction<const void*(const void*)>(function, source->Reference()) : nullptr;
}

} // namespace

CGDataProvider::CGDataProvider(const fw::Ref<CoreFoundation::CFData>& data)
    : CGDataProvider(CoreFoundation::CFTypeRef{ProviderOver("CGDataProviderCreateWithCFData", data)}, true) {}
CGDataProvider::CGDataProvider(const fw::Ref<CoreFoundation::CFURL>& url)
    : CGDataProvider(CoreFoundation::CFTypeRef{ProviderOver("CGDataProviderCreateWithURL", url)}, true) {}

uint64_t CGDataProvider::ClassID() {
  static const uint64_t id = CGDataProviderGetTypeID();
  return id;
}

// The native copy arrives already retained, so Owned takes it over without another retain.
fw::Ref<CoreFoundation::CFData> CGDataProvider::CopyData() const {
  return Owned<CoreFoundation::CFData>(Call<const void*()>("CGDataProviderCopyData"));
}

} // namespace CoreGraphics

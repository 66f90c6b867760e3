#pragma once
// CoreFoundation::CFURL: a native URL. This holds what framework loading and
// the bundles need: file URLs from POSIX paths, appending a component, the
// URL's texts and the folder item it names.
#include <string>

#include "corefoundation/CFType.h"
#include "framework/FolderItem.h"
#include "framework/Ref.h"

namespace CoreFoundation {

class CFURL : public CFType {
public:
  CFURL(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}

  static uint64_t ClassID();
  // An empty URL when the system refuses the path.
  static fw::Ref<CFURL> CreateFromPOSIXPath(const std::string& path, bool isDirectory);

  // A new empty URL for an empty URL.
  fw::Ref<CFURL> AbsoluteURL() const;
  fw::Ref<CFURL> AppendComponent(const std::string& component, bool isDirectory) const;
  // The text as written (relative to its base) and as an absolute URL; "" for an empty URL.
  std::string RelativeURL() const;
  std::string StringValue() const;
  fw::Variant VariantValue() const override { return StringValue(); }
  // The folder item the URL names; Nil for an empty URL.
  fw::Ref<fw::FolderItem> Item() const;
};

} // namespace CoreFoundation

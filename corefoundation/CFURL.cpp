#include "corefoundation/CFURL.h"

#include "corefoundation/CFStringRef.h"
#include "corefoundation/ModuleFunctions.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

::CFURLRef Native(const void* ref) { return static_cast<::CFURLRef>(ref); }

} // namespace

uint64_t CFURL::ClassID() {
  static const uint64_t id = CFURLGetTypeID();
  return id;
}

fw::Ref<CFURL> CFURL::CreateFromPOSIXPath(const std::string& path, bool isDirectory) {
  CFStringRef native(path);
  return fw::New<CFURL>(CFTypeRef{CFURLCreateWithFileSystemPath(nullptr, static_cast<::CFStringRef>(native.Get()),
                                                                kCFURLPOSIXPathStyle, isDirectory)},
                        true);
}

fw::Ref<CFURL> CFURL::AbsoluteURL() const {
  return fw::New<CFURL>(CFTypeRef{*this ? CFURLCopyAbsoluteURL(Native(Handle().ref)) : nullptr}, true);
}

fw::Ref<CFURL> CFURL::AppendComponent(const std::string& component, bool isDirectory) const {
  if (!*this) return fw::New<CFURL>(CFTypeRef{}, true);
  CFStringRef native(component);
  return fw::New<CFURL>(CFTypeRef{CFURLCreateCopyAppendingPathComponent(
                            nullptr, Native(Handle().ref), static_cast<::CFStringRef>(native.Get()), isDirectory)},
                        true);
}

std::string CFURL::RelativeURL() const { return *this ? RetainedStringValue(CFURLGetString(Native(Handle().ref))) : ""; }

std::string CFURL::StringValue() const { return *this ? AbsoluteURL()->RelativeURL() : ""; }

fw::Ref<fw::FolderItem> CFURL::Item() const { return *this ? fw::FolderItem::FromURLPath(StringValue()) : nullptr; }

} // namespace CoreFoundation

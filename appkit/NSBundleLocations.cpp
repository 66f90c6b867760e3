// The bundle's standard locations as paths, URLs and folder items.
#include "appkit/NSBundle.h"

#include "bridge/FileRoad.h"
#include "bridge/VersionGates.h"
#include "foundation/NSURL.h"

namespace Cocoa {
namespace {

// With a false gate this returns before the send, so a selector that an older system lacks never
// reaches the bundle. The answer is wrapped as borrowed because a getter gives its caller no
// reference to release.
fw::Ref<NSURL> GatedURL(bool gate, const NSObject& bundle, const char* selector) {
  if (!gate) return nullptr;
  return WrapBorrowed<NSURL>(Send<id>(bundle.ConvertedId(), selector));
}

} // namespace

fw::Ref<fw::FolderItem> NSBundle::GetDirectory(const fw::Ref<NSURL>& url) { return FileRoad::FolderItemOf(IdOf(url)); }

// Takes the native URL directly, so the ungated members need no NSURL wrapper.
fw::Ref<fw::FolderItem> NSBundle::BundleDirectoryOf(id url) { return FileRoad::FolderItemOf(url); }

// Sends the selector itself instead of calling BundleURL, so neither the 10.6 gate nor a
// subclass's override of that getter applies here or in the resources form below.
fw::Ref<fw::FolderItem> NSBundle::BundleDirectoryUngated() const { return BundleDirectoryOf(Send<id>("bundleURL")); }

fw::Ref<fw::FolderItem> NSBundle::ResourcesDirectoryUngated() const {
  return BundleDirectoryOf(Send<id>("resourceURL"));
}

// The path getters carry no gate: below 10.6 BundlePath still asks the bundle, while BundleURL is
// Nil and BundleDirectory, built from it, is Nil too.
std::string NSBundle::BundlePath() const { return Send<std::string>("bundlePath"); }
fw::Ref<NSURL> NSBundle::BundleURL() const { return GatedURL(Carbon::IsSnowLeopard(), *this, "bundleURL"); }
fw::Ref<fw::FolderItem> NSBundle::BundleDirectory() const { return GetDirectory(BundleURL()); }

std::string NSBundle::ResourcePath() const { return Send<std::string>("resourcePath"); }
fw::Ref<NSURL> NSBundle::ResourceURL() const { return GatedURL(Carbon::IsSnowLeopard(), *this, "resourceURL"); }
fw::Ref<fw::FolderItem> NSBundle::ResourcesDirectory() const { return GetDirectory(ResourceURL()); }

std::string NSBundle::ExecutablePath() const { return Send<std::string>("executablePath"); }
// The constant true means this selector is sent on every version; GatedURL is used just for the
// shared send and wrap.
fw::Ref<NSURL> NSBundle::ExecutableURL() const { return GatedURL(true, *this, "executableURL"); }
fw::Ref<fw::FolderItem> NSBundle::ExecutableFile() const { return GetDirectory(ExecutableURL()); }

std::string NSBundle::PrivateFrameworksPath() const { return Send<std::string>("privateFrameworksPath"); }
fw::Ref<NSURL> NSBundle::PrivateFrameworksURL() const {
  return GatedURL(Carbon::IsSnowLeopard(), *this, "privateFrameworksURL");
}
fw::Ref<fw::FolderItem> NSBundle::PrivateFrameworksDirectory() const { return GetDirectory(PrivateFrameworksURL()); }

std::string NSBundle::SharedFrameworksPath() const { return Send<std::string>("sharedFrameworksPath"); }
fw::Ref<NSURL> NSBundle::SharedFrameworksURL() const {
  return GatedURL(Carbon::IsSnowLeopard(), *this, "sharedFrameworksURL");
}
fw::Ref<fw::FolderItem> NSBundle::SharedFrameworksDirectory() const { return GetDirectory(SharedFrameworksURL()); }

std::string NSBundle::SharedSupportPath() const { return Send<std::string>("sharedSupportPath"); }
fw::Ref<NSURL> NSBundle::SharedSupportURL() const {
  return GatedURL(Carbon::IsSnowLeopard(), *this, "sharedSupportURL");
}
fw::Ref<fw::FolderItem> NSBundle::SharedSupportDirectory() const { return GetDirectory(SharedSupportURL()); }

std::string NSBundle::BuiltInPlugInsPath() const { return Send<std::string>("builtInPlugInsPath"); }
fw::Ref<NSURL> NSBundle::BuiltInPlugInsURL() const { return GatedURL(true, *this, "builtInPlugInsURL"); }
fw::Ref<fw::FolderItem> NSBundle::BuiltInPlugInsDirectory() const { return GetDirectory(BuiltInPlugInsURL()); }

// Needs the later 10.7 gate: on 10.6 this is Nil without a send, although the Snow Leopard getters
// above already reach the bundle.
fw::Ref<NSURL> NSBundle::AppStoreReceiptURL() const { return GatedURL(Carbon::IsLion(), *this, "appStoreReceiptURL"); }
fw::Ref<fw::FolderItem> NSBundle::AppStoreReceiptDirectory() const { return GetDirectory(AppStoreReceiptURL()); }

} // namespace Cocoa

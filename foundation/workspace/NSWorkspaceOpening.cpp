// Cocoa::NSWorkspace: opening, revealing and launching; volumes and the
// desktop picture.
#include "appkit/NSImage.h"
#include "appkit/NSRunningApplication.h"
#include "appkit/NSScreen.h"
#include "appkit/NSView.h"
#include "bridge/FileManager.h"
#include "bridge/FileRoad.h"
#include "bridge/services/NSError.h"
#include "corefoundation/CFArray.h"
#include "corefoundation/CFURL.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"
#include "foundation/workspace/NSWorkspace.h"
#include "foundation/workspace/WorkspaceSend.h"
#include "framework/Exceptions.h"

namespace Cocoa {

using WorkspaceSend::Workspace;

namespace {

// Opens and reveals files, finds and starts applications, ejects volumes and handles the desktop
// picture, all by sending to the shared workspace. The OpenFile overloads first get a path from
// OpenablePath and stop when there is none; both reveal members ask RespondsToReveal before they
// build their array. Members that report a native error go through ReportingError, which adds the
// trailing error argument. FromReference lets Core Foundation references travel as objects, which
// works because CFURL and CFArray are toll-free bridged with NSURL and NSArray; it only casts, so
// the owner must outlive the send.
id FromReference(const void* reference) { return static_cast<id>(const_cast<void*>(reference)); }

// The lookups answer with an empty path when they find nothing; that becomes Nil here, and
// FromNativePath isn't called with an empty string.
fw::Ref<fw::FolderItem> ItemAtAnsweredPath(const std::string& path) {
  return path.empty() ? nullptr : fw::FolderItem::FromNativePath(path);
}

// A file or folder the road finds for the item: an opener is handed no
// missing file, fifo or device.
std::optional<std::string> OpenablePath(const fw::Ref<fw::FolderItem>& file) {
  if (!file) return std::nullopt;
  // Folders are let through along with regular files because packages, application bundles among
  // them, are directories on disk. Callers send the path returned here, not the item's own.
  return FileRoad::ReadablePath(FileManager::POSIXPath(file), FileRoad::RegularFile | FileRoad::Folder);
}

bool RespondsToReveal() {
  // In Objective-C, sending a selector the receiver doesn't implement raises an exception, so the
  // reveal members ask first. The answer isn't cached, since ReplaceSharedWorkspace can put in
  // another object with other abilities.
  return Cocoa::Send<bool>(Workspace(), "respondsToSelector:", sel_registerName("activateFileViewerSelectingURLs:"));
}

} // namespace

bool NSWorkspace::OpenFile(const fw::Ref<fw::FolderItem>& file) {
  const auto path = OpenablePath(file);
  // False stands both for an item without an openable path, where nothing is sent, and for a
  // refusal by the workspace.
  return path && Cocoa::Send<bool>(Workspace(), "openFile:", *path);
}

bool NSWorkspace::OpenFile(const fw::Ref<fw::FolderItem>& file, const fw::Ref<NSImage>& image, const NSPoint& point,
                           const fw::Ref<NSView>& view) {
  const auto path = OpenablePath(file);
  // Image and view aren't checked: Nil ones go out as nil, and only the file decides whether the
  // call is made.
  return path && Cocoa::Send<bool>(Workspace(), "openFile:fromImage:at:inView:", *path, IdOf(image), point, IdOf(view));
}

bool NSWorkspace::OpenFile(const fw::Ref<fw::FolderItem>& file, const std::string& application) {
  const auto path = OpenablePath(file);
  return path && Cocoa::Send<bool>(Workspace(), "openFile:withApplication:", *path, application);
}

bool NSWorkspace::OpenFile(const fw::Ref<fw::FolderItem>& file, const std::string& application, bool deactivate) {
  const auto path = OpenablePath(file);
  if (!path) return false;
  // Two sends are needed because nil and a string are arguments of different types. With nil
  // AppKit picks the default application. The overload without `deactivate` makes no such
  // distinction and sends the name as given.
  if (application.empty())
    return Cocoa::Send<bool>(Workspace(), "openFile:withApplication:andDeactivate:", *path, id(nullptr), deactivate);
  return Cocoa::Send<bool>(Workspace(), "openFile:withApplication:andDeactivate:", *path, application, deactivate);
}

bool NSWorkspace::OpenURL(const fw::Ref<NSURL>& url) {
  return Cocoa::Send<bool>(Workspace(), "openURL:", IdOf(url));
}

bool NSWorkspace::SelectFile(const fw::Ref<fw::FolderItem>& file) {
  return file && Cocoa::Send<bool>(Workspace(), "selectFile:inFileViewerRootedAtPath:", FileManager::POSIXPath(file),
                            std::string());
}

bool NSWorkspace::RevealFiles(const std::vector<fw::Ref<fw::FolderItem>>& files) {
  if (files.empty() || !RespondsToReveal()) return false;
  // The array must stay in scope until the send below is over, as FromReference retains nothing.
  CoreFoundation::CFMutableArray urls(0);
  for (const auto& file : files) urls.Append(fw::New<CoreFoundation::CFURL>(file, false));
  Cocoa::Send<void>(Workspace(), "activateFileViewerSelectingURLs:", FromReference(urls.Reference()));
  // The native method returns nothing, so True means only that the request was sent. A list
  // holding just one Nil element also gets here: it isn't empty, so the guard lets it pass.
  return true;
}

void NSWorkspace::RevealFileURLs(const std::vector<fw::Ref<NSURL>>& urls) {
  if (urls.empty() || !RespondsToReveal()) return;
  // A Nil element throws while the array is built, before the send, so no part of the list is
  // revealed. The copy into base-class references is what CreateWithObjects requires.
  auto array = NSArray::CreateWithObjects(std::vector<fw::Ref<NSObject>>(urls.begin(), urls.end()));
  Cocoa::Send<void>(Workspace(), "activateFileViewerSelectingURLs:", IdOf(array));
}

bool NSWorkspace::ShowSearchResults(const std::string& query) {
  return Cocoa::Send<bool>(Workspace(), "showSearchResultsForQueryString:", query);
}

fw::Ref<fw::FolderItem> NSWorkspace::ApplicationFile(const std::string& application) {
  return ItemAtAnsweredPath(Cocoa::Send<std::string>(Workspace(), "fullPathForApplication:", application));
}

fw::Ref<fw::FolderItem> NSWorkspace::BundleFile(const std::string& bundleIdentifier) {
  return ItemAtAnsweredPath(Cocoa::Send<std::string>(Workspace(), "absolutePathForAppBundleWithIdentifier:", bundleIdentifier));
}

fw::Ref<NSURL> NSWorkspace::ApplicationURL(const std::string& bundleIdentifier) {
  return WrapBorrowed<NSURL>(Cocoa::Send<id>(Workspace(), "URLForApplicationWithBundleIdentifier:", bundleIdentifier));
}

fw::Ref<NSURL> NSWorkspace::URLForApplicationWithBundleIdentifier(const std::string& bundleIdentifier) {
  // Same send as ApplicationURL, different wrapping: for an unknown identifier that one gives Nil,
  // this one a wrapper without an object. Testing the reference alone tells nothing here.
  return WrapAlways<NSURL>(Cocoa::Send<id>(Workspace(), "URLForApplicationWithBundleIdentifier:", bundleIdentifier));
}

fw::Ref<NSURL> NSWorkspace::ApplicationURLForFileURL(const fw::Ref<NSURL>& document) {
  return WrapBorrowed<NSURL>(
      Cocoa::Send<id>(Workspace(), "URLForApplicationToOpenURL:", IdOf(document)));
}

fw::Ref<CoreFoundation::CFURL> NSWorkspace::URLForAppToOpenURL(const fw::Ref<CoreFoundation::CFURL>& document) {
  if (!Workspace()) return nullptr;
  // Must come before the send, which dereferences `document`.
  if (!document) throw fw::NilObjectException("NSWorkspace.URLForAppToOpenURL: no URL.");
  id answer = Cocoa::Send<id>(Workspace(), "URLForApplicationToOpenURL:", FromReference(document->Reference()));
  // Under Cocoa's naming rules the answer isn't owned by the caller, so the new wrapper must not
  // treat it as a reference handed over to it.
  return answer ? fw::New<CoreFoundation::CFURL>(CoreFoundation::CFTypeRef{answer}, false) : nullptr;
}

bool NSWorkspace::LaunchApplication(const std::string& application) {
  return Cocoa::Send<bool>(Workspace(), "launchApplication:", application);
}

bool NSWorkspace::LaunchApplication(const std::string& application, bool showIcon, bool autolaunch) {
  return Cocoa::Send<bool>(Workspace(), "launchApplication:showIcon:autolaunch:", application, showIcon, autolaunch);
}

fw::Ref<NSRunningApplication> NSWorkspace::LaunchApplication(const fw::Ref<NSURL>& application, uint32_t options,
                                                             const fw::Ref<NSDictionary>& configuration,
                                                             fw::Ref<NSError>& error) {
  // The native options are an NSUInteger, 64 bits wide on 64-bit systems, hence the widening: the
  // argument's type has to match what the method reads.
  id answer = WorkspaceSend::ReportingError<id>(error, "launchApplicationAtURL:options:configuration:error:",
                                     IdOf(application), uint64_t(options),
                                     IdOf(configuration));
  return WrapBorrowed<NSRunningApplication>(answer);
}

void NSWorkspace::HideOtherApplications() { Cocoa::Send<void>(Workspace(), "hideOtherApplications"); }

bool NSWorkspace::UnmountAndEjectDevice(const fw::Ref<fw::FolderItem>& volume) {
  return volume && Cocoa::Send<bool>(Workspace(), "unmountAndEjectDeviceAtPath:", FileManager::POSIXPath(volume));
}

bool NSWorkspace::UnmountAndEjectDevice(const fw::Ref<NSURL>& volume, fw::Ref<NSError>& error) {
  // Unlike the folder-item overload, this one doesn't stop at Nil: the volume is sent as nil, and
  // the result is whatever the workspace reports.
  return WorkspaceSend::ReportingError<bool>(error, "unmountAndEjectDeviceAtURL:error:", IdOf(volume));
}

fw::Ref<NSURL> NSWorkspace::DesktopImageURL(const fw::Ref<NSScreen>& screen) {
  return WrapBorrowed<NSURL>(Cocoa::Send<id>(Workspace(), "desktopImageURLForScreen:", IdOf(screen)));
}

bool NSWorkspace::SetDesktopImageURL(const fw::Ref<NSScreen>& screen, const fw::Ref<NSDictionary>& options,
                                     fw::Ref<NSError>& error, const fw::Ref<NSURL>& picture) {
  // The selector's order differs from this member's: picture, screen, options, with the error slot
  // last. Keep it when editing, since the native side sees plain objects and can't tell them apart
  // by type.
  return WorkspaceSend::ReportingError<bool>(error, "setDesktopImageURL:forScreen:options:error:",
                                  IdOf(picture), IdOf(screen),
                                  IdOf(options));
}

// Keys for the configuration dictionary of the LaunchApplication overload that takes a URL. Like
// the operation names they come from NSStringConstant, not from StringConstant, which reads the
// system's exported values.
fw::Ref<NSString> NSWorkspace::NSWorkspaceLaunchConfigurationAppleEvent() {
  return NSStringConstant("NSWorkspaceLaunchConfigurationAppleEvent");
}
fw::Ref<NSString> NSWorkspace::NSWorkspaceLaunchConfigurationArchitecture() {
  return NSStringConstant("NSWorkspaceLaunchConfigurationArchitecture");
}
fw::Ref<NSString> NSWorkspace::NSWorkspaceLaunchConfigurationArguments() {
  return NSStringConstant("NSWorkspaceLaunchConfigurationArguments");
}
fw::Ref<NSString> NSWorkspace::NSWorkspaceLaunchConfigurationEnvironment() {
  return NSStringConstant("NSWorkspaceLaunchConfigurationEnvironment");
}
// This key and the two after it belong in the options dictionary given to SetDesktopImageURL.
fw::Ref<NSString> NSWorkspace::NSWorkspaceDesktopImageAllowClippingKey() {
  return NSStringConstant("NSWorkspaceDesktopImageAllowClippingKey");
}
fw::Ref<NSString> NSWorkspace::NSWorkspaceDesktopImageFillColorKey() {
  return NSStringConstant("NSWorkspaceDesktopImageFillColorKey");
}
fw::Ref<NSString> NSWorkspace::NSWorkspaceDesktopImageScalingKey() {
  return NSStringConstant("NSWorkspaceDesktopImageScalingKey");
}

} // namespace Cocoa

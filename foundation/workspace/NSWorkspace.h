#pragma once
// Cocoa::NSWorkspace: the desktop's shared workspace. Almost every member is
// static and sends to the one cached wrapper of the native shared workspace:
// its notification centre and keys (NSWorkspace.cpp), running applications
// (NSWorkspaceApplications.cpp), opening, revealing and launching
// (NSWorkspaceOpening.cpp), file operations (NSWorkspaceFileOperations.cpp),
// icons, file information and type identifiers (NSWorkspaceFiles.cpp).
//
// An instance made with the default constructor holds no native object; it
// observes every notification of the workspace's centre and raises one event
// per known name. GNUstep's centre delivers only while the run loop turns.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/NSObject.h"
#include "bridge/services/NotificationObserver.h"
#include "bridge/Structures.h"
#include "framework/FolderItem.h"
#include "framework/Ref.h"

namespace CoreFoundation {
class CFURL;
}

namespace Cocoa {

class NSArray;
class NSDictionary;
class NSError;
class NSImage;
class NSNotification;
class NSNotificationCenter;
class NSRunningApplication;
class NSScreen;
class NSString;
class NSURL;
class NSView;

class NSWorkspace : public NSObject {
public:
  using NotificationEvent = std::function<void(const fw::Ref<NSNotification>&)>;
  using ApplicationEvent =
      std::function<void(const fw::Ref<NSNotification>&, const fw::Ref<NSRunningApplication>& application)>;
  using VolumeEvent =
      std::function<void(const fw::Ref<NSNotification>&, const fw::Ref<NSURL>& volume, const std::string& name)>;
  using RenameVolumeEvent =
      std::function<void(const fw::Ref<NSNotification>&, const fw::Ref<NSURL>& oldVolume, const std::string& oldName,
                         const fw::Ref<NSURL>& newVolume, const std::string& newName)>;
  using FileOperationEvent = std::function<void(const fw::Ref<NSNotification>&, int32_t operation)>;

  using NSObject::NSObject;
  // Observes the workspace's centre at once (mode 0); holds no native object.
  NSWorkspace();
  ~NSWorkspace() override;

  // ---- The shared workspace, its centre and keys ----
  // The one wrapper of the native shared workspace, made on the first call
  // (without the class it holds no object).
  static const fw::Ref<NSWorkspace>& SharedWorkspace();
  // Puts `workspace` in the shared wrapper's place and answers the previous
  // one: tests install a recording double this way. NilObjectException for
  // Nil, the shared wrapper kept.
  static fw::Ref<NSWorkspace> ReplaceSharedWorkspace(fw::Ref<NSWorkspace> workspace);
  // Nil when the workspace has no centre.
  static fw::Ref<NSNotificationCenter> NotificationCenter();
  // New strings whose text is their own name.
  static fw::Ref<NSString> NSWorkspaceApplicationKey();
  static fw::Ref<NSString> NSWorkspaceVolumeLocalizedNameKey();
  static fw::Ref<NSString> NSWorkspaceVolumeOldLocalizedNameKey();
  static fw::Ref<NSString> NSWorkspaceVolumeOldURLKey();
  static fw::Ref<NSString> NSWorkspaceVolumeURLKey();

  // ---- Running applications ----
  static fw::Ref<NSRunningApplication> FrontmostApplication();
  // One wrapper per native element, in order; empty for a nil answer.
  static std::vector<fw::Ref<NSRunningApplication>> RunningApplications();

  // ---- Opening, revealing and launching ----
  // Every member taking a folder item answers False, sending nothing, for Nil.
  static bool OpenFile(const fw::Ref<fw::FolderItem>& file);
  static bool OpenFile(const fw::Ref<fw::FolderItem>& file, const fw::Ref<NSImage>& image, const NSPoint& point,
                       const fw::Ref<NSView>& view);
  static bool OpenFile(const fw::Ref<fw::FolderItem>& file, const std::string& application);
  // An empty application name is sent as nil.
  static bool OpenFile(const fw::Ref<fw::FolderItem>& file, const std::string& application, bool deactivate);
  static bool OpenURL(const fw::Ref<NSURL>& url);
  static bool SelectFile(const fw::Ref<fw::FolderItem>& file);
  // False, sending nothing, for an empty list or where the workspace cannot
  // reveal; Nil elements are skipped.
  static bool RevealFiles(const std::vector<fw::Ref<fw::FolderItem>>& files);
  // Nothing for an empty list or where the workspace cannot reveal;
  // otherwise NilObjectException for a Nil element.
  static void RevealFileURLs(const std::vector<fw::Ref<NSURL>>& urls);
  static bool ShowSearchResults(const std::string& query);
  // Nil for an empty answer.
  static fw::Ref<fw::FolderItem> ApplicationFile(const std::string& application);
  static fw::Ref<fw::FolderItem> BundleFile(const std::string& bundleIdentifier);
  // Nil for a nil answer.
  static fw::Ref<NSURL> ApplicationURL(const std::string& bundleIdentifier);
  // Always a wrapper, without an object when no application is found.
  static fw::Ref<NSURL> URLForApplicationWithBundleIdentifier(const std::string& bundleIdentifier);
  static fw::Ref<NSURL> ApplicationURLForFileURL(const fw::Ref<NSURL>& document);
  // NilObjectException for a Nil URL (unless there is no workspace).
  static fw::Ref<CoreFoundation::CFURL> URLForAppToOpenURL(const fw::Ref<CoreFoundation::CFURL>& document);
  static bool LaunchApplication(const std::string& application);
  static bool LaunchApplication(const std::string& application, bool showIcon, bool autolaunch);
  // `error` receives the native error when there is one and is left alone
  // otherwise.
  static fw::Ref<NSRunningApplication> LaunchApplication(const fw::Ref<NSURL>& application, uint32_t options,
                                                         const fw::Ref<NSDictionary>& configuration,
                                                         fw::Ref<NSError>& error);
  static void HideOtherApplications();
  static bool UnmountAndEjectDevice(const fw::Ref<fw::FolderItem>& volume);
  static bool UnmountAndEjectDevice(const fw::Ref<NSURL>& volume, fw::Ref<NSError>& error);
  static fw::Ref<NSURL> DesktopImageURL(const fw::Ref<NSScreen>& screen);
  static bool SetDesktopImageURL(const fw::Ref<NSScreen>& screen, const fw::Ref<NSDictionary>& options,
                                 fw::Ref<NSError>& error, const fw::Ref<NSURL>& picture);
  static fw::Ref<NSString> NSWorkspaceLaunchConfigurationAppleEvent();
  static fw::Ref<NSString> NSWorkspaceLaunchConfigurationArchitecture();
  static fw::Ref<NSString> NSWorkspaceLaunchConfigurationArguments();
  static fw::Ref<NSString> NSWorkspaceLaunchConfigurationEnvironment();
  static fw::Ref<NSString> NSWorkspaceDesktopImageAllowClippingKey();
  static fw::Ref<NSString> NSWorkspaceDesktopImageFillColorKey();
  static fw::Ref<NSString> NSWorkspaceDesktopImageScalingKey();

  // ---- File operations ----
  // False, with `tag` untouched, for a Nil source; an empty name list is
  // sent as nil and a Nil destination as "".
  static bool PerformFileOperation(const std::string& operation, const fw::Ref<fw::FolderItem>& source,
                                   const fw::Ref<fw::FolderItem>& destination, const std::vector<std::string>& files,
                                   int64_t& tag);
  // The system's own operation names, read once per member.
  static bool PerformCopy(const fw::Ref<fw::FolderItem>& source, const fw::Ref<fw::FolderItem>& destination,
                          const std::vector<std::string>& files);
  static bool PerformMove(const fw::Ref<fw::FolderItem>& source, const fw::Ref<fw::FolderItem>& destination,
                          const std::vector<std::string>& files);
  static bool PerformMoveToTrash(const fw::Ref<fw::FolderItem>& source, const std::vector<std::string>& files);
  static bool PerformDestroy(const fw::Ref<fw::FolderItem>& source, const std::vector<std::string>& files);
  // Nothing is reported back; NilObjectException for a Nil element.
  static void DuplicateURLs(const std::vector<fw::Ref<NSURL>>& urls);
  static void RecycleURLs(const std::vector<fw::Ref<NSURL>>& urls);
  // New strings whose text is their own name (not the system's values).
  static fw::Ref<NSString> NSWorkspaceCompressOperation();
  static fw::Ref<NSString> NSWorkspaceCopyOperation();
  static std::string NSWorkspaceDecompressOperation();
  static fw::Ref<NSString> NSWorkspaceDecryptOperation();
  static fw::Ref<NSString> NSWorkspaceDestroyOperation();
  static fw::Ref<NSString> NSWorkspaceDuplicateOperation();
  static fw::Ref<NSString> NSWorkspaceEncryptOperation();
  static fw::Ref<NSString> NSWorkspaceLinkOperation();
  static fw::Ref<NSString> NSWorkspaceMoveOperation();
  static fw::Ref<NSString> NSWorkspaceRecycleOperation();

  // ---- Icons, file information and type identifiers ----
  // Always a wrapper; without an object for a Nil file (nothing is sent).
  static fw::Ref<NSImage> IconForFile(const fw::Ref<fw::FolderItem>& file);
  // Sets the file's icon; False, sending nothing, for a Nil file or image.
  static bool IconForFile(const fw::Ref<fw::FolderItem>& file, const fw::Ref<NSImage>& image, int64_t options);
  // Nil for an empty list or a nil answer; NilObjectException for a Nil element.
  static fw::Ref<NSImage> IconForFiles(const std::vector<fw::Ref<fw::FolderItem>>& files);
  static fw::Ref<NSImage> FileTypeIcon(const std::string& fileType);
  // The out-strings are overwritten whatever the answer ("" for none); for
  // a Nil file nothing is touched.
  static bool FileInfo(const fw::Ref<fw::FolderItem>& file, std::string& application, std::string& type);
  static bool FileSystemInfo(const fw::Ref<fw::FolderItem>& path, bool& removable, bool& writable,
                             bool& unmountable, std::string& description, std::string& type);
  static bool IsFilePackage(const fw::Ref<fw::FolderItem>& folder);
  static bool IsValidExtension(const std::string& extension, const std::string& type);
  // Always wrappers, without an object when the system has none.
  static fw::Ref<NSArray> FinderLabels();
  static fw::Ref<NSArray> FinderLabelColors();
  // The system's exported values; "" where none is exported.
  static std::string NSApplicationFileType();
  static std::string NSDirectoryFileType();
  static std::string NSFilesystemFileType();
  static std::string NSPlainFileType();
  static std::string NSShellCommandFileType();
  // False, sending nothing, when both are empty.
  static bool UTIConformsTo(const std::string& type, const std::string& conformsTo);
  static std::string UTILocalizedDescription(const std::string& type);
  // "" for a Nil file; `error` receives the native error when there is one.
  static std::string UTIOfFile(const fw::Ref<fw::FolderItem>& file, fw::Ref<NSError>& error);
  static std::string UTIPreferredFilenameExtension(const std::string& type);

  // ---- Events of an observing instance (raised only when set) ----
  NotificationEvent globalNSWorkspaceNotification;
  NotificationEvent NSWorkspaceActiveSpaceDidChangeNotification;
  ApplicationEvent NSWorkspaceDidActivateApplicationNotification;
  NotificationEvent NSWorkspaceDidChangeFileLabelsNotification;
  ApplicationEvent NSWorkspaceDidDeactivateApplicationNotification;
  ApplicationEvent NSWorkspaceDidHideApplicationNotification;
  ApplicationEvent NSWorkspaceDidLaunchApplicationNotification;
  VolumeEvent NSWorkspaceDidMountNotification;
  FileOperationEvent NSWorkspaceDidPerformFileOperationNotification;
  RenameVolumeEvent NSWorkspaceDidRenameVolumeNotification;
  ApplicationEvent NSWorkspaceDidTerminateApplicationNotification;
  ApplicationEvent NSWorkspaceDidUnhideApplicationNotification;
  VolumeEvent NSWorkspaceDidUnmountNotification;
  NotificationEvent NSWorkspaceDidWakeNotification;
  NotificationEvent NSWorkspaceOtherNotification;
  NotificationEvent NSWorkspaceScreensDidSleepNotification;
  NotificationEvent NSWorkspaceScreensDidWakeNotification;
  NotificationEvent NSWorkspaceSessionDidBecomeActiveNotification;
  NotificationEvent NSWorkspaceSessionDidResignActiveNotification;
  ApplicationEvent NSWorkspaceWillLaunchApplicationNotification;
  NotificationEvent NSWorkspaceWillPowerOffNotification;
  NotificationEvent NSWorkspaceWillSleepNotification;
  VolumeEvent NSWorkspaceWillUnmountNotification;

  // Observes the centre anew: mode 0 raises the events by name, mode 1 only
  // globalNSWorkspaceNotification, any other mode nothing. Without a centre
  // nothing changes.
  void RegisterNotifications(int64_t mode);

protected:
  static fw::Ref<NSString> NSStringConstant(const std::string& name);

private:
  void HandleNotification(const fw::Ref<NSNotification>& notification);
  static bool PerformOperation(const fw::Ref<fw::FolderItem>& source, const fw::Ref<fw::FolderItem>& destination,
                               const std::vector<std::string>& files, id operation);

  std::unique_ptr<NotificationObserver> mObserver;
};

} // namespace Cocoa

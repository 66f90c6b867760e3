#pragma once
// CoreFoundation::CFURL: a native URL, made from text (alone or relative to a
// base), from a folder item (resolving aliases on request) or from a POSIX
// path; its texts, path and components; bookmark data and alias resolution;
// and the resource properties of the item a file URL names.
//
// Linux has no HFS paths: that maker gives an empty URL. A file reference
// (FSRef) is a record of our own naming a path; a block shorter than one
// gives an empty URL.
// Empty URLs are valid values: "" for text, -1 for Port, false, and Nil for
// BaseURL, Item and every resource property.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corefoundation/CFBoolean.h"
#include "corefoundation/CFData.h"
#include "corefoundation/CFDate.h"
#include "corefoundation/CFNumber.h"
#include "corefoundation/CFString.h"
#include "corefoundation/CFType.h"
#include "framework/FolderItem.h"
#include "framework/MemoryBlock.h"
#include "framework/Ref.h"

namespace CoreFoundation {

class CFURL : public CFType, public std::enable_shared_from_this<CFURL> {
public:
  CFURL(CFTypeRef ref, bool owned) : CFType(ref, owned, ClassID()) {}
  // Text the system does not take as a URL (one holding a NUL among it)
  // gives an empty URL; the base may be Nil.
  CFURL(const fw::Ref<CFURL>& base, const std::string& text);
  explicit CFURL(const std::string& text);
  // A Nil item gives an empty URL. With resolveAliases an alias is resolved
  // to its target; when that fails the item is taken as the framework finds it.
  CFURL(const fw::Ref<fw::FolderItem>& item, bool resolveAliases);

  static uint64_t ClassID();
  // An empty URL when the system refuses the path.
  static fw::Ref<CFURL> CreateFromPOSIXPath(const std::string& path, bool isDirectory);
  static fw::Ref<CFURL> CreateFromHFSPath(const std::string& path, bool isDirectory);
  // NilObjectException for a Nil block.
  static fw::Ref<CFURL> CreateFromFSRef(const fw::Ref<fw::MemoryBlock>& fsRef);

  // Bookmarks. Nil files give Nil; a failure the system reports raises its
  // MacOSError. Empty property lists count as none.
  static fw::Ref<CFData> CreateBookmarkData(const fw::Ref<fw::FolderItem>& file, uint32_t options,
                                            const std::vector<std::string>& resourceProperties,
                                            const fw::Ref<fw::FolderItem>& relativeTo);
  static fw::Ref<CFData> CreateBookmarkDataFromFile(const fw::Ref<fw::FolderItem>& file);
  // NilObjectException for a Nil bookmark.
  static fw::Ref<CFURL> CreateByResolvingBookmarkData(const fw::Ref<CFData>& bookmark, bool& isStale, uint32_t options,
                                                      const std::vector<std::string>& resourceProperties,
                                                      const fw::Ref<fw::FolderItem>& relativeTo);
  static fw::Ref<CFURL> CreateByResolvingBookmarkData(const fw::Ref<CFData>& bookmark, uint32_t options,
                                                      const std::vector<std::string>& resourceProperties,
                                                      const fw::Ref<fw::FolderItem>& relativeTo);
  // This same wrapper (or, for one held outside a Ref, a new wrapper of the
  // same URL) when it is no alias, else the target's URL (Nil when
  // the system gives none). NilObjectException when the alias flag cannot be
  // read (an empty URL, a missing item).
  fw::Ref<CFURL> ResolveAlias(uint32_t options);

  // A new empty URL for an empty URL.
  fw::Ref<CFURL> AbsoluteURL() const;
  fw::Ref<CFURL> AppendComponent(const std::string& component, bool isDirectory) const;
  // Nil for an empty URL or one without a base.
  fw::Ref<CFURL> BaseURL() const;
  // The text as written (relative to its base) and as an absolute URL.
  std::string RelativeURL() const;
  std::string StringValue() const;
  fw::Variant VariantValue() const override { return StringValue(); }
  // The file-system path, whole however long.
  std::string Path(bool resolveAgainstBase) const;
  // The folder item the URL names; Nil for an empty URL.
  fw::Ref<fw::FolderItem> Item() const;

  // Components; "" when the URL has none.
  std::string Scheme() const;
  std::string HostName() const;
  std::string UserName() const;
  std::string Password() const;
  std::string NetLocation() const;
  // The query with its percent escapes kept; the argument is not used.
  std::string QueryString(const std::string& charactersToLeaveEscaped) const;
  // -1 when the URL names no port.
  int64_t Port() const;
  bool IsDecomposable() const;

  // Resource properties, read afresh at every access; Nil when the item has
  // no value or does not exist. Other failures raise the system's MacOSError.
  fw::Ref<CFDate> AttributeModificationDate() const { return Property<CFDate>("kCFURLAttributeModificationDateKey"); }
  fw::Ref<CFDate> ContentAccessDate() const { return Property<CFDate>("kCFURLContentAccessDateKey"); }
  fw::Ref<CFDate> ContentModificationDate() const { return Property<CFDate>("kCFURLContentModificationDateKey"); }
  fw::Ref<CFDate> CreationDate() const { return Property<CFDate>("kCFURLCreationDateKey"); }
  fw::Ref<CFNumber> FileSize() const { return Property<CFNumber>("kCFURLFileSizeKey"); }
  fw::Ref<CFNumber> HardLinkCount() const { return Property<CFNumber>("kCFURLLinkCountKey"); }
  fw::Ref<CFBoolean> HasHiddenExtension() const { return Property<CFBoolean>("kCFURLHasHiddenExtensionKey"); }
  fw::Ref<CFBoolean> IsAlias() const { return Property<CFBoolean>("kCFURLIsAliasFileKey"); }
  fw::Ref<CFBoolean> IsDirectory() const { return Property<CFBoolean>("kCFURLIsDirectoryKey"); }
  fw::Ref<CFBoolean> IsExecutable() const { return Property<CFBoolean>("kCFURLIsExecutableKey"); }
  fw::Ref<CFBoolean> IsHidden() const { return Property<CFBoolean>("kCFURLIsHiddenKey"); }
  fw::Ref<CFBoolean> IsMountTrigger() const { return Property<CFBoolean>("kCFURLIsMountTriggerKey"); }
  fw::Ref<CFBoolean> IsPackage() const { return Property<CFBoolean>("kCFURLIsPackageKey"); }
  fw::Ref<CFBoolean> IsReadable() const { return Property<CFBoolean>("kCFURLIsReadableKey"); }
  fw::Ref<CFBoolean> IsRegularFile() const { return Property<CFBoolean>("kCFURLIsRegularFileKey"); }
  fw::Ref<CFBoolean> IsSymbolicLink() const { return Property<CFBoolean>("kCFURLIsSymbolicLinkKey"); }
  fw::Ref<CFBoolean> IsSystemImmutable() const { return Property<CFBoolean>("kCFURLIsSystemImmutableKey"); }
  fw::Ref<CFBoolean> IsUserImmutable() const { return Property<CFBoolean>("kCFURLIsUserImmutableKey"); }
  fw::Ref<CFBoolean> IsVolume() const { return Property<CFBoolean>("kCFURLIsVolumeKey"); }
  fw::Ref<CFBoolean> IsWritable() const { return Property<CFBoolean>("kCFURLIsWritableKey"); }
  fw::Ref<CFNumber> LabelNumber() const { return Property<CFNumber>("kCFURLLabelNumberKey"); }
  fw::Ref<CFString> LocalizedLabel() const { return Property<CFString>("kCFURLLocalizedLabelKey"); }
  fw::Ref<CFString> LocalizedName() const { return Property<CFString>("kCFURLLocalizedNameKey"); }
  fw::Ref<CFString> LocalizedTypeDescription() const { return Property<CFString>("kCFURLLocalizedTypeDescriptionKey"); }
  fw::Ref<CFString> Name() const { return Property<CFString>("kCFURLNameKey"); }
  fw::Ref<CFURL> ParentDirectoryURL() const { return Property<CFURL>("kCFURLParentDirectoryURLKey"); }
  fw::Ref<CFNumber> TotalFileAllocatedSize() const { return Property<CFNumber>("kCFURLTotalFileAllocatedSizeKey"); }
  fw::Ref<CFString> TypeIdentifier() const { return Property<CFString>("kCFURLTypeIdentifierKey"); }
  fw::Ref<CFURL> VolumeURL() const { return Property<CFURL>("kCFURLVolumeURLKey"); }
  // True when the item has a regular-file flag, whatever its value: folders exist too.
  bool Exists() const;

private:
  using CopyStringValueDelegate = const void* (*)(const CFURL& url);

  static fw::Ref<CFURL> CreateFromFilesystemPath(const std::string& path, int64_t pathStyle, bool isDirectory);
  static const void* CopyHostName(const CFURL& url);
  static const void* CopyNetLocation(const CFURL& url);
  static const void* CopyPassword(const CFURL& url);
  static const void* CopyQueryString(const CFURL& url);
  static const void* CopyScheme(const CFURL& url);
  static const void* CopyUserName(const CFURL& url);
  std::string StringValue(CopyStringValueDelegate copier) const;

  // The value the caller owns, or nil; nil for an empty URL without asking.
  const void* ResourcePropertyForKey(const std::string& keyConstant) const;
  template <class T> fw::Ref<T> Property(const std::string& keyConstant) const {
    const void* value = ResourcePropertyForKey(keyConstant);
    return value != nullptr ? fw::New<T>(CFTypeRef{value}, true) : nullptr;
  }
};

} // namespace CoreFoundation

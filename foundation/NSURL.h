#pragma once
// Cocoa::NSURL: a native URL; making, deriving and taking apart URLs, the
// resource values of the item a file URL names, bookmarks, and the last
// native error of the members that record one (LastError).
//
// Errors reach the caller one of three ways, fixed per member: recorded in
// LastError (BookmarkData, the bookmark constructor, ResourceValues,
// SetResourceValues, IsReachable), raised as Cocoa::NSException
// (ResourceValue, ResourceValuePtr), or handed back through an error
// parameter set only when there is an error (the static bookmark members).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/NSObject.h"
#include "framework/FolderItem.h"
#include "framework/Variant.h"

namespace CoreFoundation {
class CFError;
}

namespace Cocoa {

class NSArray;
class NSData;
class NSDictionary;
class NSPasteboard;
class NSString;

class NSURL : public NSObject {
public:
  using NSObject::NSObject;
  // The constructors leave a wrapper without an object when the native side
  // answers nil (text that is no URL), and for text, a scheme or a host
  // holding a NUL, with nothing sent.
  // "URLWithString:", borrowed.
  explicit NSURL(std::string_view text);
  // Relative to `base` (nil for Nil or a wrapper without an object), owned.
  NSURL(std::string_view text, const fw::Ref<NSURL>& base);
  NSURL(std::string_view scheme, std::string_view host, std::string_view path);
  // The item's file URL text; NilObjectException for Nil.
  explicit NSURL(const fw::Ref<fw::FolderItem>& item);
  // Resolves the bookmark; `stale` receives what the native side writes; an
  // error is recorded in LastError.
  NSURL(const fw::Ref<NSData>& bookmark, uint32_t options, const fw::Ref<NSURL>& relativeTo, bool& stale);
  ~NSURL() override;

  static Class ClassRef();
  // Nil when the native side answers nil, or for text holding a NUL.
  static fw::Ref<NSURL> Create(std::string_view text, const fw::Ref<NSURL>& base);
  static fw::Ref<NSURL> CreateWithString(std::string_view text);
  // Nil, with nothing sent, for a Nil item.
  static fw::Ref<NSURL> CreateWithFile(const fw::Ref<fw::FolderItem>& item);
  // NilObjectException for a Nil pasteboard (defined with the pasteboards).
  static fw::Ref<NSURL> CreateFromPasteboard(const fw::Ref<NSPasteboard>& pasteboard);

  // Bookmarks, without a receiver: `error` is set only when the native side
  // reports one, and starts as the error given.
  static fw::Ref<NSURL> CreateWithBookmark(const fw::Ref<NSData>& bookmark, uint32_t options,
                                           const fw::Ref<NSURL>& relativeTo, bool& stale,
                                           fw::Ref<CoreFoundation::CFError>& error);
  static fw::Ref<NSData> BookmarkData(const fw::Ref<NSURL>& bookmarkFile, fw::Ref<CoreFoundation::CFError>& error);
  static bool WriteBookmark(const fw::Ref<NSData>& bookmark, const fw::Ref<NSURL>& file, uint32_t options,
                            fw::Ref<CoreFoundation::CFError>& error);
  // The values stored in the bookmark for the keys.
  static fw::Ref<NSDictionary> ResourceValues(const fw::Ref<NSArray>& keys, const fw::Ref<NSData>& bookmark);

  // Derived URLs; Nil when the native side answers nil.
  // Overloads: a subclass overriding one adds `using NSURL::AppendComponent;` to keep the others.
  virtual fw::Ref<NSURL> AppendComponent(std::string_view component) const;
  virtual fw::Ref<NSURL> AppendComponent(std::string_view component, bool isDirectory) const;
  virtual fw::Ref<NSURL> AppendExtension(std::string_view extension) const;
  virtual fw::Ref<NSURL> DeleteExtension() const;
  virtual fw::Ref<NSURL> DeleteLastComponent() const;
  virtual fw::Ref<NSURL> BaseURL() const;
  fw::Ref<NSURL> absoluteURL() const;
  fw::Ref<NSURL> FilePathURL() const;
  fw::Ref<NSURL> FileReferenceURL() const;
  fw::Ref<NSURL> ResolveSymlinks() const;
  fw::Ref<NSURL> StandardizedPathURL() const;
  fw::Ref<NSURL> StandardizedURL() const;

  // The URL's parts; "" where it has none.
  std::string absoluteString() const;
  std::string Fragment() const;
  std::string Host() const;
  std::string LastPathComponent() const;
  std::string ParameterString() const;
  std::string Password() const;
  std::string Path() const;
  std::string PathExtension() const;
  std::string Query() const;
  std::string RelativePath() const;
  std::string RelativeString() const;
  std::string Scheme() const;
  std::string User() const;
  virtual std::string ResourceSpecifier() const;
  // 0 when the URL names no port.
  int64_t Port() const;
  bool IsFile() const;
  bool IsFileReference() const;
  virtual bool IsEqual(id other) const;
  // The extension as a new native string, never Nil.
  virtual fw::Ref<NSString> pathExtension() const;
  virtual std::vector<std::string> PathComponents() const;
  // The absolute string (the conversion to a String).
  virtual std::string StringValue() const;
  fw::Variant VariantValue() override;
  // The item the URL text names; Nil for a wrapper without an object.
  fw::Ref<fw::FolderItem> Item() const;

  // Resource values. Below 10.6 the gated members (ResourceValue,
  // ResourceValuePtr, IsDirectory) raise BadSystemException before anything else.
  // Sets one value; a native error raises NSException; NilObjectException for a Nil value.
  virtual bool ResourceValue(std::string_view key, const fw::Ref<NSObject>& value);
  // The value, unowned; nil for a key without a value. A native failure
  // raises NSException (code 0 when the native side gave no error).
  virtual id ResourceValuePtr(std::string_view key);
  // Records a native error; an empty key list sends nil.
  // Overloads: a subclass overriding one adds `using NSURL::ResourceValues;` to keep the others.
  virtual fw::Ref<NSDictionary> ResourceValues(const std::vector<std::string>& keys);
  virtual void SetResourceValues(const fw::Ref<NSDictionary>& values);
  bool IsDirectory() const;
  // The native answer, also when an error is recorded.
  bool IsReachable();
  virtual bool StartAccessingSecurityScopedResource();
  virtual void StopAccessingSecurityScopedResource();
  // The most recent recorded error, however old; Nil before the first.
  fw::Ref<CoreFoundation::CFError> LastError() const { return mLastError; }

  // Records a native error; an empty key list sends nil.
  // Overloads: a subclass overriding one adds `using NSURL::BookmarkData;` to keep the others.
  virtual fw::Ref<NSData> BookmarkData(uint32_t options, const std::vector<std::string>& keys,
                                       const fw::Ref<NSURL>& relativeTo);

  // Nil pasteboards are sent as nil. Defined with the pasteboards, in the
  // AppKit library, so not virtual: Foundation alone links without it.
  void WriteToPasteboard(const fw::Ref<NSPasteboard>& pasteboard) const;

private:
  // The bookmark constructor's native answers: the owned URL and the error.
  struct Resolution {
    id url = nullptr;
    id error = nullptr;
  };
  static Resolution Resolve(const fw::Ref<NSData>& bookmark, uint32_t options, const fw::Ref<NSURL>& relativeTo,
                            bool& stale);
  explicit NSURL(const Resolution& resolution);

  fw::Ref<NSURL> DerivedURL(const char* selector) const;
  // Keeps the error a native call put in the slot; nothing when it is nil.
  void Record(id error);

  fw::Ref<CoreFoundation::CFError> mLastError;
};

} // namespace Cocoa

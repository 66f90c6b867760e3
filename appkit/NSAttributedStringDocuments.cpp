// NSAttributedString: reading documents into attributed strings and writing
// ranges of them as documents.
#include "appkit/NSAttributedString.h"

#include <filesystem>
#include <system_error>

#include "appkit/NSFileWrapper.h"
#include "bridge/FileManager.h"
#include "bridge/FileRoad.h"
#include "bridge/services/NSError.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSURL.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

// Only the first half of the two-step creation. The object is unusable until an init message is
// sent to it, and init may release it and answer another object or nil, so callers must keep what
// init returns and not this id.
id NewAttributedStringObject() { return NSObject::Allocate("NSAttributedString"); }

// Runs `initialize(object, &attributes)` on a new native attributed string,
// the out value starting at the caller's dictionary; the caller's variable
// takes what the reader hands back.
template <class Initialize>
fw::Ref<NSAttributedString> Import(fw::Ref<NSDictionary>& documentAttributes, Initialize initialize) {
  // The reader writes through a pointer to this plain id, not into the caller's Ref, so the Ref's
  // ownership changes only in the assignment below.
  id attributes = IdOf(documentAttributes);
  id object = initialize(NewAttributedStringObject(), &attributes);
  // A nil out value leaves the caller's dictionary as it was rather than clearing it. The id is
  // wrapped as borrowed because out values in Cocoa come back without a reference for the receiver
  // to release.
  if (attributes) documentAttributes = WrapBorrowed<NSDictionary>(attributes);
  // An init method hands its caller a reference, so the wrapper takes that one over. Wrapping the
  // object as borrowed would leave one reference too many and leak the string.
  return WrapOwned<NSAttributedString>(object);
}

// Tested before allocating: a refusal after "alloc" would leak the object.
id RequiredData(const fw::Ref<NSData>& data) {
  // The readers without a documentAttributes argument raise here for Nil data. Those that take one
  // pass IdOf(data) on and leave the decision to the native initializer.
  if (!data) throw fw::NilObjectException("The document data is Nil");
  return data->Id();
}

// The common form: one source, then the document attributes.
fw::Ref<NSAttributedString> ImportFrom(const char* initializer, id source, fw::Ref<NSDictionary>& documentAttributes) {
  // The initializer must take exactly two arguments, the source and then the out pointer;
  // selectors of another shape call Import with a lambda of their own. Capturing by reference
  // holds because Import runs the lambda before it returns.
  return Import(documentAttributes,
                [&](id object, id* attributes) { return Cocoa::Send<id>(object, initializer, source, attributes); });
}

// Sends the same two-argument selectors as ImportFrom, but with a null out pointer, which tells
// Cocoa that the document attributes are not wanted.
fw::Ref<NSAttributedString> ShortImport(const fw::Ref<NSData>& data, const char* initializer) {
  // This stays a statement of its own. Written as an argument beside NewAttributedStringObject(),
  // it could be evaluated after the allocation, since C++ leaves the order of arguments open.
  id bytes = RequiredData(data);
  return WrapOwned<NSAttributedString>(
      Cocoa::Send<id>(NewAttributedStringObject(), initializer, bytes, static_cast<id*>(nullptr)));
}

// Asks the class, not an instance, for an array of type names and copies it into strings. A nil
// answer becomes an empty vector, so callers can loop over the result without a test.
std::vector<std::string> TypeList(const char* selector) {
  id types = Cocoa::Send<id>(NSAttributedString::ClassRef(), selector);
  if (!types) return {};
  // The false says that the array is not owned: it comes from an ordinary class method, whereas
  // the constructor below passes true for the result of an init.
  return fw::New<NSArray>(types, false)->ToStringArray();
}

// Does for the constructor what Import does for the Create functions. It answers the bare id,
// because the NSObject base takes that and not a finished wrapper, and it has a second out value,
// the error. Being a free function, it can run before any part of the object exists.
id InitializeWithData(const fw::Ref<NSData>& data, const fw::Ref<NSDictionary>& options,
                      fw::Ref<NSDictionary>& documentAttributes, fw::Ref<NSError>& error) {
  id attributes = IdOf(documentAttributes);
  // Starts as nil because Cocoa methods need not touch the error when they succeed; an
  // uninitialized id would then be handed on as an error.
  id nativeError = nullptr;
  id object = Cocoa::Send<id>(NewAttributedStringObject(), "initWithData:options:documentAttributes:error:",
                              IdOf(data), IdOf(options), &attributes, &nativeError);
  if (attributes) documentAttributes = WrapBorrowed<NSDictionary>(attributes);
  // Runs after success as well as failure, with nil in the first case unless the reader wrote
  // something.
  HandBackError(nativeError, error);
  return object;
}

} // namespace

// The true passes on the reference that init gave. A constructor cannot answer Nil as the Create
// functions can, so a caller learns of a failed read from the error argument.
NSAttributedString::NSAttributedString(const fw::Ref<NSData>& data, const fw::Ref<NSDictionary>& options,
                                       fw::Ref<NSDictionary>& documentAttributes, fw::Ref<NSError>& error)
    : NSObject(InitializeWithData(data, options, documentAttributes, error), true) {}

fw::Ref<NSAttributedString> NSAttributedString::CreateFromDocFormat(const fw::Ref<NSData>& data,
                                                                    fw::Ref<NSDictionary>& documentAttributes) {
  return ImportFrom("initWithDocFormat:documentAttributes:", IdOf(data), documentAttributes);
}

fw::Ref<NSAttributedString> NSAttributedString::CreateFromHTML(const fw::Ref<NSData>& data,
                                                               fw::Ref<NSDictionary>& documentAttributes) {
  return ImportFrom("initWithHTML:documentAttributes:", IdOf(data), documentAttributes);
}

fw::Ref<NSAttributedString> NSAttributedString::CreateFromHTML(const fw::Ref<NSData>& data,
                                                               const fw::Ref<NSDictionary>& options,
                                                               fw::Ref<NSDictionary>& documentAttributes) {
  // Three arguments besides the receiver do not fit ImportFrom, so the message is spelled out here
  // while Import still handles allocation, the out value and ownership.
  return Import(documentAttributes, [&](id object, id* attributes) {
    return Cocoa::Send<id>(object, "initWithHTML:options:documentAttributes:", IdOf(data), IdOf(options), attributes);
  });
}

// The base URL is what relative links in the HTML are resolved against. This form always sends the
// selector that has a baseURL argument; the form without document attributes chooses the selector
// by whether the URL is valid.
fw::Ref<NSAttributedString> NSAttributedString::CreateFromHTML(const fw::Ref<NSData>& data,
                                                               const fw::Ref<NSURL>& baseURL,
                                                               fw::Ref<NSDictionary>& documentAttributes) {
  return Import(documentAttributes, [&](id object, id* attributes) {
    return Cocoa::Send<id>(object, "initWithHTML:baseURL:documentAttributes:", IdOf(data), IdOf(baseURL), attributes);
  });
}

fw::Ref<NSAttributedString> NSAttributedString::CreateFromRTF(const fw::Ref<NSData>& data,
                                                              fw::Ref<NSDictionary>& documentAttributes) {
  return ImportFrom("initWithRTF:documentAttributes:", IdOf(data), documentAttributes);
}

fw::Ref<NSAttributedString> NSAttributedString::CreateFromRTFD(const fw::Ref<NSData>& data,
                                                               fw::Ref<NSDictionary>& documentAttributes) {
  return ImportFrom("initWithRTFD:documentAttributes:", IdOf(data), documentAttributes);
}

fw::Ref<NSAttributedString> NSAttributedString::CreateFromRTFD(const fw::Ref<NSFileWrapper>& wrapper,
                                                               fw::Ref<NSDictionary>& documentAttributes) {
  return ImportFrom("initWithRTFDFileWrapper:documentAttributes:", IdOf(wrapper), documentAttributes);
}

namespace {

// A document (a file, or an RTFD folder) is read only where the road finds
// one (GNUstep would read the file before a NUL or %00), and from what the
// road reads: a regular file's bytes, its type found in them as the text
// system finds it or named by the options, or the file wrapper of a folder,
// whose reading goes through the road too. GNUstep's own reading would open
// the name again, and block on a fifo put in the file's place meanwhile.
fw::Ref<NSAttributedString> ImportDocument(const std::optional<std::string>& path, id options,
                                           fw::Ref<NSDictionary>& documentAttributes) {
  // No path means there is nothing to read. Nil is answered before anything is allocated, and the
  // caller's documentAttributes stay untouched.
  if (!path) return nullptr;
  if (const auto bytes = FileRoad::Contents(*path))
    return Import(documentAttributes, [&](id object, id* attributes) {
      // The callers have no error argument to fill, so null is passed and a failed read shows only
      // in the result. The bytes live until the end of the if statement, which outlasts the whole
      // import.
      return Cocoa::Send<id>(object, "initWithData:options:documentAttributes:error:", bytes->Id(), options, attributes,
                             static_cast<id*>(nullptr));
    });
  // A wrapper keeps a link as a link: the folder is the one it leads to.
  std::error_code missing;
  // With an error_code argument, canonical reports a path that cannot be resolved instead of
  // throwing. It also removes "." and ".." parts, so the wrapper below gets an absolute path free
  // of links.
  const std::string folderPath = std::filesystem::canonical(*path, missing).string();
  if (missing) return nullptr;
  fw::Ref<NSError> ignored;
  const auto folder = fw::New<NSFileWrapper>(
      WrapBorrowed<NSURL>(Cocoa::Send<id>(CachedClass<"NSURL">(), "fileURLWithPath:", folderPath)), 0u, ignored);
  // The wrapper object exists even if the native one could not be made, so its id is tested first.
  // What gave no bytes above and is no directory either ends here as Nil.
  if (!folder->Id() || !Cocoa::Send<bool>(folder->Id(), "isDirectory")) return nullptr;
  // This initializer has no options argument, so the options steer only the reading of a regular
  // file.
  return ImportFrom("initWithRTFDFileWrapper:documentAttributes:", folder->Id(), documentAttributes);
}

} // namespace

// Nil goes on to the kit.
fw::Ref<NSAttributedString> NSAttributedString::CreateFromURL(const fw::Ref<NSURL>& url,
                                                              fw::Ref<NSDictionary>& documentAttributes) {
  if (!IdOf(url)) return ImportFrom("initWithURL:documentAttributes:", nullptr, documentAttributes);
  // With nil options the document type is left to be found in the bytes. A URL for which PathOf
  // gives no path ends as Nil in ImportDocument.
  return ImportDocument(FileRoad::PathOf(IdOf(url)), nullptr, documentAttributes);
}

fw::Ref<NSAttributedString> NSAttributedString::CreateFromURL(const fw::Ref<NSURL>& url,
                                                              const fw::Ref<NSDictionary>& options,
                                                              fw::Ref<NSDictionary>& documentAttributes) {
  if (!IdOf(url))
    return Import(documentAttributes, [&](id object, id* attributes) {
      return Cocoa::Send<id>(object, "initWithURL:options:documentAttributes:error:", nullptr, IdOf(options),
                             attributes, static_cast<id*>(nullptr));
    });
  return ImportDocument(FileRoad::PathOf(IdOf(url)), IdOf(options), documentAttributes);
}

fw::Ref<NSAttributedString> NSAttributedString::CreateFromFile(const fw::Ref<fw::FolderItem>& file,
                                                               fw::Ref<NSDictionary>& documentAttributes) {
  // A Nil file is answered with Nil at once, unlike a Nil URL, which is still sent to the native
  // initializer.
  return file ? ImportDocument(FileRoad::PathOf(FileManager::POSIXPath(file)), nullptr, documentAttributes) : nullptr;
}

fw::Ref<NSAttributedString> NSAttributedString::CreateFromHTML(const fw::Ref<NSData>& data,
                                                               const fw::Ref<NSURL>& baseURL) {
  // Without a valid base URL the shorter selector is sent, so baseURL is dereferenced below only
  // when it is there. Both routes go through RequiredData and raise alike for Nil data.
  if (!IsValid(baseURL)) return ShortImport(data, "initWithHTML:documentAttributes:");
  id bytes = RequiredData(data);
  return WrapOwned<NSAttributedString>(Cocoa::Send<id>(NewAttributedStringObject(),
                                                       "initWithHTML:baseURL:documentAttributes:", bytes,
                                                       baseURL->Id(), static_cast<id*>(nullptr)));
}

fw::Ref<NSAttributedString> NSAttributedString::CreateFromRTF(const fw::Ref<NSData>& data) {
  return ShortImport(data, "initWithRTF:documentAttributes:");
}

fw::Ref<NSAttributedString> NSAttributedString::CreateFromRTFD(const fw::Ref<NSData>& data) {
  return ShortImport(data, "initWithRTFD:documentAttributes:");
}

// Both lists are asked of the class again at each call and come back as fresh vectors, so a caller
// may change its copy.
std::vector<std::string> NSAttributedString::TextTypes() { return TypeList("textTypes"); }
std::vector<std::string> NSAttributedString::TextUnfilteredTypes() { return TypeList("textUnfilteredTypes"); }

// Export.

fw::Ref<NSData> NSAttributedString::Data(const NSRange& range, const fw::Ref<NSDictionary>& documentAttributes,
                                         fw::Ref<NSError>& error) const {
  id nativeError = nullptr;
  // The range counts UTF-16 units and goes on as given, without trimming: in a string of 5 units,
  // location 3 with length 4 would reach to 7. The data comes from a method that gives no
  // ownership, hence the borrowed wrapping.
  id data = Send<id>("dataFromRange:documentAttributes:error:", range, IdOf(documentAttributes), &nativeError);
  HandBackError(nativeError, error);
  return WrapBorrowed<NSData>(data);
}

fw::Ref<NSFileWrapper> NSAttributedString::FileWrapper(const NSRange& range,
                                                       const fw::Ref<NSDictionary>& documentAttributes,
                                                       fw::Ref<NSError>& error) const {
  id nativeError = nullptr;
  id wrapper =
      Send<id>("fileWrapperFromRange:documentAttributes:error:", range, IdOf(documentAttributes), &nativeError);
  HandBackError(nativeError, error);
  return WrapBorrowed<NSFileWrapper>(wrapper);
}

// This export and the three after it have no error argument, so the result is all a caller has to
// judge success by.
fw::Ref<NSData> NSAttributedString::DocFormat(const NSRange& range,
                                              const fw::Ref<NSDictionary>& documentAttributes) const {
  return WrapBorrowed<NSData>(Send<id>("docFormatFromRange:documentAttributes:", range, IdOf(documentAttributes)));
}

fw::Ref<NSData> NSAttributedString::RTF(const NSRange& range, const fw::Ref<NSDictionary>& documentAttributes) const {
  return WrapBorrowed<NSData>(Send<id>("RTFFromRange:documentAttributes:", range, IdOf(documentAttributes)));
}

// RTFD can carry attachments such as images, which RTF leaves out. ContainsAttachments tells which
// of the two a string needs.
fw::Ref<NSData> NSAttributedString::RTFD(const NSRange& range, const fw::Ref<NSDictionary>& documentAttributes) const {
  return WrapBorrowed<NSData>(Send<id>("RTFDFromRange:documentAttributes:", range, IdOf(documentAttributes)));
}

// The same kind of document as RTFD gives, but as a file wrapper, which can be written out as a
// folder and read again by the CreateFromRTFD that takes a wrapper.
fw::Ref<NSFileWrapper> NSAttributedString::RTFDFileWrapper(const NSRange& range,
                                                           const fw::Ref<NSDictionary>& documentAttributes) const {
  return WrapBorrowed<NSFileWrapper>(
      Send<id>("RTFDFileWrapperFromRange:documentAttributes:", range, IdOf(documentAttributes)));
}

} // namespace Cocoa

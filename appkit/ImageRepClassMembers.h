#pragma once
// The shared members that NSImageRep and NSBitmapImageRep both have: each
// sends to its own native class (Rep::ClassRef()) and wraps what it makes as
// Rep, whatever the native class of the answer. Absent wrapper arguments go
// as nil; native classes are raw pointers, neither wrapped nor retained.
#include <string>
#include <string_view>
#include <vector>

#include "appkit/ImageLists.h"
#include "bridge/ClassLookup.h"
#include "bridge/FileManager.h"
#include "bridge/FileRoad.h"
#include "bridge/NSObject.h"
#include "bridge/Sizes.h"
#include "framework/FolderItem.h"

namespace Cocoa {

class NSData;
class NSPasteboard;
class NSURL;

template <class Rep> class ImageRepClassMembers {
public:
  static bool CanInitWithData(const fw::Ref<NSData>& data) {
    return Cocoa::Send<bool>(Rep::ClassRef(), "canInitWithData:", IdOf(data));
  }
  static bool CanInitWithPasteboard(const fw::Ref<NSPasteboard>& pasteboard) {
    return Cocoa::Send<bool>(Rep::ClassRef(), "canInitWithPasteboard:", IdOf(pasteboard));
  }
  static Class ClassForData(const fw::Ref<NSData>& data) {
    return Cocoa::Send<Class>(Rep::ClassRef(), "imageRepClassForData:", IdOf(data));
  }
  static Class ClassForFileType(std::string_view type) {
    return Cocoa::Send<Class>(Rep::ClassRef(), "imageRepClassForFileType:", type);
  }
  static Class ClassForPasteboardType(std::string_view type) {
    return Cocoa::Send<Class>(Rep::ClassRef(), "imageRepClassForPasteboardType:", type);
  }
  static Class ClassForType(std::string_view type) {
    return Cocoa::Send<Class>(Rep::ClassRef(), "imageRepClassForType:", type);
  }
  static std::vector<Class> RegisteredImageRepClasses() {
    auto array = WrapBorrowed<NSArray>(Cocoa::Send<id>(Rep::ClassRef(), "registeredImageRepClasses"));
    if (!array) return {};
    const auto count = int64_t(array->Count());
    const fw::Ref<fw::MemoryBlock> block = array->ValuesArray(NSMakeRange(0, count));
    std::vector<Class> classes;
    for (int64_t k = 0; k < count; ++k)
      classes.push_back(reinterpret_cast<Class>(quenblat_32_64bits_savviness::bsPtrValueFromCArray(block, k)));
    return classes;
  }
  static void RegisterImageRepClass(Class cls) { Cocoa::Send<void>(Rep::ClassRef(), "registerImageRepClass:", cls); }
  static void UnregisterImageRepClass(Class cls) {
    Cocoa::Send<void>(Rep::ClassRef(), "unregisterImageRepClass:", cls);
  }

  // The readable types; empty where the native class answers nil or lacks the list.
  static std::vector<std::string> ImageFileTypes() { return TypeList(Rep::ClassRef(), "imageFileTypes"); }
  static std::vector<std::string> ImagePasteboardTypes() { return TypeList(Rep::ClassRef(), "imagePasteboardTypes"); }
  static std::vector<std::string> ImageTypes() { return TypeList(Rep::ClassRef(), "imageTypes"); }
  static std::vector<std::string> ImageUnfilteredFileTypes() {
    return TypeList(Rep::ClassRef(), "imageUnfilteredFileTypes");
  }
  static std::vector<std::string> ImageUnfilteredPasteboardTypes() {
    return TypeList(Rep::ClassRef(), "imageUnfilteredPasteboardTypes");
  }
  static std::vector<std::string> ImageUnfilteredTypes() { return TypeList(Rep::ClassRef(), "imageUnfilteredTypes"); }

  // The representation the system chooses, retained; Nil for a nil answer
  // and, with nothing sent, for a Nil file and where the road reads no
  // regular file (GNUstep would read the file before a NUL or %00).
  static fw::Ref<Rep> CreateWithFile(const fw::Ref<fw::FolderItem>& file) {
    return WrapBorrowed<Rep>(MadeFromFile(file, Made::One));
  }
  static fw::Ref<Rep> CreateWithPasteboard(const fw::Ref<NSPasteboard>& pasteboard) {
    return WrapBorrowed<Rep>(Cocoa::Send<id>(Rep::ClassRef(), "imageRepWithPasteboard:", IdOf(pasteboard)));
  }
  // Nil goes on to the class; a URL naming no regular file gives Nil, sending nothing.
  static fw::Ref<Rep> CreateWithURL(const fw::Ref<NSURL>& url) {
    if (!IdOf(url)) return WrapBorrowed<Rep>(Cocoa::Send<id>(Rep::ClassRef(), "imageRepWithContentsOfURL:", nullptr));
    return WrapBorrowed<Rep>(MadeFromURL(IdOf(url), Made::One));
  }
  // Every representation, in order, each retained; empty for a nil answer
  // and, with nothing sent, for a Nil file and where the road finds no regular file.
  static std::vector<fw::Ref<Rep>> CreatesWithFile(const fw::Ref<fw::FolderItem>& file) {
    return WrappedElementsOf<Rep>(MadeFromFile(file, Made::Every));
  }
  static std::vector<fw::Ref<Rep>> CreatesWithPasteboard(const fw::Ref<NSPasteboard>& pasteboard) {
    return WrappedElementsOf<Rep>(Cocoa::Send<id>(Rep::ClassRef(), "imageRepsWithPasteboard:", IdOf(pasteboard)));
  }
  static std::vector<fw::Ref<Rep>> CreatesWithURL(const fw::Ref<NSURL>& url) {
    if (!IdOf(url))
      return WrappedElementsOf<Rep>(Cocoa::Send<id>(Rep::ClassRef(), "imageRepsWithContentsOfURL:", nullptr));
    return WrappedElementsOf<Rep>(MadeFromURL(IdOf(url), Made::Every));
  }

private:
  enum class Made { One, Every };

  // What the class the kit chooses for the file's type or the URL's bytes
  // makes of the bytes the road reads; GNUstep's own reading would open the
  // name again, and block on a fifo put in the file's place meanwhile.
  static id MadeFromFile(const fw::Ref<fw::FolderItem>& file, Made made) {
    const std::string path = file ? FileManager::POSIXPath(file) : "";
    const auto bytes = path.empty() ? nullptr : FileRoad::Contents(path);
    Class cls = bytes ? ClassForFileType(FileTypeOf(path)) : nullptr;
    return cls ? MadeOf(cls, bytes->Id(), made) : nullptr;
  }
  // The abstract class sent "imageRepWithData:" itself never answers: the
  // class for the bytes is asked first.
  static id MadeFromURL(id url, Made made) {
    const auto bytes = FileRoad::Contents(url);
    Class cls = bytes ? Cocoa::Send<Class>(Rep::ClassRef(), "imageRepClassForData:", bytes->Id()) : nullptr;
    return cls ? MadeOf(cls, bytes->Id(), made) : nullptr;
  }
  // The one representation, or every one as an array. A class that makes
  // only one (GNUstep's EPS and PDF representations) answers that one alone,
  // as the kit's own reading of a file asks it.
  static id MadeOf(Class cls, id bytes, Made made) {
    if (made == Made::Every && Cocoa::Send<bool>(cls, "respondsToSelector:", sel_registerName("imageRepsWithData:")))
      return Cocoa::Send<id>(cls, "imageRepsWithData:", bytes);
    id one = Cocoa::Send<id>(cls, "imageRepWithData:", bytes);
    return made == Made::One || !one ? one : Cocoa::Send<id>(CachedClass<"NSArray">(), "arrayWithObject:", one);
  }
};

} // namespace Cocoa

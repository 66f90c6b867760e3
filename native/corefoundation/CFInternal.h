// Shared between the files of our CoreFoundation layer; not for other folders.
#import <Foundation/Foundation.h>
#include <objc/runtime.h>
#include "native/corefoundation/CoreFoundation.h"
#include "native/corefoundation/FileRoad.h"

// Type ids of the kinds we bridge; 0 is no type, custom types start at kFirstCustomTypeID.
enum {
  kOtherObjectTypeID = 1,
  kStringTypeID,
  kNumberTypeID,
  kBooleanTypeID,
  kNullTypeID,
  kDataTypeID,
  kDateTypeID,
  kArrayTypeID,
  kDictionaryTypeID,
  kAttributedStringTypeID,
  kErrorTypeID,
  kURLTypeID,
  kUUIDTypeID,
  kBundleTypeID,
  kLocaleTypeID,
  kReadStreamTypeID,
  kWriteStreamTypeID,
  kRunLoopTypeID,
  kFirstCustomTypeID = 64
};

// The one class behind every kind GNUstep lacks: a payload and a type id.
@interface LWCFCustomObject : NSObject {
  CFTypeID _typeID;
  void* _payload;
  void (*_finalize)(void*);
}
- (id)initWithTypeID:(CFTypeID)typeID payload:(void*)payload finalize:(void (*)(void*))finalize;
- (CFTypeID)typeID;
- (void*)payload;
@end

// The autorelease pool's class, looked up once: a class named in a message
// is looked up by its name at each send, which costs a guard of a short
// call more than its pool.
static inline Class LWCFPoolClass(void) {
  static Class pool;
  Class found = __atomic_load_n(&pool, __ATOMIC_RELAXED);
  if (found == Nil) __atomic_store_n(&pool, found = [NSAutoreleasePool class], __ATOMIC_RELAXED);
  return found;
}

// The one guard of every C function that hands a caller's object or text to
// GNUstep: a GNUstep exception cannot be caught by our C++ callers, so none may
// leave the function. LWCF_GUARD runs the statement in an autorelease pool of
// its own and drops an exception it raises; LWCF_GUARDED answers the value of
// the expression, or `failure` when it raises. An autoreleased result must be
// retained inside, and neither may be left by return or goto.
#define LWCF_GUARD(...)                                       \
  do {                                                        \
    NSAutoreleasePool* lwcfPool_ = [LWCFPoolClass() new];     \
    @try {                                                    \
      __VA_ARGS__;                                            \
    } @catch (id lwcfException_) {                            \
      (void)lwcfException_;                                   \
    }                                                         \
    [lwcfPool_ release];                                      \
  } while (0)
#define LWCF_GUARDED(failure, ...)                            \
  ({                                                          \
    __typeof__(__VA_ARGS__) lwcfResult_ = (failure);          \
    LWCF_GUARD(lwcfResult_ = (__VA_ARGS__));                  \
    lwcfResult_;                                              \
  })

// A range lies inside [0, limit].
static inline BOOL LWCFRangeIsInside(CFRange range, CFIndex limit) {
  return range.location >= 0 && range.length >= 0 && range.location <= limit &&
         range.length <= limit - range.location;
}

// The address of a data symbol served by the CoreFoundation and Carbon pseudo-bundles.
void* LWCFRegisteredDataSymbol(const char* name);
// The token of kCFPreferencesCurrentApplication: the running application's own domain.
NSString* LWCFPreferencesCurrentApplication(void);
// The address of an exported variable of at least a pointer's size, from the
// image as dlsym takes it; NULL for a function, a thread-local variable or a
// name exported by no image.
void* LWCFExportedDataSymbol(void* image, const char* name);
// The address GNUstep exports for a Cocoa data symbol, under the Cocoa or the GNUstep spelling.
void* LWCFCocoaDataSymbol(const char* name);
// The path a URL's text decodes to, against its base (autoreleased); nil
// when the text holds a raw NUL, %00 or an escaped slash, which would make
// it name another file. Which file a URL names is asked of the road
// (FileRoad.h): this is its first step.
NSString* LWCFFilePathOfURL(CFURLRef url);
// The path of the file a URL names (LWCFCopyPathOfURL), autoreleased; nil when it names none.
static inline NSString* LWCFFileOfURL(CFURLRef url) { return [(NSString*)LWCFCopyPathOfURL(url) autorelease]; }
// Stores a new error (+1) in *error when asked for one; the path goes into the user info.
void LWCFSetError(CFErrorRef* error, NSString* domain, CFIndex code, NSString* path, NSString* description);
// The error of a failed file-system call: NSCocoaErrorDomain 260 for a missing
// item, 516 for an existing one, else NSPOSIXErrorDomain and the errno value.
void LWCFSetFileError(CFErrorRef* error, int failure, NSString* path);
// Registers the kCFURL...Key, stream-property and run-loop-mode constants.
void LWCFRegisterURLKeySymbols(void);
void LWCFRegisterStreamSymbols(void);
void LWCFRegisterRunLoopSymbols(void);
// Whether the data starts as a binary property list ("bplist00").
BOOL LWCFIsBinaryPropertyList(NSData* data);
// The binary property list in the data, read with every length, offset and
// reference checked, with CoreFoundation's mutability option; nil (autoreleased
// result otherwise) when it is malformed, holds itself, nests deeper than 512
// levels or holds what a property list cannot (sets, UIDs, null, non-text keys).
id LWCFReadBinaryPropertyList(NSData* data, CFOptionFlags mutability);
// Whether the format's reader reads the property list back, for its
// nesting: each reader counts the levels it enters, up to kMaxNesting, every
// object on the way down (the leaf too) and, in XML, the <plist> element
// around the root. The writers write no list their reader would refuse.
BOOL LWCFReaderTakesNesting(id plist, CFPropertyListFormat format);
// Whether no object that holds others reaches itself from the object, and
// none lies more than `levels` levels below it (LWCFEnds's walk).
BOOL LWCFHoldsWithin(id object, NSInteger levels);
// The list as GNUstep's own binary reader reads it, checked as above (nil
// where GNUstep's reader may not be handed it): UIDs taken, as it takes
// them (as numbers here), and the entries whose keys are no text (which it
// takes but its writers cannot write) left out, their keys' descriptions
// added to `keysLeftOut`; *entries the entries of all its dictionaries.
id LWCFReadBinaryPropertyListAsGNUstep(NSData* data, NSUInteger* entries, NSMutableArray* keysLeftOut);
// Whether the data is a dictionary in GNUstep's serialized form (that of
// NSSerializer, which GNUstep's property-list reader takes for bytes that
// start with 0 or 1) that its reader may be handed: every count within the
// data, nothing after it, nesting within 512 levels, every key text, no
// cross references; *entries the entries of all its dictionaries.
BOOL LWCFIsSerializedDictionary(NSData* data, NSUInteger* entries);
// Why GNUstep's reader must not be handed an XML or OpenStep property list;
// nil when it may. It may not when the list nests deeper than 512 levels
// (counted generously), so that its reader and users never exhaust the
// stack, nor when an XML <integer> is no decimal integer of 64 bits, which
// the reader would take for another number, nor when an XML text ends
// inside its markup (a tag, a comment, a CDATA section), which it may ask
// all memory for.
NSString* LWCFTextPropertyListFault(NSData* data);
// Whether the list nests no deeper than `room` levels, counted as
// LWCFTextPropertyListFault counts them, in XML or in the OpenStep form, and
// an XML text ends outside its markup; where `entries` is given, the
// entries of all its dictionaries together (counted generously, up to where
// the nesting stopped the count).
BOOL LWCFTextNestingFits(NSData* data, BOOL xml, unsigned room, NSUInteger* entries);
// Whether the text looks like an XML property list (after a byte-order mark).
BOOL LWCFLooksLikeXMLPropertyList(NSData* data);
// The same XML text with each CDATA section (where one may stand: in no
// comment, tag, declaration or processing instruction) replaced by the text
// it holds, escaped, which every reader reads as the section's text
// (autoreleased): for what is read before the shims are in, where GNUstep's
// reader reads a section as no text. The data itself where it holds no
// section, or is no XML text; a section that does not end is left as it is.
NSData* LWCFXMLTextWithCDATAAsText(NSData* data);
// The entries of the dictionary at the top of a property list in the XML or
// OpenStep form, or of a strings file (entries without braces), as ranges
// (NSValue) of the data, in order: a key and its value each, without the
// space or comments around them. `head`,
// any of them and `tail` make a list of those entries alone, in the form of
// the data (in UTF-8 and without a byte-order mark, without what lies
// before or after the dictionary). Nil (autoreleased results otherwise)
// when the data holds no such dictionary. A text that ends before its
// dictionary does (cut short) gives the entries before the cut, and `cut`
// the entry the cut went through, or an empty range at the text's end where
// it went through none; for a text whose dictionary ends, its location is
// NSNotFound.
NSArray* LWCFTextDictionaryEntries(NSData* data, NSData** head, NSData** tail, NSRange* cut);
// The bytes of the range of a text property list that are neither space
// nor in a comment of its form.
NSUInteger LWCFTextLengthBesideComments(NSData* data, NSRange range, BOOL xml);

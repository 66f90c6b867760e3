// Bundles: NSBundle, and the pseudo-bundles "com.apple.CoreFoundation",
// "com.apple.Carbon" and "com.apple.Cocoa", which have no folder and serve
// exported data by symbol name.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE 1 // dladdr1, pipe2, process_vm_readv
#endif
#import "CFInternal.h"
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <link.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

typedef struct {
  NSString* identifier;
  void* (*dataSymbol)(const char* name);
} PseudoBundle;

static PseudoBundle kPseudoBundles[] = {
  {@"com.apple.CoreFoundation", LWCFRegisteredDataSymbol},
  {@"com.apple.Carbon", LWCFRegisteredDataSymbol},
  {@"com.apple.Cocoa", LWCFCocoaDataSymbol},
};
enum { kPseudoBundleCount = sizeof kPseudoBundles / sizeof kPseudoBundles[0] };

static PseudoBundle* PseudoBundleOf(CFBundleRef bundle) {
  PseudoBundle* pseudo = LWCFGetCustomPayload(bundle);
  return pseudo >= kPseudoBundles && pseudo < kPseudoBundles + kPseudoBundleCount ? pseudo : NULL;
}

// The Foundation bundle behind a reference; nil for a pseudo-bundle.
static NSBundle* FoundationBundle(CFBundleRef bundle) {
  return bundle != NULL && [(id)bundle isKindOfClass:[NSBundle class]] ? (NSBundle*)bundle : nil;
}

CFBundleRef CFBundleGetMainBundle(void) {
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSBundle* bundle = [NSBundle mainBundle];
  [pool release];
  return (CFBundleRef)bundle;
}

CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier) {
  static CFBundleRef pseudoBundles[kPseudoBundleCount];
  if (identifier == NULL) return NULL;
  for (int i = 0; i < kPseudoBundleCount; i++) {
    if (![kPseudoBundles[i].identifier isEqualToString:(NSString*)identifier]) continue;
    if (pseudoBundles[i] == NULL)
      pseudoBundles[i] = (CFBundleRef)LWCFCreateCustomObject(kBundleTypeID, &kPseudoBundles[i], NULL);
    return pseudoBundles[i];
  }
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSBundle* bundle = [NSBundle bundleWithIdentifier:(NSString*)identifier];
  [pool release];
  return (CFBundleRef)bundle;
}

CFBundleRef CFBundleCreate(CFAllocatorRef alloc, CFURLRef url) {
  (void)alloc;
  if (url == NULL) return NULL;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSString* path = [(NSURL*)url path];
  BOOL isDirectory = NO;
  NSBundle* bundle = nil;
  if (path != nil && [[NSFileManager defaultManager] fileExistsAtPath:path isDirectory:&isDirectory] && isDirectory)
    bundle = [[NSBundle alloc] initWithPath:path];
  [pool release];
  return (CFBundleRef)bundle;
}

CFArrayRef CFBundleCreateBundlesFromDirectory(CFAllocatorRef alloc, CFURLRef directory, CFStringRef bundleType) {
  if (directory == NULL) return NULL;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSMutableArray* bundles = [NSMutableArray array];
  NSString* folder = [(NSURL*)directory path];
  NSArray* names = [[[NSFileManager defaultManager] contentsOfDirectoryAtPath:folder error:NULL]
    sortedArrayUsingSelector:@selector(compare:)];
  for (NSUInteger i = 0; i < [names count]; i++) {
    NSString* extension = [[names objectAtIndex:i] pathExtension];
    if ([extension length] == 0 || (bundleType != NULL && ![extension isEqualToString:(NSString*)bundleType])) continue;
    NSURL* url = [NSURL fileURLWithPath:[folder stringByAppendingPathComponent:[names objectAtIndex:i]]];
    CFBundleRef bundle = CFBundleCreate(alloc, (CFURLRef)url);
    if (bundle != NULL) {
      [bundles addObject:(id)bundle];
      CFRelease(bundle);
    }
  }
  NSArray* result = [bundles copy];
  [pool release];
  return (CFArrayRef)result;
}

CFStringRef CFBundleGetIdentifier(CFBundleRef bundle) {
  PseudoBundle* pseudo = PseudoBundleOf(bundle);
  if (pseudo != NULL) return (CFStringRef)pseudo->identifier;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSString* identifier = [FoundationBundle(bundle) bundleIdentifier];
  [pool release];
  return (CFStringRef)identifier;
}

CFDictionaryRef CFBundleGetInfoDictionary(CFBundleRef bundle) {
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSDictionary* info = [FoundationBundle(bundle) infoDictionary];
  [pool release];
  return (CFDictionaryRef)info;
}

CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key) {
  return CFDictionaryGetValue(CFBundleGetInfoDictionary(bundle), key);
}

// A URL the caller owns, from a getter of NSBundle; NULL for a pseudo-bundle.
static CFURLRef CopyURL(CFBundleRef bundle, SEL getter) {
  NSBundle* foundation = FoundationBundle(bundle);
  if (foundation == nil) return NULL;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSURL* url = [[foundation performSelector:getter] retain];
  [pool release];
  return (CFURLRef)url;
}

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle) { return CopyURL(bundle, @selector(bundleURL)); }
CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle) { return CopyURL(bundle, @selector(executableURL)); }
CFURLRef CFBundleCopyPrivateFrameworksURL(CFBundleRef bundle) { return CopyURL(bundle, @selector(privateFrameworksURL)); }
CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle) { return CopyURL(bundle, @selector(resourceURL)); }
// GNUstep bundles are flat: their support files lie in the bundle's own folder.
CFURLRef CFBundleCopySupportFilesDirectoryURL(CFBundleRef bundle) { return CopyURL(bundle, @selector(bundleURL)); }

void* LWCFExportedDataSymbol(void* image, const char* name) {
  void* address = dlsym(image, name);
  if (address == NULL) return NULL;
  Dl_info info;
  const ElfW(Sym)* symbol = NULL;
  if (dladdr1(address, &info, (void**)&symbol, RTLD_DL_SYMENT) == 0 || symbol == NULL || info.dli_saddr != address)
    return NULL;
  return ELF64_ST_TYPE(symbol->st_info) == STT_OBJECT && symbol->st_size >= sizeof(void*) ? address : NULL;
}

// What the kernel answered when asked for a word of this process's memory.
typedef enum { kWordRead, kWordUnreadable, kWordNotAnswered } WordAnswer;

static WordAnswer AnswerOfCopy(ssize_t copied, int failure) {
  if (copied == (ssize_t)sizeof(void*)) return kWordRead;
  return copied >= 0 || failure == EFAULT ? kWordUnreadable : kWordNotAnswered;
}

static WordAnswer CopyWordAcrossProcess(const void* address, void* word) {
  struct iovec local = {word, sizeof(void*)}, remote = {(void*)address, sizeof(void*)};
  ssize_t copied = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
  return AnswerOfCopy(copied, errno);
}

// The word written into a pipe and read back. The write is the system call
// itself: a sanitizer's wrapper of write() would check the bytes first.
static WordAnswer CopyWordThroughPipe(const void* address, void* word) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return kWordNotAnswered;
  ssize_t written = syscall(SYS_write, ends[1], address, sizeof(void*));
  WordAnswer answer = AnswerOfCopy(written, errno);
  if (answer == kWordRead && read(ends[0], word, sizeof(void*)) != (ssize_t)sizeof(void*)) answer = kWordNotAnswered;
  close(ends[0]);
  close(ends[1]);
  return answer;
}

// Copies one word from memory that may not be readable (a variable of
// another kind may hold any number), through the kernel, which answers
// instead of faulting; NO when it is not readable. A sandbox that refuses
// process_vm_readv leaves the pipe; when that is refused too, nothing can be
// told, and the one line logged says why constants read empty.
static BOOL CopyWord(const void* address, void* word) {
  static BOOL logged;
  WordAnswer answer = CopyWordAcrossProcess(address, word);
  if (answer == kWordNotAnswered) answer = CopyWordThroughPipe(address, word);
  if (answer == kWordNotAnswered && !logged) {
    logged = YES;
    NSLog(@"Exported string constants read as empty: this process may read its own memory neither through "
          @"process_vm_readv nor through a pipe (%s).", strerror(errno));
  }
  return answer == kWordRead;
}

// Whether the class is one the runtime knows (so the pointer was an object)
// and a string class.
static BOOL IsStringClass(Class candidate) {
  if (candidate == Nil) return NO;
  int count = objc_getClassList(NULL, 0);
  Class* classes = malloc(sizeof(Class) * (size_t)(count > 0 ? count : 1));
  count = objc_getClassList(classes, count);
  BOOL known = NO;
  for (int i = 0; i < count && !known; i++) known = classes[i] == candidate;
  free(classes);
  return known && [candidate isSubclassOfClass:[NSString class]];
}

CFStringRef LWCFStringHeldAt(const void* variable) {
  if (variable == NULL) return NULL;
  const void* value = *(const void* const*)variable;
  // An object starts on a word; its first word is its class.
  Class isa = Nil;
  if (value == NULL || (uintptr_t)value % sizeof(void*) != 0 || !CopyWord(value, &isa)) return NULL;
  return IsStringClass(isa) ? (CFStringRef)value : NULL;
}

// The address of an exported symbol; a bundle's executable is loaded first when needed.
static void* SymbolAddress(CFBundleRef bundle, CFStringRef name, BOOL data) {
  if (bundle == NULL || name == NULL || LWCFStringHoldsNUL(name)) return NULL;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  const char* symbol = [(NSString*)name UTF8String];
  void* address = NULL;
  PseudoBundle* pseudo = PseudoBundleOf(bundle);
  NSBundle* foundation = FoundationBundle(bundle);
  if (pseudo != NULL) {
    address = data ? pseudo->dataSymbol(symbol) : dlsym(RTLD_DEFAULT, symbol);
  } else if (foundation == [NSBundle mainBundle]) {
    address = data ? LWCFExportedDataSymbol(RTLD_DEFAULT, symbol) : dlsym(RTLD_DEFAULT, symbol);
  } else if (foundation != nil && CFBundleLoadExecutableAndReturnError(bundle, NULL)) {
    void* image = dlopen([[foundation executablePath] fileSystemRepresentation], RTLD_LAZY | RTLD_NOLOAD);
    if (image != NULL) {
      address = data ? LWCFExportedDataSymbol(image, symbol) : dlsym(image, symbol);
      dlclose(image);
    }
  }
  [pool release];
  return address;
}

void* CFBundleGetDataPointerForName(CFBundleRef bundle, CFStringRef symbolName) {
  return SymbolAddress(bundle, symbolName, YES);
}

void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef functionName) {
  return SymbolAddress(bundle, functionName, NO);
}

// A load failure as CoreFoundation reports it; `reason` is nil when the executable is missing.
static NSError* LoadError(NSBundle* bundle, const char* reason) {
  NSString* name = [[bundle bundlePath] lastPathComponent];
  NSString* description =
    reason != NULL ? [NSString stringWithFormat:@"The bundle \"%@\" couldn't be loaded: %s", name, reason]
                   : [NSString stringWithFormat:@"The bundle \"%@\" couldn't be loaded because its executable couldn't be located.", name];
  NSDictionary* info = [NSDictionary dictionaryWithObject:description forKey:NSLocalizedDescriptionKey];
  return [NSError errorWithDomain:NSCocoaErrorDomain code:reason != NULL ? 3587 : 4 userInfo:info];
}

// GNUstep's own loading refuses plain shared objects, so the executable is
// opened here, as CoreFoundation does; Objective-C classes in it register
// themselves as it loads.
Boolean CFBundleLoadExecutableAndReturnError(CFBundleRef bundle, CFErrorRef* error) {
  if (error != NULL) *error = NULL;
  if (bundle == NULL) return false;
  if (PseudoBundleOf(bundle) != NULL) return true;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSBundle* foundation = FoundationBundle(bundle);
  NSString* executable = [foundation executablePath];
  NSError* failure = nil;
  if (executable == nil || ![[NSFileManager defaultManager] fileExistsAtPath:executable])
    failure = LoadError(foundation, NULL);
  else if (dlopen([executable fileSystemRepresentation], RTLD_NOW | RTLD_GLOBAL) == NULL)
    failure = LoadError(foundation, dlerror());
  if (failure != nil && error != NULL) *error = (CFErrorRef)[failure retain];
  [pool release];
  return failure == nil;
}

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

CFBundleRef CFBundleGetMainBundle(void) { return (CFBundleRef)LWCF_GUARDED(nil, [NSBundle mainBundle]); }

static CFBundleRef BundleWithIdentifier(NSString* identifier) {
  static CFBundleRef pseudoBundles[kPseudoBundleCount];
  for (int i = 0; i < kPseudoBundleCount; i++) {
    if (![kPseudoBundles[i].identifier isEqualToString:identifier]) continue;
    if (pseudoBundles[i] == NULL)
      pseudoBundles[i] = (CFBundleRef)LWCFCreateCustomObject(kBundleTypeID, &kPseudoBundles[i], NULL);
    return pseudoBundles[i];
  }
  return (CFBundleRef)[NSBundle bundleWithIdentifier:identifier];
}

CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier) {
  return identifier != NULL ? LWCF_GUARDED(NULL, BundleWithIdentifier((NSString*)identifier)) : NULL;
}

// The bundle (+1) of the folder at a file URL; nil for any other URL or item.
static NSBundle* NewBundleAt(CFURLRef url) {
  NSString* path = LWCFFileOfURL(url);
  if (!LWCFFileIsReadable((CFStringRef)path, kLWCFFolder)) return nil;
  return [[NSBundle alloc] initWithPath:path];
}

CFBundleRef CFBundleCreate(CFAllocatorRef alloc, CFURLRef url) {
  (void)alloc;
  return url != NULL ? (CFBundleRef)LWCF_GUARDED(nil, NewBundleAt(url)) : NULL;
}

// The bundles (+1) in the folder at a file URL, by name; none for any other URL.
static NSArray* NewBundlesIn(CFURLRef directory, CFStringRef bundleType) {
  NSMutableArray* bundles = [NSMutableArray array];
  NSString* folder = LWCFFileOfURL(directory);
  NSArray* names = folder != nil ? [[[NSFileManager defaultManager] contentsOfDirectoryAtPath:folder error:NULL]
                                     sortedArrayUsingSelector:@selector(compare:)]
                                 : nil;
  for (NSUInteger i = 0; i < [names count]; i++) {
    NSString* extension = [[names objectAtIndex:i] pathExtension];
    if ([extension length] == 0 || (bundleType != NULL && ![extension isEqualToString:(NSString*)bundleType])) continue;
    NSURL* url = [NSURL fileURLWithPath:[folder stringByAppendingPathComponent:[names objectAtIndex:i]]];
    NSBundle* bundle = NewBundleAt((CFURLRef)url);
    if (bundle != nil) {
      [bundles addObject:bundle];
      [bundle release];
    }
  }
  return [bundles copy];
}

CFArrayRef CFBundleCreateBundlesFromDirectory(CFAllocatorRef alloc, CFURLRef directory, CFStringRef bundleType) {
  (void)alloc;
  return directory != NULL ? (CFArrayRef)LWCF_GUARDED(nil, NewBundlesIn(directory, bundleType)) : NULL;
}

CFStringRef CFBundleGetIdentifier(CFBundleRef bundle) {
  PseudoBundle* pseudo = PseudoBundleOf(bundle);
  if (pseudo != NULL) return (CFStringRef)pseudo->identifier;
  // The information may hold anything there.
  id identifier = LWCF_GUARDED(nil, [FoundationBundle(bundle) bundleIdentifier]);
  return [identifier isKindOfClass:[NSString class]] ? (CFStringRef)identifier : NULL;
}

CFDictionaryRef CFBundleGetInfoDictionary(CFBundleRef bundle) {
  return (CFDictionaryRef)LWCF_GUARDED(nil, [FoundationBundle(bundle) infoDictionary]);
}

CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key) {
  return CFDictionaryGetValue(CFBundleGetInfoDictionary(bundle), key);
}

// A URL the caller owns, from a getter of NSBundle; NULL for a pseudo-bundle.
static CFURLRef CopyURL(CFBundleRef bundle, SEL getter) {
  return (CFURLRef)LWCF_GUARDED(nil, [[FoundationBundle(bundle) performSelector:getter] retain]);
}

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle) { return CopyURL(bundle, @selector(bundleURL)); }
CFURLRef CFBundleCopyPrivateFrameworksURL(CFBundleRef bundle) { return CopyURL(bundle, @selector(privateFrameworksURL)); }
CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle) { return CopyURL(bundle, @selector(resourceURL)); }
// GNUstep bundles are flat: their support files lie in the bundle's own folder.
CFURLRef CFBundleCopySupportFilesDirectoryURL(CFBundleRef bundle) { return CopyURL(bundle, @selector(bundleURL)); }

// Whether each name the bundle's Info gives its executable is one name in
// the bundle: GNUstep joins it whatever it holds ("../x" too).
static BOOL ExecutableIsNamedInside(NSBundle* bundle) {
  NSString* const keys[] = {@"NSExecutable", @"CFBundleExecutable"};
  for (size_t i = 0; i < sizeof keys / sizeof keys[0]; i++) {
    id name = [bundle objectForInfoDictionaryKey:keys[i]];
    if (name != nil && (![name isKindOfClass:[NSString class]] || !LWCFIsOneName((CFStringRef)name))) return NO;
  }
  return YES;
}

// The path of the bundle's executable where there is such a file, a regular
// one (loading opens it, and a fifo would hold the load for good); GNUstep
// answers the path its Info names whether or not a file lies there.
static NSString* ExecutablePath(NSBundle* bundle) {
  NSString* path = ExecutableIsNamedInside(bundle) ? [bundle executablePath] : nil;
  return LWCFFileIsReadable((CFStringRef)path, kLWCFRegularFile) ? path : nil;
}

static NSURL* NewExecutableURL(NSBundle* bundle) {
  NSString* path = ExecutablePath(bundle);
  return path != nil ? [[NSURL alloc] initFileURLWithPath:path] : nil;
}

CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle) {
  return (CFURLRef)LWCF_GUARDED(nil, NewExecutableURL(FoundationBundle(bundle)));
}

extern int32_t LWExecutableArchitecture(const char* path);

// One architecture, the machine in the executable's ELF header, when the kit has a number for it.
static NSArray* NewExecutableArchitectures(NSBundle* bundle) {
  NSString* path = ExecutablePath(bundle);
  int32_t architecture = path != nil ? LWExecutableArchitecture([path fileSystemRepresentation]) : 0;
  return architecture != 0 ? [[NSArray alloc] initWithObjects:[NSNumber numberWithInt:architecture], nil] : nil;
}

CFArrayRef CFBundleCopyExecutableArchitectures(CFBundleRef bundle) {
  return (CFArrayRef)LWCF_GUARDED(nil, NewExecutableArchitectures(FoundationBundle(bundle)));
}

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
static void* FindSymbol(CFBundleRef bundle, CFStringRef name, BOOL data) {
  const char* symbol = [(NSString*)name UTF8String];
  void* address = NULL;
  PseudoBundle* pseudo = PseudoBundleOf(bundle);
  NSBundle* foundation = FoundationBundle(bundle);
  if (pseudo != NULL) {
    address = data ? pseudo->dataSymbol(symbol) : dlsym(RTLD_DEFAULT, symbol);
  } else if (foundation == [NSBundle mainBundle]) {
    address = data ? LWCFExportedDataSymbol(RTLD_DEFAULT, symbol) : dlsym(RTLD_DEFAULT, symbol);
  } else if (foundation != nil && CFBundleLoadExecutableAndReturnError(bundle, NULL)) {
    void* image = dlopen([ExecutablePath(foundation) fileSystemRepresentation], RTLD_LAZY | RTLD_NOLOAD);
    if (image != NULL) {
      address = data ? LWCFExportedDataSymbol(image, symbol) : dlsym(image, symbol);
      dlclose(image);
    }
  }
  return address;
}

static void* SymbolAddress(CFBundleRef bundle, CFStringRef name, BOOL data) {
  if (bundle == NULL || name == NULL || LWCFStringHoldsNUL(name)) return NULL;
  return LWCF_GUARDED(NULL, FindSymbol(bundle, name, data));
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

// The failure (+1) of opening the bundle's executable; nil when it is open.
// GNUstep's own loading refuses plain shared objects, so the executable is
// opened here, as CoreFoundation does; Objective-C classes in it register
// themselves as it loads.
static NSError* NewLoadFailure(NSBundle* bundle) {
  NSString* executable = ExecutablePath(bundle);
  if (executable == nil) return [LoadError(bundle, NULL) retain];
  if (dlopen([executable fileSystemRepresentation], RTLD_NOW | RTLD_GLOBAL) == NULL)
    return [LoadError(bundle, dlerror()) retain];
  return nil;
}

Boolean CFBundleLoadExecutableAndReturnError(CFBundleRef bundle, CFErrorRef* error) {
  if (error != NULL) *error = NULL;
  if (bundle == NULL) return false;
  if (PseudoBundleOf(bundle) != NULL) return true;
  NSError* failure = nil;
  BOOL loaded = NO; // stays NO when GNUstep raises
  LWCF_GUARD(failure = NewLoadFailure(FoundationBundle(bundle)); loaded = failure == nil);
  if (error != NULL) *error = (CFErrorRef)failure;
  else [failure release];
  return loaded;
}

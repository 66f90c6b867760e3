// Preferences on the user defaults, one persistent domain per application.
#import "CFInternal.h"

#include <sys/stat.h>

// The token that stands for the running application's own domain.
static NSString* const kCurrentApplicationToken = @"kCFPreferencesCurrentApplication";

NSString* LWCFPreferencesCurrentApplication(void) { return kCurrentApplicationToken; }

// The persistent domain's name: the bundle identifier, or the process name
// without one. The domain is kept in a file of its name in the defaults
// folder, so a name that is not one name (one holding "/" or "..") names
// none: nil.
static NSString* DomainName(CFStringRef applicationID) {
  NSString* name = (NSString*)applicationID;
  if ([name isEqualToString:kCurrentApplicationToken]) {
    NSString* identifier = [[NSBundle mainBundle] bundleIdentifier];
    name = [identifier length] > 0 ? identifier : [[NSProcessInfo processInfo] processName];
  }
  return LWCFIsOneName((CFStringRef)name) ? name : nil;
}

static id CopyValue(CFStringRef key, CFStringRef applicationID) {
  NSString* name = DomainName(applicationID);
  if (name == nil) return nil;
  NSDictionary* domain = [[NSUserDefaults standardUserDefaults] persistentDomainForName:name];
  return [[domain objectForKey:(NSString*)key] copy];
}

CFPropertyListRef CFPreferencesCopyAppValue(CFStringRef key, CFStringRef applicationID) {
  if (key == NULL || applicationID == NULL) return NULL;
  return LWCF_GUARDED(NULL, (CFPropertyListRef)CopyValue(key, applicationID));
}

// A value that is no property list is not stored: the domain's file would
// keep its description, which reads back as text.
static void SetValue(CFStringRef key, CFPropertyListRef value, CFStringRef applicationID) {
  NSUserDefaults* defaults = [NSUserDefaults standardUserDefaults];
  NSString* name = DomainName(applicationID);
  if (name == nil || (value != NULL && !CFPropertyListIsValid(value, kCFPropertyListXMLFormat_v1_0))) return;
  NSMutableDictionary* domain = [NSMutableDictionary dictionaryWithDictionary:[defaults persistentDomainForName:name]];
  if (value != NULL) [domain setObject:(id)value forKey:(NSString*)key];
  else [domain removeObjectForKey:(NSString*)key];
  [defaults setPersistentDomain:domain forName:name];
}

void CFPreferencesSetAppValue(CFStringRef key, CFPropertyListRef value, CFStringRef applicationID) {
  if (key != NULL && applicationID != NULL) LWCF_GUARD(SetValue(key, value, applicationID));
}

// GNUstep's synchronize answers YES even when it could not write the file,
// and then takes the domain for written, so no later synchronize writes it
// either. The domain's file is therefore read back: when it does not hold the
// domain, the domain is written to it here, atomically (a failed write leaves
// the old file whole and answers NO, so the change stays pending).
// Only a regular file is read or replaced there: the file is read from the
// bytes the road reads (a fifo, even one put there after a look, would hold
// GNUstep's own reading), and the atomic write would put a file in the
// place of anything.
static BOOL Synchronize(CFStringRef applicationID) {
  NSUserDefaults* defaults = [NSUserDefaults standardUserDefaults];
  NSString* name = DomainName(applicationID);
  if (name == nil) return NO;
  BOOL written = [defaults synchronize];
  NSDictionary* domain = [defaults persistentDomainForName:name];
  if (written && domain != nil) {
    NSString* path = [(NSString*)LWCFCopyPathInFolder((CFStringRef)GSDefaultsRootForUser(NSUserName()),
                                                      (CFStringRef)[name stringByAppendingPathExtension:@"plist"])
        autorelease];
    id stored = (id)LWCFCopyPropertyListInFile((CFStringRef)path);
    BOOL held = [stored isEqual:domain];
    [stored release];
    if (!held) {
      written = LWCFFileIsWritable((CFStringRef)path, kLWCFRegularFile) && [domain writeToFile:path atomically:YES];
      if (written) chmod([path fileSystemRepresentation], S_IRUSR | S_IWUSR);
    }
  }
  return written;
}

Boolean CFPreferencesAppSynchronize(CFStringRef applicationID) {
  return applicationID != NULL && LWCF_GUARDED(NO, Synchronize(applicationID));
}

// Preferences on the user defaults, one persistent domain per application.
#import "CFInternal.h"

#include <sys/stat.h>

// The token that stands for the running application's own domain.
static NSString* const kCurrentApplicationToken = @"kCFPreferencesCurrentApplication";

NSString* LWCFPreferencesCurrentApplication(void) { return kCurrentApplicationToken; }

// The persistent domain's name: the bundle identifier, or the process name without one.
static NSString* DomainName(CFStringRef applicationID) {
  if (applicationID == NULL) return nil;
  if (![(NSString*)applicationID isEqualToString:kCurrentApplicationToken]) return (NSString*)applicationID;
  NSString* identifier = [[NSBundle mainBundle] bundleIdentifier];
  return [identifier length] > 0 ? identifier : [[NSProcessInfo processInfo] processName];
}

static id CopyValue(CFStringRef key, CFStringRef applicationID) {
  NSDictionary* domain = [[NSUserDefaults standardUserDefaults] persistentDomainForName:DomainName(applicationID)];
  return [[domain objectForKey:(NSString*)key] copy];
}

CFPropertyListRef CFPreferencesCopyAppValue(CFStringRef key, CFStringRef applicationID) {
  if (key == NULL || applicationID == NULL) return NULL;
  return LWCF_GUARDED(NULL, (CFPropertyListRef)CopyValue(key, applicationID));
}

static void SetValue(CFStringRef key, CFPropertyListRef value, CFStringRef applicationID) {
  NSUserDefaults* defaults = [NSUserDefaults standardUserDefaults];
  NSString* name = DomainName(applicationID);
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
static BOOL Synchronize(CFStringRef applicationID) {
  NSUserDefaults* defaults = [NSUserDefaults standardUserDefaults];
  NSString* name = DomainName(applicationID);
  BOOL written = [defaults synchronize];
  NSDictionary* domain = [defaults persistentDomainForName:name];
  if (written && domain != nil) {
    NSString* path = [[GSDefaultsRootForUser(NSUserName()) stringByAppendingPathComponent:name]
        stringByAppendingPathExtension:@"plist"];
    if (![[NSDictionary dictionaryWithContentsOfFile:path] isEqual:domain]) {
      written = [domain writeToFile:path atomically:YES];
      if (written) chmod([path fileSystemRepresentation], S_IRUSR | S_IWUSR);
    }
  }
  return written;
}

Boolean CFPreferencesAppSynchronize(CFStringRef applicationID) {
  return applicationID != NULL && LWCF_GUARDED(NO, Synchronize(applicationID));
}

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

CFPropertyListRef CFPreferencesCopyAppValue(CFStringRef key, CFStringRef applicationID) {
  if (key == NULL || applicationID == NULL) return NULL;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSDictionary* domain = [[NSUserDefaults standardUserDefaults] persistentDomainForName:DomainName(applicationID)];
  id value = [[domain objectForKey:(NSString*)key] copy];
  [pool release];
  return (CFPropertyListRef)value;
}

void CFPreferencesSetAppValue(CFStringRef key, CFPropertyListRef value, CFStringRef applicationID) {
  if (key == NULL || applicationID == NULL) return;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSUserDefaults* defaults = [NSUserDefaults standardUserDefaults];
  NSString* name = DomainName(applicationID);
  NSMutableDictionary* domain = [NSMutableDictionary dictionaryWithDictionary:[defaults persistentDomainForName:name]];
  if (value != NULL) [domain setObject:(id)value forKey:(NSString*)key];
  else [domain removeObjectForKey:(NSString*)key];
  [defaults setPersistentDomain:domain forName:name];
  [pool release];
}

// GNUstep's synchronize answers YES even when it could not write the file,
// and then forgets that the domain changed. So the domain is marked changed
// before every synchronisation, and a synchronisation counts only when the
// file was replaced: GNUstep writes a new file beside the old one and renames
// it over, so a failed write leaves the old file, and its inode, in place.
static BOOL Replaced(NSString* path, const struct stat* before, BOOL existed) {
  struct stat after;
  if (stat([path fileSystemRepresentation], &after) != 0) return NO;
  return !existed || after.st_ino != before->st_ino || after.st_dev != before->st_dev;
}

Boolean CFPreferencesAppSynchronize(CFStringRef applicationID) {
  if (applicationID == NULL) return false;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSUserDefaults* defaults = [NSUserDefaults standardUserDefaults];
  NSString* name = DomainName(applicationID);
  NSDictionary* domain = [defaults persistentDomainForName:name];
  BOOL written;
  if (domain == nil) {
    written = [defaults synchronize];
  } else {
    NSString* path = [[GSDefaultsRootForUser(NSUserName()) stringByAppendingPathComponent:name]
        stringByAppendingPathExtension:@"plist"];
    struct stat before;
    const BOOL existed = stat([path fileSystemRepresentation], &before) == 0;
    [defaults setPersistentDomain:domain forName:name];
    [defaults synchronize];
    written = Replaced(path, &before, existed);
  }
  [pool release];
  return written ? true : false;
}

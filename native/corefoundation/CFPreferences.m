// Preferences on the user defaults, one persistent domain per application.
#import "CFInternal.h"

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

Boolean CFPreferencesAppSynchronize(CFStringRef applicationID) {
  if (applicationID == NULL) return false;
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  BOOL written = [[NSUserDefaults standardUserDefaults] synchronize];
  [pool release];
  return written ? true : false;
}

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

CFStringRef LWCFCopyPreferencesDomainPath(CFStringRef applicationID) {
  if (applicationID == NULL) return NULL;
  return LWCF_GUARDED(NULL, LWCFCopyPathInFolder((CFStringRef)GSDefaultsRootForUser(NSUserName()),
                                                  (CFStringRef)[DomainName(applicationID)
                                                      stringByAppendingPathExtension:@"plist"]));
}

// In the form GNUstep's defaults write. Only a regular file is replaced:
// the atomic write would put a file in the place of anything.
static BOOL WriteDomain(NSDictionary* domain, NSString* path) {
  NSData* data = [NSPropertyListSerialization dataFromPropertyList:domain
                                                            format:NSPropertyListXMLFormat_v1_0
                                                  errorDescription:NULL];
  if (data == nil || !LWCFFileIsWritable((CFStringRef)path, kLWCFRegularFile) ||
      ![data writeToFile:path atomically:YES])
    return NO;
  chmod([path fileSystemRepresentation], S_IRUSR | S_IWUSR);
  return YES;
}

Boolean LWCFWritePreferencesDomainFile(CFDictionaryRef domain, CFStringRef path) {
  if (domain == NULL || path == NULL) return false;
  return LWCF_GUARDED(NO, WriteDomain((NSDictionary*)domain, (NSString*)path));
}

// GNUstep's synchronize answers YES even when it could not write the file,
// and then takes the domain for written, so no later synchronize writes it
// either. The domain's file is therefore read back: when it does not hold the
// domain, the domain is written to it here, atomically (a failed write leaves
// the old file whole and answers NO, so the change stays pending).
// Only a regular file is read there: the file is read from the bytes the
// road reads (a fifo, even one put there after a look, would hold GNUstep's
// own reading).
static BOOL Synchronize(CFStringRef applicationID) {
  NSUserDefaults* defaults = [NSUserDefaults standardUserDefaults];
  NSString* path = [(NSString*)LWCFCopyPreferencesDomainPath(applicationID) autorelease];
  if (path == nil) return NO;
  BOOL written = [defaults synchronize];
  NSDictionary* domain = [defaults persistentDomainForName:DomainName(applicationID)];
  if (written && domain != nil) {
    id stored = (id)LWCFCopyPropertyListInFile((CFStringRef)path);
    BOOL held = [stored isEqual:domain];
    [stored release];
    if (!held) written = WriteDomain(domain, path);
  }
  return written;
}

Boolean CFPreferencesAppSynchronize(CFStringRef applicationID) {
  return applicationID != NULL && LWCF_GUARDED(NO, Synchronize(applicationID));
}

// ---- A domain's file, read before GNUstep's defaults read it ----
// They read each domain whole at their first use, with a reader that
// recurses once per level of nesting, and keep nothing of it when one text
// in it is no UTF-8; then they write what they kept over the file. And they
// read and write the whole domain again at every synchronisation, on the
// main thread, at about a second for every 8 MB.

// What a domain may take of the file before its largest values are left out.
enum { kMostDomainBytes = 1 << 20 };
// A file larger than this is not read at all (it would be held in memory).
enum { kMostDomainFileBytes = 256 << 20 };

CFDataRef LWCFCopyPreferencesDomainFileContents(CFStringRef path) {
  return LWCFCopyFileContentsWithin(path, kMostDomainFileBytes);
}

// Nothing here messages a class whose first use reads the defaults.
static BOOL DomainMayBeRead(NSData* contents) {
  const uint8_t* bytes = [contents bytes];
  if ([contents length] > kMostDomainBytes) return NO;
  if (LWCFIsBinaryPropertyList(contents)) return LWCFReadBinaryPropertyList(contents, 0) != nil;
  if ([contents length] > 0 && bytes[0] < '\t') return NO; // GNUstep's own binary forms
  return LWCFTextPropertyListFault(contents) == nil;
}

Boolean LWCFPreferencesDomainMayBeRead(CFDataRef contents) {
  return contents != NULL && LWCF_GUARDED(NO, DomainMayBeRead((NSData*)contents));
}

// The domain the data holds, read as CFPropertyListCreateFromXMLData reads
// it; nil when it holds no dictionary.
static NSMutableDictionary* DomainIn(NSData* data) {
  id plist = [(id)CFPropertyListCreateFromXMLData(NULL, (CFDataRef)data, NSPropertyListMutableContainers, NULL)
      autorelease];
  return [plist isKindOfClass:[NSMutableDictionary class]] ? plist : nil;
}

static BOOL IsUTF8(NSData* data) {
  NSString* text = [[NSString alloc] initWithData:data encoding:NSUTF8StringEncoding];
  [text release];
  return text != nil;
}

// The key an entry's text names, to tell the user: what its <key> holds, or
// what comes before its "=", read as Latin-1 where it is no UTF-8. Only the
// entry's first bytes are looked at: a key is short, its value may not be.
static NSString* KeyOfEntry(NSData* entry) {
  NSUInteger length = [entry length] < 4096 ? [entry length] : 4096;
  const uint8_t* bytes = [entry bytes];
  for (int back = 0; back < 3 && length < [entry length] && (bytes[length] & 0xC0) == 0x80; back++) length--;
  NSData* start = [entry subdataWithRange:NSMakeRange(0, length)];
  NSString* text = [[[NSString alloc] initWithData:start encoding:NSUTF8StringEncoding] autorelease];
  if (text == nil) text = [[[NSString alloc] initWithData:start encoding:NSISOLatin1StringEncoding] autorelease];
  NSRange open = [text rangeOfString:@"<key>"];
  if (open.location != NSNotFound) {
    NSString* key = [text substringFromIndex:NSMaxRange(open)];
    NSRange close = [key rangeOfString:@"</key>"];
    return close.location != NSNotFound ? [key substringToIndex:close.location] : key;
  }
  NSRange equals = [text rangeOfString:@"="];
  NSString* key = equals.location != NSNotFound ? [text substringToIndex:equals.location] : text;
  return [key stringByTrimmingCharactersInSet:[NSCharacterSet characterSetWithCharactersInString:@" \t\r\n\"{;"]];
}

// The domain of a file that GNUstep would not read whole, entry by entry:
// the largest go while the file would be past kMostDomainBytes, and each
// other is read alone (as the file's bytes before the first entry, the entry
// and the bytes after the last) and left out when it is no UTF-8 or the
// reader refuses it. The keys left out go to `dropped`. Nil when the data
// holds no dictionary whose entries can be told apart.
static NSMutableDictionary* DomainByEntries(NSData* data, NSMutableArray* dropped) {
  NSArray* entries = LWCFTextDictionaryEntries(data);
  if ([entries count] == 0) return nil;
  NSRange first = [[entries objectAtIndex:0] rangeValue], last = [[entries lastObject] rangeValue];
  NSData* head = [data subdataWithRange:NSMakeRange(0, first.location)];
  NSData* tail = [data subdataWithRange:NSMakeRange(NSMaxRange(last), [data length] - NSMaxRange(last))];
  NSMutableArray* kept = [NSMutableArray arrayWithArray:entries];
  NSUInteger size = [data length];
  while (size > kMostDomainBytes && [kept count] > 0) {
    NSValue* largest = [kept objectAtIndex:0];
    for (NSValue* entry in kept)
      if ([entry rangeValue].length > [largest rangeValue].length) largest = entry;
    size -= [largest rangeValue].length;
    [dropped addObject:KeyOfEntry([data subdataWithRange:[largest rangeValue]])];
    [kept removeObjectIdenticalTo:largest];
  }
  NSMutableDictionary* domain = [NSMutableDictionary dictionary];
  for (NSValue* range in kept) {
    NSData* entry = [data subdataWithRange:[range rangeValue]];
    NSMutableData* alone = [NSMutableData dataWithData:head];
    [alone appendData:entry];
    [alone appendData:tail];
    NSDictionary* read = IsUTF8(entry) ? DomainIn(alone) : nil;
    if (read != nil) [domain addEntriesFromDictionary:read];
    else [dropped addObject:KeyOfEntry(entry)];
  }
  return domain;
}

static LWCFDomainFileState ReadDomain(NSData* contents, CFDictionaryRef* mended, CFArrayRef* dropped) {
  if (DomainMayBeRead(contents) && DomainIn(contents) != nil) return kLWCFDomainFileWhole;
  NSMutableArray* left = [NSMutableArray array];
  NSMutableDictionary* domain = LWCFIsBinaryPropertyList(contents) ? nil : DomainByEntries(contents, left);
  if (domain == nil) return kLWCFDomainFileUnreadable;
  *mended = (CFDictionaryRef)[domain copy];
  *dropped = (CFArrayRef)[left copy];
  return kLWCFDomainFileMended;
}

LWCFDomainFileState LWCFReadPreferencesDomain(CFDataRef contents, CFDictionaryRef* mended, CFArrayRef* dropped) {
  *mended = NULL;
  *dropped = NULL;
  if (contents == NULL) return kLWCFDomainFileUnreadable;
  return LWCF_GUARDED(kLWCFDomainFileUnreadable, ReadDomain((NSData*)contents, mended, dropped));
}

void LWCFPreferencesReadDomainsAgain(void) { LWCF_GUARD([NSUserDefaults resetStandardUserDefaults]); }

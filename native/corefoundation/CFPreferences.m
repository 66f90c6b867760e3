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

static BOOL DomainMayHold(NSString* key, id value);

// A value the domain's file could not hold, or not give back at the next
// start, is not stored.
static void SetValue(CFStringRef key, CFPropertyListRef value, CFStringRef applicationID) {
  NSUserDefaults* defaults = [NSUserDefaults standardUserDefaults];
  NSString* name = DomainName(applicationID);
  if (name == nil || (value != NULL && !DomainMayHold((NSString*)key, (id)value))) return;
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

// In the form GNUstep's defaults write; nil for a domain its writer would
// descend into until the stack overflows, or could not write.
static NSData* DomainData(NSDictionary* domain) {
  if (!CFPropertyListIsValid((CFPropertyListRef)domain, kCFPropertyListXMLFormat_v1_0)) return nil;
  return [NSPropertyListSerialization dataFromPropertyList:domain
                                                    format:NSPropertyListXMLFormat_v1_0
                                          errorDescription:NULL];
}

CFDataRef LWCFCopyPreferencesDomainData(CFDictionaryRef domain) {
  if (domain == NULL) return NULL;
  return (CFDataRef)LWCF_GUARDED(nil, [DomainData((NSDictionary*)domain) retain]);
}

// Only a regular file is replaced: the atomic write would put a file in the
// place of anything, a link too (GNUstep's own writes where one leads).
static BOOL WriteDomain(NSDictionary* domain, NSString* path) {
  struct stat status;
  if (lstat([path fileSystemRepresentation], &status) == 0 && S_ISLNK(status.st_mode)) return NO;
  NSData* data = DomainData(domain);
  if (data == nil || !LWCFFileIsWritable((CFStringRef)path, kLWCFRegularFile) ||
      ![data writeToFile:path atomically:YES])
    return NO;
  chmod([path fileSystemRepresentation], S_IRUSR | S_IWUSR);
  return YES;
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
// in it is no UTF-8 or its form is one they do not take; then they write
// what they kept over the file. And they read and write the whole domain
// again at every synchronisation, on the main thread, taking seconds over
// one value of some megabytes. What they read whole is theirs, whatever
// its size; only what they cannot is read here, entry by entry, each entry
// in one pass.

// The most one entry (a key and its value) may take of the file: GNUstep
// reads one of 64 MB in some 20 s, at every start.
enum { kMostEntryBytes = 1 << 20 };
// A file larger than this is not read at all (it would be held in memory).
enum { kMostDomainFileBytes = 256 << 20 };
// The levels an entry may nest: the file's root and its dictionary hold it.
enum { kMostEntryNesting = kMaxNesting - 2 };
// The entries a domain's dictionaries may hold together: GNUstep's writer
// takes 16 bytes of the stack for each entry of every dictionary it is
// writing at once, so at the end of a run a domain of some 520,000 entries
// overflows the main thread's 8 MB stack (SIGSEGV, the settings unwritten).
// This takes half of that.
enum { kMostDomainEntries = 1 << 18 };
// A mend keeps fewer: it leaves room for the entries the program writes
// itself in a run, so that the domain it writes at the end is still within
// the bound and the next start finds nothing to mend. They are some twenty:
// the frames of its windows with a name (the main window's, the
// Preferences window's, GNUstep's find panel's), the Preferences toolbar's
// configuration (a dictionary of four), the page Preferences showed last,
// the update check at the start, and GNUstep's places of its menus (one a
// menu) where the user's own settings have them float.
enum { kMostMendedEntries = kMostDomainEntries - 64 };

CFDataRef LWCFCopyPreferencesDomainFileContents(CFStringRef path) {
  return LWCFCopyFileContentsWithin(path, kMostDomainFileBytes);
}

// A text domain cut into its entries, with the frame that reads any of them
// alone (LWCFTextDictionaryEntries).
typedef struct {
  NSData* data;
  NSArray* entries;
  NSData* head;
  NSData* tail;
  NSRange cut; // where the text is cut short (LWCFTextDictionaryEntries)
  BOOL xml;
} DomainText;

static BOOL CutDomainText(NSData* data, DomainText* text) {
  text->data = data;
  text->xml = LWCFLooksLikeXMLPropertyList(data);
  text->entries = LWCFTextDictionaryEntries(data, &text->head, &text->tail, &text->cut);
  return text->entries != nil;
}

static BOOL IsCutShort(const DomainText* text) { return text->cut.location != NSNotFound; }

static NSData* EntryOf(const DomainText* text, NSValue* range) { return [text->data subdataWithRange:[range rangeValue]]; }

static BOOL IsUTF8(NSData* data) {
  NSString* text = [[NSString alloc] initWithData:data encoding:NSUTF8StringEncoding];
  [text release];
  return text != nil;
}

// Whether GNUstep's reader may be handed the entry, and keep it, beside the
// entries of the domain already taken (`taken`, which counts it in), in a
// domain the start mends.
static BOOL EntryMayBeRead(const DomainText* text, NSData* entry, NSUInteger* taken) {
  NSUInteger entries = 0;
  if ([entry length] > kMostEntryBytes || !LWCFTextNestingFits(entry, text->xml, kMostEntryNesting, &entries) ||
      entries > kMostMendedEntries - *taken || !IsUTF8(entry))
    return NO;
  *taken += entries;
  return YES;
}

// GNUstep's own binary forms start with a byte below any text's.
static BOOL IsSerializedForm(NSData* contents) {
  return [contents length] > 0 && ((const uint8_t*)[contents bytes])[0] < '\t';
}

// Nothing here messages a class whose first use reads the defaults.
static BOOL DefaultsSurvive(NSData* contents) {
  NSUInteger entries = 0;
  if (LWCFIsBinaryPropertyList(contents))
    return LWCFReadBinaryPropertyListAsGNUstep(contents, &entries, [NSMutableArray array]) != nil &&
           entries <= kMostDomainEntries;
  if (IsSerializedForm(contents))
    return LWCFIsSerializedDictionary(contents, &entries) && entries <= kMostDomainEntries;
  return LWCFTextNestingFits(contents, LWCFLooksLikeXMLPropertyList(contents), kMaxNesting, &entries) &&
         entries <= kMostDomainEntries;
}

Boolean LWCFPreferencesDefaultsSurviveDomain(CFDataRef contents) {
  return contents != NULL && LWCF_GUARDED(NO, DefaultsSurvive((NSData*)contents));
}

// A text cut short is handed over only mended: they would keep nothing of
// it, and their reader raises over some cuts (saying that memory ran out).
static BOOL DomainMayBeRead(NSData* contents) {
  if (!DefaultsSurvive(contents)) return NO;
  if (LWCFIsBinaryPropertyList(contents) || IsSerializedForm(contents)) return YES;
  DomainText text;
  BOOL cut = CutDomainText(contents, &text);
  if (cut && IsCutShort(&text)) return NO;
  if ([contents length] <= kMostEntryBytes) return YES;
  if (!cut) return NO;
  // Nor what lies before, between and after them, but space and comments.
  NSUInteger gap = 0;
  for (NSValue* entry in text.entries) {
    NSRange range = [entry rangeValue];
    if (range.length > kMostEntryBytes ||
        LWCFTextLengthBesideComments(contents, NSMakeRange(gap, range.location - gap), text.xml) > kMostEntryBytes)
      return NO;
    gap = NSMaxRange(range);
  }
  return LWCFTextLengthBesideComments(contents, NSMakeRange(gap, [contents length] - gap), text.xml) <=
         kMostEntryBytes;
}

Boolean LWCFPreferencesDomainMayBeRead(CFDataRef contents) {
  return contents != NULL && LWCF_GUARDED(NO, DomainMayBeRead((NSData*)contents));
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

// The key of the entry a cut went through goes to `dropped`.
static void DropCutEntry(const DomainText* text, NSMutableArray* dropped) {
  if (text->cut.length > 0) [dropped addObject:KeyOfEntry([text->data subdataWithRange:text->cut])];
}

// The domain's frame around the entries GNUstep's reader may be handed,
// counted in `kept` where given; the keys of the others go to `dropped`.
static NSData* ReadableText(const DomainText* text, NSMutableArray* dropped, NSUInteger* kept) {
  NSMutableData* readable = [NSMutableData dataWithData:text->head];
  NSUInteger taken = 0, count = 0;
  for (NSValue* range in text->entries) {
    NSData* entry = EntryOf(text, range);
    if (EntryMayBeRead(text, entry, &taken)) {
      [readable appendData:entry];
      count++;
    } else {
      [dropped addObject:KeyOfEntry(entry)];
    }
  }
  DropCutEntry(text, dropped);
  [readable appendData:text->tail];
  if (kept != NULL) *kept = count;
  return readable;
}

// NULL where no entry may be read: nothing can be had of the domain.
static CFDataRef CopyReadableText(NSData* contents, CFArrayRef* dropped) {
  DomainText text;
  if (LWCFIsBinaryPropertyList(contents) || IsSerializedForm(contents) || !CutDomainText(contents, &text))
    return NULL;
  NSMutableArray* left = [NSMutableArray array];
  NSUInteger kept = 0;
  NSData* readable = ReadableText(&text, left, &kept);
  if (kept == 0) return NULL;
  *dropped = (CFArrayRef)[left copy];
  return (CFDataRef)[readable retain];
}

CFDataRef LWCFCopyPreferencesDomainReadableText(CFDataRef contents, CFArrayRef* dropped) {
  *dropped = NULL;
  if (contents == NULL) return NULL;
  return LWCF_GUARDED(NULL, CopyReadableText((NSData*)contents, dropped));
}

// GNUstep's own reading of bytes its reader may be handed, as its defaults
// read a domain.
static id GNUstepReading(NSData* data) {
  return [NSPropertyListSerialization propertyListFromData:data
                                          mutabilityOption:NSPropertyListMutableContainers
                                                    format:NULL
                                          errorDescription:NULL];
}

static NSDictionary* DictionaryIn(id plist) { return [plist isKindOfClass:[NSDictionary class]] ? plist : nil; }

// The domain the entries hold, read in one pass; where that fails, each
// entry alone, leaving out those that do not read.
static NSMutableDictionary* DomainOfEntries(const DomainText* text, NSMutableArray* dropped) {
  NSUInteger before = [dropped count];
  NSDictionary* whole = DictionaryIn(GNUstepReading(ReadableText(text, dropped, NULL)));
  if (whole != nil) return [NSMutableDictionary dictionaryWithDictionary:whole];
  [dropped removeObjectsInRange:NSMakeRange(before, [dropped count] - before)];
  NSMutableDictionary* domain = [NSMutableDictionary dictionary];
  NSUInteger taken = 0;
  for (NSValue* range in text->entries) {
    NSData* entry = EntryOf(text, range);
    NSMutableData* alone = [NSMutableData dataWithData:text->head];
    [alone appendData:entry];
    [alone appendData:text->tail];
    NSDictionary* read = EntryMayBeRead(text, entry, &taken) ? DictionaryIn(GNUstepReading(alone)) : nil;
    if (read != nil) [domain addEntriesFromDictionary:read];
    else [dropped addObject:KeyOfEntry(entry)];
  }
  DropCutEntry(text, dropped);
  return domain;
}

// ---- An entry as GNUstep's defaults write it ----
// They write the domain back in XML at the end of a run, where a value may
// take far more than in the file read (an old-form array of short texts
// grows tenfold), and the next start measures it in that form: what is kept
// is measured in it too, so that no start keeps what the next one drops.

static NSUInteger SumWithin(NSUInteger a, NSUInteger b) { return a > NSUIntegerMax - b ? NSUIntegerMax : a + b; }

// The indentation GNUstep's XML writer puts before a value `depth` levels
// into the list: four columns a level, a tab for each eight.
static NSUInteger IndentationBytes(NSUInteger depth) { return depth / 2 + (depth % 2) * 4; }

// At most what GNUstep's XML writer takes for the value `depth` levels in,
// counted without writing it: each text character at its longest escape
// ("&quot;", "\U0001"), data in base64 with its line breaks. NSUIntegerMax
// for a value it has no form for here, which only writing it measures.
static NSUInteger WrittenLengthBound(id value, NSUInteger depth) {
  NSUInteger frame = IndentationBytes(depth) + 1; // and the line's end
  if ([value isKindOfClass:[NSString class]]) return frame + 20 + 6 * [value length];
  if ([value isKindOfClass:[NSData class]]) return frame + 32 + 2 * [value length];
  if ([value isKindOfClass:[NSNumber class]] || [value isKindOfClass:[NSDate class]]) return frame + 96;
  BOOL array = [value isKindOfClass:[NSArray class]];
  if (!array && ![value isKindOfClass:[NSDictionary class]]) return NSUIntegerMax;
  NSUInteger total = 2 * frame + 20;
  for (id member in value) {
    total = SumWithin(total, WrittenLengthBound(member, depth + 1));
    if (!array) total = SumWithin(total, WrittenLengthBound([value objectForKey:member], depth + 1));
  }
  return total;
}

// The length of the one entry of the domain's data as the next start cuts
// it; NSUIntegerMax where it cannot be cut.
static NSUInteger EntryLengthIn(NSData* domain) {
  DomainText text;
  if (domain == nil || !CutDomainText(domain, &text) || [text.entries count] != 1) return NSUIntegerMax;
  return [[text.entries objectAtIndex:0] rangeValue].length;
}

// Whether the entry, as GNUstep's defaults write it, is within what the next
// start's reading takes: where the bound does not tell, it is written alone.
static BOOL EntryWrittenWithinBound(NSString* key, id value) {
  if (SumWithin(WrittenLengthBound(key, 1), WrittenLengthBound(value, 1)) <= kMostEntryBytes) return YES;
  return EntryLengthIn(DomainData([NSDictionary dictionaryWithObject:value forKey:key])) <= kMostEntryBytes;
}

// The domain without the entries GNUstep's defaults would write past what
// the next start reads, their keys added to `dropped`; the domain itself
// where none is.
static NSDictionary* WithEntriesWrittenWithinBound(NSDictionary* domain, NSMutableArray* dropped) {
  NSMutableDictionary* within = nil;
  for (id key in domain) {
    if (![key isKindOfClass:[NSString class]] || EntryWrittenWithinBound(key, [domain objectForKey:key])) continue;
    if (within == nil) within = [NSMutableDictionary dictionaryWithDictionary:domain];
    [within removeObjectForKey:key];
    [dropped addObject:key];
  }
  return within != nil ? within : domain;
}

// The defaults' own reading of the file at `path`, their one reading of a
// file of their folder, which they then keep: nil where it holds nothing, or
// the file lies elsewhere.
static NSDictionary* DefaultsReading(NSString* path) {
  NSString* folder = [path stringByDeletingLastPathComponent];
  if (![[path pathExtension] isEqualToString:@"plist"] ||
      ![[folder stringByStandardizingPath] isEqualToString:[GSDefaultsRootForUser(NSUserName()) stringByStandardizingPath]])
    return nil;
  NSString* name = [[path lastPathComponent] stringByDeletingPathExtension];
  NSDictionary* domain = [[NSUserDefaults standardUserDefaults] persistentDomainForName:name];
  return [domain count] > 0 ? domain : nil;
}

// A binary domain GNUstep reads as ours does; one holding keys that are no
// text it reads, but cannot write at the end (the run's settings lost, its
// lock left): those entries are left out.
static LWCFDomainFileState ReadBinaryDomain(NSData* contents, NSDictionary** kept, NSMutableArray* dropped) {
  NSUInteger entries = 0;
  NSMutableArray* leftOut = [NSMutableArray array];
  NSDictionary* read = DictionaryIn(LWCFReadBinaryPropertyListAsGNUstep(contents, &entries, leftOut));
  if (read == nil || ([leftOut count] > 0 && [read count] == 0)) return kLWCFDomainFileUnreadable;
  *kept = read;
  [dropped addObjectsFromArray:leftOut];
  return [leftOut count] == 0 ? kLWCFDomainFileWhole : kLWCFDomainFileMended;
}

// Whole where GNUstep reads a dictionary that holds something (the
// defaults' own reading where the file is theirs), or where the entries
// hold nothing either; else the domain the entries hold. A text holding a
// CDATA section is read with each section as the text it holds (the start
// reads before the shims are in, which have GNUstep's reader read one so)
// and mended: the defaults write that text back escaped, and its copy is
// kept. `kept`: the domain read, where one was.
static LWCFDomainFileState ReadKeptDomain(NSData* contents, NSString* path, NSDictionary** kept,
                                          NSMutableArray* dropped) {
  if (LWCFIsBinaryPropertyList(contents)) return ReadBinaryDomain(contents, kept, dropped);
  NSData* equivalent = LWCFXMLTextWithCDATAAsText(contents);
  BOOL asItIs = equivalent == contents;
  *kept = path != nil && asItIs ? DefaultsReading(path) : nil;
  if (*kept != nil) return kLWCFDomainFileWhole;
  NSDictionary* read = DictionaryIn(GNUstepReading(equivalent));
  *kept = read;
  if ([read count] > 0) return asItIs ? kLWCFDomainFileWhole : kLWCFDomainFileMended;
  DomainText text;
  NSMutableDictionary* domain =
      !IsSerializedForm(contents) && CutDomainText(equivalent, &text) ? DomainOfEntries(&text, dropped) : nil;
  if ([domain count] == 0) return read != nil ? kLWCFDomainFileWhole : kLWCFDomainFileUnreadable;
  *kept = domain;
  return kLWCFDomainFileMended;
}

// The domain kept, less what GNUstep's defaults would write past the next
// start's bound: mended where that leaves something out.
static LWCFDomainFileState ReadDomain(NSData* contents, NSString* path, CFDictionaryRef* mended, CFArrayRef* dropped) {
  if (!DomainMayBeRead(contents)) return kLWCFDomainFileUnreadable;
  NSDictionary* kept = nil;
  NSMutableArray* left = [NSMutableArray array];
  LWCFDomainFileState state = ReadKeptDomain(contents, path, &kept, left);
  if (state == kLWCFDomainFileUnreadable) return state;
  NSDictionary* within = WithEntriesWrittenWithinBound(kept, left);
  if (state == kLWCFDomainFileWhole && within == kept) return state;
  *mended = (CFDictionaryRef)[within copy];
  *dropped = (CFArrayRef)[left copy];
  return kLWCFDomainFileMended;
}

LWCFDomainFileState LWCFReadPreferencesDomain(CFDataRef contents, CFStringRef path, CFDictionaryRef* mended,
                                              CFArrayRef* dropped) {
  *mended = NULL;
  *dropped = NULL;
  if (contents == NULL) return kLWCFDomainFileUnreadable;
  return LWCF_GUARDED(kLWCFDomainFileUnreadable, ReadDomain((NSData*)contents, (NSString*)path, mended, dropped));
}

// The file of a domain holding the value alone is read as the next start
// reads the domain's file: it must be read whole, and give the key back.
static BOOL DomainMayHold(NSString* key, id value) {
  NSCharacterSet* nul = [NSCharacterSet characterSetWithRange:NSMakeRange(0, 1)];
  if (key == nil || [key rangeOfCharacterFromSet:nul].location != NSNotFound) return NO;
  NSData* alone = DomainData([NSDictionary dictionaryWithObject:value forKey:key]);
  if (alone == nil || EntryLengthIn(alone) > kMostEntryBytes || !DomainMayBeRead(alone)) return NO;
  return [DictionaryIn(GNUstepReading(alone)) objectForKey:key] != nil;
}

Boolean LWCFPreferencesDomainMayHold(CFStringRef key, CFPropertyListRef value) {
  return key != NULL && value != NULL && LWCF_GUARDED(NO, DomainMayHold((NSString*)key, (id)value));
}

void LWCFPreferencesReadDomainsAgain(void) { LWCF_GUARD([NSUserDefaults resetStandardUserDefaults]); }

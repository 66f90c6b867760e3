// Reading property lists without trusting their bytes. GNUstep's binary
// reader follows lengths and offsets unchecked (a tampered file reads past
// its buffer), and its readers recurse once per level of nesting, as do
// their users: the binary format is read here, every length, offset and
// reference checked against the data, and the text formats are handed on
// only when they nest no deeper than the limit and an XML text ends
// outside its markup.
#import "CFInternal.h"

#include <math.h>
#include <string.h>

// ---- The binary format ("bplist00") ----

typedef struct {
  const uint8_t* bytes;
  uint64_t length;
  uint64_t objectCount;
  uint64_t offsetTable;  // where the table of object offsets starts
  unsigned offsetSize;   // bytes of one table entry
  unsigned referenceSize;
  CFOptionFlags mutability;
  id* objects;           // each object is made once; nil until then
  BOOL* open;            // objects being made, to refuse a list that holds itself
  unsigned depth;
  NSMutableArray* keysLeftOut; // where given, UIDs are taken and entries of keys that are no text left out
  NSUInteger entries;    // of the dictionaries made
} BinaryReader;

static uint64_t BigEndian(const uint8_t* bytes, unsigned size) {
  uint64_t value = 0;
  for (unsigned i = 0; i < size; i++) value = value << 8 | bytes[i];
  return value;
}

// Whether [start, start + size) lies inside the objects, before the offset table.
static BOOL Inside(const BinaryReader* reader, uint64_t start, uint64_t size) {
  return start <= reader->offsetTable && size <= reader->offsetTable - start;
}

static id ReadObject(BinaryReader* reader, uint64_t index);

// The count in the marker's low bits, or in the integer object after it
// (0xF); where the contents start. NO when it does not fit the data.
static BOOL ReadCount(const BinaryReader* reader, uint64_t offset, uint64_t* count, uint64_t* contents) {
  uint8_t low = reader->bytes[offset] & 0x0F;
  if (low != 0x0F) {
    *count = low;
    *contents = offset + 1;
    return YES;
  }
  if (!Inside(reader, offset + 1, 1) || (reader->bytes[offset + 1] & 0xF0) != 0x10) return NO;
  unsigned size = 1u << (reader->bytes[offset + 1] & 0x0F);
  if (size > 8 || !Inside(reader, offset + 2, size)) return NO;
  *count = BigEndian(reader->bytes + offset + 2, size);
  *contents = offset + 2 + size;
  return YES;
}

// The objects of `count` references at `start`; NO when one is malformed.
static BOOL ReadReferences(BinaryReader* reader, uint64_t start, uint64_t count, id* objects) {
  for (uint64_t i = 0; i < count; i++) {
    uint64_t index = BigEndian(reader->bytes + start + i * reader->referenceSize, reader->referenceSize);
    objects[i] = ReadObject(reader, index);
    if (objects[i] == nil) return NO;
  }
  return YES;
}

static id ReadContainer(BinaryReader* reader, uint8_t kind, uint64_t count, uint64_t contents) {
  uint64_t references = kind == 0xD0 ? 2 * count : count;
  if (count > reader->objectCount || !Inside(reader, contents, references * reader->referenceSize)) return nil;
  id* objects = calloc((size_t)references + 1, sizeof(id));
  if (objects == NULL) return nil;
  id result = nil;
  if (ReadReferences(reader, contents, references, objects)) {
    BOOL mutable = reader->mutability != NSPropertyListImmutable;
    if (kind == 0xA0) {
      result = [[(mutable ? [NSMutableArray class] : [NSArray class]) alloc] initWithObjects:objects
                                                                                       count:(NSUInteger)count];
    } else {
      BOOL textKeys = YES;
      for (uint64_t i = 0; i < count; i++) textKeys = textKeys && [objects[i] isKindOfClass:[NSString class]];
      reader->entries += (NSUInteger)count;
      uint64_t kept = count;
      if (!textKeys && reader->keysLeftOut != nil) {
        kept = 0;
        for (uint64_t i = 0; i < count; i++) {
          if (![objects[i] isKindOfClass:[NSString class]]) {
            [reader->keysLeftOut addObject:[objects[i] description]];
            continue;
          }
          objects[kept] = objects[i];
          objects[count + kept++] = objects[count + i];
        }
        memmove(objects + kept, objects + count, (size_t)kept * sizeof(id));
      }
      if (textKeys || reader->keysLeftOut != nil)
        result = [[(mutable ? [NSMutableDictionary class] : [NSDictionary class]) alloc]
            initWithObjects:objects + kept
                    forKeys:objects
                      count:(NSUInteger)kept];
    }
  }
  free(objects);
  return [result autorelease];
}

static id ReadLeaf(BinaryReader* reader, uint64_t offset) {
  const uint8_t* bytes = reader->bytes;
  uint8_t marker = bytes[offset];
  BOOL leaves = reader->mutability == NSPropertyListMutableContainersAndLeaves;
  uint64_t count, contents;
  switch (marker & 0xF0) {
  case 0x00:
    if (marker == 0x08 || marker == 0x09) return [NSNumber numberWithBool:marker == 0x09];
    return nil;
  case 0x10: {
    unsigned size = 1u << (marker & 0x0F);
    if (size > 16 || !Inside(reader, offset + 1, size)) return nil;
    // Sixteen bytes carry the value in their lower eight.
    uint64_t value = BigEndian(bytes + offset + 1 + (size > 8 ? 8 : 0), size > 8 ? 8 : size);
    return size >= 8 ? [NSNumber numberWithLongLong:(long long)value] : [NSNumber numberWithUnsignedLongLong:value];
  }
  case 0x20:
  case 0x30: {
    unsigned size = 1u << (marker & 0x0F);
    if ((marker & 0xF0) == 0x30 && marker != 0x33) return nil;
    if ((size != 4 && size != 8) || !Inside(reader, offset + 1, size)) return nil;
    uint64_t raw = BigEndian(bytes + offset + 1, size);
    double value;
    if (size == 4) {
      uint32_t narrow = (uint32_t)raw;
      float single;
      memcpy(&single, &narrow, sizeof single);
      value = single;
    } else {
      memcpy(&value, &raw, sizeof value);
    }
    if (marker == 0x33) return isnan(value) ? nil : [NSDate dateWithTimeIntervalSinceReferenceDate:value]; // no such moment
    return [NSNumber numberWithDouble:value];
  }
  case 0x40:
    if (!ReadCount(reader, offset, &count, &contents) || !Inside(reader, contents, count)) return nil;
    return [(leaves ? [NSMutableData class] : [NSData class]) dataWithBytes:bytes + contents length:(NSUInteger)count];
  case 0x50:
  case 0x60: {
    BOOL wide = (marker & 0xF0) == 0x60;
    if (!ReadCount(reader, offset, &count, &contents) || count > reader->length ||
        !Inside(reader, contents, wide ? 2 * count : count))
      return nil;
    NSString* text = [[[NSString alloc] initWithBytes:bytes + contents
                                               length:(NSUInteger)(wide ? 2 * count : count)
                                             encoding:wide ? NSUTF16BigEndianStringEncoding : NSASCIIStringEncoding]
        autorelease];
    return leaves && text != nil ? [NSMutableString stringWithString:text] : text;
  }
  case 0x80: {
    unsigned size = (marker & 0x0F) + 1u;
    if (reader->keysLeftOut == nil || size > 8 || !Inside(reader, offset + 1, size)) return nil;
    return [NSNumber numberWithUnsignedLongLong:BigEndian(bytes + offset + 1, size)];
  }
  default:
    return nil;
  }
}

static id ReadObject(BinaryReader* reader, uint64_t index) {
  if (index >= reader->objectCount) return nil;
  if (reader->objects[index] != nil) return reader->objects[index];
  if (reader->open[index] || reader->depth >= kMaxNesting) return nil;
  uint64_t offset = BigEndian(reader->bytes + reader->offsetTable + index * reader->offsetSize, reader->offsetSize);
  if (offset < 8 || !Inside(reader, offset, 1)) return nil;
  uint8_t kind = reader->bytes[offset] & 0xF0;
  id object;
  if (kind == 0xA0 || kind == 0xD0) {
    uint64_t count, contents;
    if (!ReadCount(reader, offset, &count, &contents)) return nil;
    reader->open[index] = YES;
    reader->depth++;
    object = ReadContainer(reader, kind, count, contents);
    reader->depth--;
    reader->open[index] = NO;
  } else {
    object = ReadLeaf(reader, offset);
  }
  reader->objects[index] = [object retain];
  return object;
}

BOOL LWCFIsBinaryPropertyList(NSData* data) {
  return [data length] >= 8 && memcmp([data bytes], "bplist00", 8) == 0;
}

static id ReadBinary(NSData* data, CFOptionFlags mutability, NSMutableArray* keysLeftOut, NSUInteger* entries) {
  const uint8_t* bytes = [data bytes];
  uint64_t length = [data length];
  if (!LWCFIsBinaryPropertyList(data) || length < 8 + 32) return nil;
  const uint8_t* trailer = bytes + length - 32;
  BinaryReader reader = {bytes, length, BigEndian(trailer + 8, 8), BigEndian(trailer + 24, 8), trailer[6],
                         trailer[7], mutability, NULL, NULL, 0, keysLeftOut, 0};
  uint64_t top = BigEndian(trailer + 16, 8);
  uint64_t tableEnd = length - 32;
  if (reader.offsetSize < 1 || reader.offsetSize > 8 || reader.referenceSize < 1 || reader.referenceSize > 8 ||
      reader.objectCount == 0 || top >= reader.objectCount || reader.offsetTable < 8 ||
      reader.offsetTable > tableEnd || reader.objectCount > (tableEnd - reader.offsetTable) / reader.offsetSize)
    return nil;
  reader.objects = calloc((size_t)reader.objectCount, sizeof(id));
  reader.open = calloc((size_t)reader.objectCount, sizeof(BOOL));
  id result = nil;
  if (reader.objects != NULL && reader.open != NULL) result = [ReadObject(&reader, top) retain];
  if (reader.objects != NULL)
    for (uint64_t i = 0; i < reader.objectCount; i++) [reader.objects[i] release];
  free(reader.objects);
  free(reader.open);
  if (entries != NULL) *entries = reader.entries;
  return [result autorelease];
}

// An object is read one level below the collections open over it, so the
// reader takes a list whose deepest object lies kMaxNesting levels down; the
// XML reader counts the <plist> element around the root as one more.
BOOL LWCFReaderTakesNesting(id plist, CFPropertyListFormat format) {
  NSInteger aroundTheRoot = format == kCFPropertyListXMLFormat_v1_0 ? 2 : 1; // the root, and the <plist> element
  return LWCFHoldsWithin(plist, kMaxNesting - aroundTheRoot);
}

id LWCFReadBinaryPropertyList(NSData* data, CFOptionFlags mutability) { return ReadBinary(data, mutability, nil, NULL); }

id LWCFReadBinaryPropertyListAsGNUstep(NSData* data, NSUInteger* entries, NSMutableArray* keysLeftOut) {
  return ReadBinary(data, NSPropertyListImmutable, keysLeftOut, entries);
}

// ---- GNUstep's serialized form (NSSerializer) ----
// A byte for cross references (0: none), then each object as a code and
// its contents, counts of 32 bits, big-endian: text of C characters (1: its
// length with the closing NUL, its bytes), of UTF-16 units (2: their count,
// two bytes each), arrays (3, 4: count, objects), dictionaries (5, 6:
// count, a key and a value each), data (7: length, bytes), dates and
// numbers (8, 9: eight bytes). With cross references (its compact form, 1)
// a text met again is a reference (0: the index of a text read before,
// which GNUstep checks). GNUstep's reader follows counts unchecked and
// recurses once per level, as its binary reader does.

typedef struct {
  const uint8_t* bytes;
  NSUInteger length, at, entries;
  unsigned depth;
  BOOL crossReferences;
} SerializedReader;

static BOOL TakeSerialized(SerializedReader* reader, NSUInteger size) {
  if (reader->length - reader->at < size) return NO;
  reader->at += size;
  return YES;
}

static BOOL TakeSerializedCount(SerializedReader* reader, NSUInteger* count) {
  if (reader->length - reader->at < 4) return NO;
  *count = (NSUInteger)BigEndian(reader->bytes + reader->at, 4);
  reader->at += 4;
  return YES;
}

// Past the object at the reader's place, whether it is whole; a key must be
// text, or a reference to one (GNUstep's writers write no other).
static BOOL TakeSerializedObject(SerializedReader* reader, BOOL key) {
  if (reader->at >= reader->length) return NO;
  uint8_t code = reader->bytes[reader->at++];
  NSUInteger count;
  if (key && code > 2) return NO;
  switch (code) {
  case 0: return reader->crossReferences && TakeSerialized(reader, 4);
  case 1:
    return TakeSerializedCount(reader, &count) && count > 0 && count <= reader->length - reader->at &&
           reader->bytes[reader->at + count - 1] == 0 && TakeSerialized(reader, count);
  case 2: return TakeSerializedCount(reader, &count) && TakeSerialized(reader, 2 * count);
  case 7: return TakeSerializedCount(reader, &count) && TakeSerialized(reader, count);
  case 8:
  case 9: return TakeSerialized(reader, 8);
  case 3:
  case 4:
  case 5:
  case 6: {
    BOOL dictionary = code >= 5;
    // Each object takes a byte at least: a count past what is left is refused unwalked.
    if (!TakeSerializedCount(reader, &count) || count > reader->length - reader->at || reader->depth >= kMaxNesting)
      return NO;
    if (dictionary) reader->entries += count;
    reader->depth++;
    for (NSUInteger i = 0; i < count; i++)
      if ((dictionary && !TakeSerializedObject(reader, YES)) || !TakeSerializedObject(reader, NO)) return NO;
    reader->depth--;
    return YES;
  }
  default: return NO;
  }
}

// Whether the data is one whole object of the form (a dictionary without
// cross references where `dictionary`); *entries the entries of all its
// dictionaries.
static BOOL IsWholeSerializedObject(NSData* data, BOOL dictionary, NSUInteger* entries) {
  SerializedReader reader = {[data bytes], [data length], 1, 0, 0, NO};
  *entries = 0;
  if (reader.length < 2 || reader.bytes[0] > (dictionary ? 0 : 1) ||
      (dictionary && reader.bytes[1] != 5 && reader.bytes[1] != 6))
    return NO;
  reader.crossReferences = reader.bytes[0] == 1;
  BOOL whole = TakeSerializedObject(&reader, NO) && reader.at == reader.length;
  *entries = reader.entries;
  return whole;
}

BOOL LWCFIsSerializedDictionary(NSData* data, NSUInteger* entries) {
  return IsWholeSerializedObject(data, YES, entries);
}

Boolean LWCFSerializedPropertyListFits(CFDataRef data) {
  NSUInteger entries;
  return data != NULL && LWCF_GUARDED(NO, [(id)data isKindOfClass:[NSData class]] &&
                                              IsWholeSerializedObject((NSData*)data, NO, &entries));
}

// ---- The text formats: XML and OpenStep ----

static NSString* const kTooDeep = @"The property list nests too deeply.";
static NSString* const kMalformedInteger = @"The property list holds an integer that is malformed or past 64 bits.";
static NSString* const kCutInMarkup = @"The property list ends inside a tag, a comment or a CDATA section.";

static BOOL LooksLikeXML(const uint8_t* bytes, NSUInteger length) {
  NSUInteger i = 0;
  if (length >= 3 && memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) i = 3;
  while (i < length && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) i++;
  return i + 1 < length && bytes[i] == '<' && (bytes[i + 1] == '?' || bytes[i + 1] == '!' || bytes[i + 1] == 'p');
}

// The position after the first `end` at or after `i`; `none` when there is none.
static NSUInteger AfterOr(const uint8_t* bytes, NSUInteger length, NSUInteger i, const char* end, NSUInteger none) {
  size_t size = strlen(end);
  for (; i + size <= length; i++)
    if (memcmp(bytes + i, end, size) == 0) return i + size;
  return none;
}

// The position after the first `end` at or after `i`; `length` when there is none.
static NSUInteger After(const uint8_t* bytes, NSUInteger length, NSUInteger i, const char* end) {
  return AfterOr(bytes, length, i, end, length);
}

static BOOL IsXMLSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the text of an <integer> is a decimal integer of 64 bits: GNUstep
// reads what is past that range as its nearest end, stops at the first
// character that is no digit and takes nothing for 0.
static BOOL IsInteger(const uint8_t* bytes, NSUInteger length) {
  while (length > 0 && IsXMLSpace(bytes[length - 1])) length--;
  NSUInteger i = 0;
  while (i < length && IsXMLSpace(bytes[i])) i++;
  BOOL negative = i < length && bytes[i] == '-';
  if (i < length && (bytes[i] == '-' || bytes[i] == '+')) i++;
  if (i == length) return NO;
  uint64_t limit = negative ? (uint64_t)INT64_MAX + 1 : (uint64_t)INT64_MAX, value = 0;
  for (; i < length; i++) {
    if (bytes[i] < '0' || bytes[i] > '9') return NO;
    uint64_t digit = bytes[i] - '0';
    if (value > (limit - digit) / 10) return NO;
    value = value * 10 + digit;
  }
  return YES;
}

static BOOL IsTag(const uint8_t* name, NSUInteger length, const char* tag) {
  size_t size = strlen(tag);
  return length >= size && memcmp(name, tag, size) == 0 &&
         (length == size || IsXMLSpace(name[size]) || name[size] == '/' || name[size] == '>');
}

// One piece of markup of an XML text, from its "<" to after its end (one
// past the end of the text when it has none): a tag, a declaration
// ("<!DOCTYPE"), a comment, a CDATA section or a processing instruction.
typedef enum { kXMLTag, kXMLDeclaration, kXMLComment, kXMLCDATA, kXMLInstruction } XMLMarkupKind;

typedef struct {
  NSUInteger start, end;
  XMLMarkupKind kind;
  BOOL closing, empty; // of a tag
} XMLMarkup;

// Whether a tag starts at the "<" at i: a name, "/", "!" or "?" follows it.
// Any other "<" is text (a stray one, a merge's conflict marker "<<<<<<<"),
// which no reader takes for an element.
static BOOL StartsTag(const uint8_t* bytes, NSUInteger length, NSUInteger i) {
  if (bytes[i] != '<' || i + 1 >= length) return bytes[i] == '<';
  uint8_t next = bytes[i + 1];
  return next >= 0x80 || (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z') || next == '_' || next == ':' ||
         next == '/' || next == '!' || next == '?';
}

static BOOL StartsWith(const uint8_t* bytes, NSUInteger length, NSUInteger at, const char* start) {
  size_t size = strlen(start);
  return length - at >= size && memcmp(bytes + at, start, size) == 0;
}

// The next markup at or after *i, *i then after it; NO at the end of the
// text. Quoted attribute values hold no ">".
static BOOL NextXMLMarkup(const uint8_t* bytes, NSUInteger length, NSUInteger* i, XMLMarkup* markup) {
  while (*i < length && !StartsTag(bytes, length, *i)) (*i)++;
  if (*i >= length) return NO;
  NSUInteger at = *i, none = length + 1;
  if (StartsWith(bytes, length, at, "<!--")) {
    *markup = (XMLMarkup){at, AfterOr(bytes, length, at + 4, "-->", none), kXMLComment, NO, NO};
  } else if (StartsWith(bytes, length, at, "<![CDATA[")) {
    *markup = (XMLMarkup){at, AfterOr(bytes, length, at + 9, "]]>", none), kXMLCDATA, NO, NO};
  } else if (StartsWith(bytes, length, at, "<?")) {
    *markup = (XMLMarkup){at, AfterOr(bytes, length, at + 2, "?>", none), kXMLInstruction, NO, NO};
  } else if (StartsWith(bytes, length, at, "<!")) {
    *markup = (XMLMarkup){at, AfterOr(bytes, length, at, ">", none), kXMLDeclaration, NO, YES};
  } else {
    uint8_t quote = 0;
    NSUInteger j = at + 1;
    for (; j < length && (quote != 0 || bytes[j] != '>'); j++) {
      if (quote != 0 && bytes[j] == quote) quote = 0;
      else if (quote == 0 && (bytes[j] == '"' || bytes[j] == '\'')) quote = bytes[j];
    }
    *markup = (XMLMarkup){at, j + 1, kXMLTag, StartsWith(bytes, length, at, "</"), j < length && bytes[j - 1] == '/'};
  }
  *i = markup->end;
  return YES;
}

// The next tag or declaration: comments, processing instructions and CDATA
// are passed over.
static BOOL NextXMLTag(const uint8_t* bytes, NSUInteger length, NSUInteger* i, XMLMarkup* tag) {
  while (NextXMLMarkup(bytes, length, i, tag))
    if (tag->kind == kXMLTag || tag->kind == kXMLDeclaration) return YES;
  return NO;
}

static BOOL TagIs(const uint8_t* bytes, NSUInteger length, const XMLMarkup* tag, const char* name) {
  return tag->kind == kXMLTag && !tag->closing && IsTag(bytes + tag->start + 1, length - tag->start - 1, name);
}

// Whether the text of the <integer> whose start tag ends at `from` is a
// decimal integer of 64 bits: its text up to the next tag, with what its
// CDATA sections hold (the reader reads that as text too), without its
// comments and processing instructions. Markup the text ends inside is
// refused as that.
static BOOL HoldsInteger(const uint8_t* bytes, NSUInteger length, NSUInteger from) {
  NSMutableData* text = nil; // where sections or comments cut it into pieces
  NSUInteger i = from, end = length;
  XMLMarkup markup;
  while (NextXMLMarkup(bytes, length, &i, &markup)) {
    if (markup.end > length) {
      [text release];
      return YES;
    }
    end = markup.start;
    if (markup.kind == kXMLTag || markup.kind == kXMLDeclaration) break;
    if (text == nil) text = [[NSMutableData alloc] init];
    [text appendBytes:bytes + from length:markup.start - from];
    if (markup.kind == kXMLCDATA) [text appendBytes:bytes + markup.start + 9 length:markup.end - 3 - (markup.start + 9)];
    from = markup.end;
    end = length;
  }
  if (text == nil) return IsInteger(bytes + from, end - from);
  [text appendBytes:bytes + from length:end - from];
  BOOL integer = IsInteger([text bytes], [text length]);
  [text release];
  return integer;
}

// Element nesting past `room` levels, and, when asked, the text of each
// <integer>; the <key> elements counted into `keys` where given. A document
// type with an internal subset, which could declare entities that expand
// into elements, is refused; so is a text that ends inside its markup:
// GNUstep's reader takes the name after a "<" or "</" that ends the text
// for one of -1 bytes, and asks for that much memory.
static NSString* XMLFault(const uint8_t* bytes, NSUInteger length, unsigned room, BOOL integers, NSUInteger* keys) {
  unsigned depth = 0;
  XMLMarkup tag;
  for (NSUInteger i = 0; NextXMLMarkup(bytes, length, &i, &tag);) {
    if (tag.end > length) return kCutInMarkup;
    if (tag.kind == kXMLDeclaration) {
      if (memchr(bytes + tag.start, '[', tag.end - tag.start) != NULL) return kTooDeep;
      continue;
    }
    if (tag.kind != kXMLTag) continue;
    if (keys != NULL && TagIs(bytes, length, &tag, "key")) ++*keys;
    if (integers && TagIs(bytes, length, &tag, "integer") && (tag.empty || !HoldsInteger(bytes, length, tag.end)))
      return kMalformedInteger;
    if (tag.closing) depth = depth > 0 ? depth - 1 : 0;
    else if (!tag.empty && ++depth > room) return kTooDeep;
  }
  return nil;
}

// After the quoted text that starts at i: past its closing quote, or one
// past the end of the text when it has none.
static NSUInteger AfterQuoted(const uint8_t* bytes, NSUInteger length, NSUInteger i) {
  for (i++; i < length && bytes[i] != '"'; i++)
    if (bytes[i] == '\\') i++;
  return i + 1;
}

static BOOL IsOpenStepComment(const uint8_t* bytes, NSUInteger length, NSUInteger i) {
  return bytes[i] == '/' && i + 1 < length && (bytes[i + 1] == '/' || bytes[i + 1] == '*');
}

static NSUInteger AfterOpenStepComment(const uint8_t* bytes, NSUInteger length, NSUInteger i) {
  return bytes[i + 1] == '/' ? After(bytes, length, i + 2, "\n") : After(bytes, length, i + 2, "*/");
}

// Array and dictionary nesting, and the "=" of the entries counted into
// `entries` where given. Quoted strings and <data> hold none; in a comment
// an opening bracket and a "=" still count and a closing bracket does not,
// so a reader that takes the comment for values never finds more.
static BOOL OpenStepNestingFits(const uint8_t* bytes, NSUInteger length, unsigned room, NSUInteger* entries) {
  unsigned depth = 0;
  BOOL inToken = NO;
  for (NSUInteger i = 0; i < length;) {
    uint8_t c = bytes[i];
    if (!inToken && IsOpenStepComment(bytes, length, i)) {
      NSUInteger end = AfterOpenStepComment(bytes, length, i);
      for (; i < end; i++) {
        if ((bytes[i] == '(' || bytes[i] == '{') && ++depth > room) return NO;
        if (bytes[i] == '=' && entries != NULL) ++*entries;
      }
      continue;
    }
    inToken = NO;
    if (c == '"') {
      i = AfterQuoted(bytes, length, i);
    } else if (c == '<') {
      i = After(bytes, length, i, ">");
    } else if (c == '(' || c == '{') {
      if (++depth > room) return NO;
      i++;
    } else if (c == ')' || c == '}') {
      depth = depth > 0 ? depth - 1 : 0;
      i++;
    } else {
      if (c == '=' && entries != NULL) ++*entries;
      inToken = strchr(" \t\r\n,;=", c) == NULL;
      i++;
    }
  }
  return YES;
}

// ---- The entries of the dictionary at the top of a text property list ----

// An entry is its key and its value: from the first byte of the one to the
// last of the other. What lies between entries (space, comments) is no
// part of either, whatever its size.
typedef struct {
  NSMutableArray* entries;
  NSUInteger start, end; // of the entry being read; start NSNotFound between entries
} EntryCutter;

static void EntryGoesOn(EntryCutter* cutter, NSUInteger from, NSUInteger to) {
  if (cutter->start == NSNotFound) cutter->start = from;
  cutter->end = to;
}

static void EntryEnds(EntryCutter* cutter) {
  if (cutter->start == NSNotFound) return;
  [cutter->entries addObject:[NSValue valueWithRange:NSMakeRange(cutter->start, cutter->end - cutter->start)]];
  cutter->start = NSNotFound;
}

// The text ends before its dictionary: an entry still being read is cut.
static void TextEndsCut(EntryCutter* cutter, NSUInteger length, NSUInteger* end, NSRange* cut) {
  *cut = cutter->start != NSNotFound ? NSMakeRange(cutter->start, length - cutter->start) : NSMakeRange(length, 0);
  cutter->start = NSNotFound;
  *end = length;
}

// The entries of the top dictionary of an XML property list (each from its
// <key> to the end of the last tag before the next <key>), and where the
// dictionary's end tag starts; a text cut short ends at its end, the entry
// the cut went through (one with an element left open) in `cut`. NO when
// the list's root, or the one element of its root "plist", is no dictionary.
static BOOL XMLEntries(const uint8_t* bytes, NSUInteger length, EntryCutter* cutter, NSUInteger* end, NSRange* cut) {
  unsigned depth = 0, body = 0; // the depth of the dictionary's entries, once it is open
  XMLMarkup tag;
  for (NSUInteger i = 0; NextXMLTag(bytes, length, &i, &tag);) {
    if (tag.kind == kXMLDeclaration) continue;
    if (tag.end > length) break;
    if (body == 0) {
      BOOL dictionary = TagIs(bytes, length, &tag, "dict");
      if (tag.closing || tag.empty || (!dictionary && (depth > 0 || !TagIs(bytes, length, &tag, "plist")))) return NO;
      depth++;
      if (dictionary) body = depth;
      continue;
    }
    if (tag.closing && depth == body) {
      EntryEnds(cutter);
      *end = tag.start;
      // The text may still end before the root "plist" around it closes.
      XMLMarkup next;
      NSUInteger after = tag.end;
      if (body > 1 && !(NextXMLTag(bytes, length, &after, &next) && next.end <= length)) *cut = NSMakeRange(length, 0);
      return YES;
    }
    if (depth == body && TagIs(bytes, length, &tag, "key")) EntryEnds(cutter);
    EntryGoesOn(cutter, tag.start, tag.end);
    if (tag.closing) depth--;
    else if (!tag.empty) depth++;
  }
  if (body == 0 || depth == body) EntryEnds(cutter);
  TextEndsCut(cutter, length, end, cut);
  return YES;
}

static BOOL IsOpenStepSpace(uint8_t c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

static NSUInteger AfterOpenStepSpace(const uint8_t* bytes, NSUInteger length, NSUInteger i) {
  while (i < length) {
    if (IsOpenStepComment(bytes, length, i)) i = AfterOpenStepComment(bytes, length, i);
    else if (IsOpenStepSpace(bytes[i])) i++;
    else break;
  }
  return i;
}

// A line of a merge's conflict block: "<<<<<<<", "=======" or ">>>>>>>" at
// its start, alone or before a blank.
static BOOL IsConflictMarkerLine(const uint8_t* bytes, NSUInteger length, NSUInteger from, NSUInteger i) {
  if ((i > from && bytes[i - 1] != '\n') || length - i < 7 || (bytes[i] != '<' && bytes[i] != '=' && bytes[i] != '>'))
    return NO;
  for (NSUInteger k = 1; k < 7; k++)
    if (bytes[i + k] != bytes[i]) return NO;
  return i + 7 == length || IsOpenStepSpace(bytes[i + 7]);
}

// The entries of an OpenStep dictionary (each to its ";", or to the "}"
// after the last) and where its "}" is; in a strings file (entries without
// braces) the text's end. A dictionary cut short ends at the text's end, the
// entry the cut went through (one not ended by its ";") in `cut`. The lines
// of a merge's conflict block between entries belong to none. NO when the
// brackets of a strings file do not pair up, or close one too many.
static BOOL OpenStepEntries(const uint8_t* bytes, NSUInteger length, NSUInteger from, EntryCutter* cutter,
                            NSUInteger* end, BOOL* bare, NSRange* cut) {
  NSUInteger i = AfterOpenStepSpace(bytes, length, from);
  if (i == length) return NO;
  *bare = bytes[i] != '{';
  const unsigned top = *bare ? 0 : 1;
  unsigned depth = 0;
  BOOL inToken = NO;
  while (i < length) {
    uint8_t c = bytes[i];
    if (!inToken && IsOpenStepComment(bytes, length, i)) {
      i = AfterOpenStepComment(bytes, length, i);
      continue;
    }
    if (!inToken && depth == top && IsConflictMarkerLine(bytes, length, from, i)) {
      EntryEnds(cutter);
      i = After(bytes, length, i, "\n");
      continue;
    }
    inToken = NO;
    NSUInteger at = i;
    if (c == '"') {
      i = AfterQuoted(bytes, length, i);
    } else if (c == '<') {
      i = After(bytes, length, i, ">");
    } else if (c == '(' || c == '{') {
      i++;
      if (depth++ == 0 && !*bare) continue;
    } else if (c == ')' || c == '}') {
      if (depth == 0) return NO;
      if (--depth == 0 && !*bare) {
        EntryEnds(cutter);
        *end = i;
        return YES;
      }
      i++;
    } else {
      i++;
      if (IsOpenStepSpace(c)) continue;
      inToken = c != ',' && c != ';' && c != '=';
    }
    EntryGoesOn(cutter, at, i > length ? length : i);
    if (c == ';' && depth == top) EntryEnds(cutter);
  }
  if (!*bare) {
    TextEndsCut(cutter, length, end, cut);
    return YES;
  }
  EntryEnds(cutter);
  *end = length;
  return depth == 0;
}

static NSData* BytesOf(const char* text) { return [NSData dataWithBytes:text length:strlen(text)]; }

NSArray* LWCFTextDictionaryEntries(NSData* data, NSData** head, NSData** tail, NSRange* cut) {
  const uint8_t* bytes = [data bytes];
  NSUInteger length = [data length], end = 0;
  NSUInteger from = length >= 3 && memcmp(bytes, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
  EntryCutter cutter = {[NSMutableArray array], NSNotFound, 0};
  BOOL xml = LooksLikeXML(bytes, length), bare = NO;
  *cut = NSMakeRange(NSNotFound, 0);
  BOOL found = xml ? XMLEntries(bytes, length, &cutter, &end, cut)
                   : OpenStepEntries(bytes, length, from, &cutter, &end, &bare, cut);
  if (!found) return nil;
  *head = BytesOf(xml ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" : "{\n");
  *tail = BytesOf(xml ? "</dict>\n</plist>\n" : "}\n");
  return cutter.entries;
}

// The bytes of the range that are neither space nor in a comment.
NSUInteger LWCFTextLengthBesideComments(NSData* data, NSRange range, BOOL xml) {
  const uint8_t* bytes = (const uint8_t*)[data bytes];
  NSUInteger length = NSMaxRange(range), count = 0;
  for (NSUInteger i = range.location; i < length;) {
    if (xml && length - i >= 4 && memcmp(bytes + i, "<!--", 4) == 0) i = After(bytes, length, i + 4, "-->");
    else if (!xml && IsOpenStepComment(bytes, length, i)) i = AfterOpenStepComment(bytes, length, i);
    else {
      if (!(xml ? IsXMLSpace(bytes[i]) : IsOpenStepSpace(bytes[i]))) count++;
      i++;
    }
  }
  return count;
}

NSString* LWCFTextPropertyListFault(NSData* data) {
  const uint8_t* bytes = [data bytes];
  NSUInteger length = [data length];
  if (LooksLikeXML(bytes, length)) return XMLFault(bytes, length, kMaxNesting, YES, NULL);
  return OpenStepNestingFits(bytes, length, kMaxNesting, NULL) ? nil : kTooDeep;
}

BOOL LWCFTextNestingFits(NSData* data, BOOL xml, unsigned room, NSUInteger* entries) {
  const uint8_t* bytes = [data bytes];
  NSUInteger length = [data length];
  if (entries != NULL) *entries = 0;
  return xml ? XMLFault(bytes, length, room, NO, entries) == nil : OpenStepNestingFits(bytes, length, room, entries);
}

BOOL LWCFLooksLikeXMLPropertyList(NSData* data) { return LooksLikeXML([data bytes], [data length]); }

// The bytes with "&", "<" and ">" escaped, as a text outside markup.
static void AppendEscaped(NSMutableData* text, const uint8_t* bytes, NSUInteger length) {
  NSUInteger copied = 0;
  for (NSUInteger i = 0; i < length; i++) {
    const char* escape = bytes[i] == '&' ? "&amp;" : bytes[i] == '<' ? "&lt;" : bytes[i] == '>' ? "&gt;" : NULL;
    if (escape == NULL) continue;
    [text appendBytes:bytes + copied length:i - copied];
    [text appendBytes:escape length:strlen(escape)];
    copied = i + 1;
  }
  [text appendBytes:bytes + copied length:length - copied];
}

NSData* LWCFXMLTextWithCDATAAsText(NSData* data) {
  const uint8_t* bytes = [data bytes];
  NSUInteger length = [data length], copied = 0;
  if (!LooksLikeXML(bytes, length)) return data;
  NSMutableData* text = nil;
  XMLMarkup markup;
  for (NSUInteger i = 0; NextXMLMarkup(bytes, length, &i, &markup);) {
    if (markup.kind != kXMLCDATA || markup.end > length) continue;
    if (text == nil) text = [NSMutableData dataWithCapacity:length];
    [text appendBytes:bytes + copied length:markup.start - copied];
    AppendEscaped(text, bytes + markup.start + 9, markup.end - 3 - (markup.start + 9));
    copied = markup.end;
  }
  if (text == nil) return data;
  [text appendBytes:bytes + copied length:length - copied];
  return text;
}

CFStringRef LWCFCopyPropertyListTextFault(CFStringRef text) {
  if (text == NULL) return NULL;
  return LWCF_GUARDED(NULL, (CFStringRef)[LWCFTextPropertyListFault(
                                [(NSString*)text dataUsingEncoding:NSUTF8StringEncoding]) copy]);
}

// The media asset classes on libavformat.
#import <Foundation/Foundation.h>

#include <errno.h>
#include <fcntl.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <sys/stat.h>
#include <unistd.h>

#include "MediaAssets.h"
#include "native/corefoundation/FileRoad.h"

// Demuxers that read the one file they are given. Playlists, concatenation
// lists, image sequences and manifests name further resources and are left out.
static const char* const kSingleFileDemuxers =
  "wav,w64,aiff,mp3,mov,mp4,m4a,3gp,3g2,mj2,flac,ogg,matroska,webm,aac,ac3,eac3,asf,avi,au,caf,amr,ape,wv,tta,"
  "mpeg,mpegts,flv";

enum { kMicroseconds = 1000000 };

// The media time as the wrappers read it (24 bytes); see native/coremedia.
typedef struct CMTime {
  int64_t value;
  int32_t timescale;
  uint32_t flags;
  int64_t epoch;
} CMTime;
enum { kTimeValid = 1, kTimeIndefinite = 16 };

// The metadata format and key space of a demuxer's tags.
typedef struct {
  const char* demuxer;
  NSString* format;
  NSString* keySpace;
} TagFormat;

static TagFormat TagFormatOf(const char* demuxer) {
  static const TagFormat formats[] = {
    {"mp3", @"org.id3", @"org.id3"},
    {"mov", @"com.apple.itunes", @"itsk"},
    {"wav", @"com.microsoft.riff", @"riff"},
    {"ogg", @"org.xiph.vorbis-comment", @"vorb"},
    {"flac", @"org.xiph.vorbis-comment", @"vorb"},
  };
  for (size_t i = 0; i < sizeof formats / sizeof formats[0]; i++)
    if (strncmp(demuxer, formats[i].demuxer, strlen(formats[i].demuxer)) == 0) return formats[i];
  return (TagFormat){demuxer, @"org.ffmpeg.metadata", @"ffmp"};
}

// libavformat's generic tag names and the common keys they stand for.
static NSString* CommonKeyOf(const char* key) {
  static const char* const keys[][2] = {
    {"title", "title"},         {"artist", "artist"},       {"album", "albumName"},
    {"date", "creationDate"},   {"creation_time", "creationDate"},
    {"comment", "description"}, {"genre", "type"},          {"copyright", "copyright"},
    {"composer", "creator"},    {"encoder", "software"},    {"publisher", "publisher"},
    {"language", "language"},
  };
  for (size_t i = 0; i < sizeof keys / sizeof keys[0]; i++)
    if (strcasecmp(key, keys[i][0]) == 0) return [NSString stringWithUTF8String:keys[i][1]];
  return nil;
}

static NSString* Text(const char* utf8) {
  NSString* text = [NSString stringWithUTF8String:utf8];
  return text != nil ? text : [NSString stringWithCString:utf8 encoding:NSISOLatin1StringEncoding];
}

@interface AVMetadataItem : NSObject {
 @public
  NSString* _key;
  NSString* _keySpace;
  NSString* _commonKey;
  id _value;
}
@end

// What assets and tracks share: their metadata items, all of one format.
@interface LWMediaMetadataHolder : NSObject {
 @public
  NSString* _format;
  NSArray* _metadata;
}
@end

@interface AVAsset : LWMediaMetadataHolder {
  CMTime _duration;
  NSArray* _tracks;
  NSString* _lyrics;
}
- (id)initWithContext:(AVFormatContext*)context;
@end

@interface AVAssetTrack : LWMediaMetadataHolder {
 @public
  AVAsset* _asset;
  NSString* _mediaType;
  NSString* _languageCode;
}
@end

@implementation AVMetadataItem

+ (id)itemWithKey:(NSString*)key keySpace:(NSString*)keySpace commonKey:(NSString*)commonKey value:(id)value {
  AVMetadataItem* item = [[self new] autorelease];
  item->_key = [key copy];
  item->_keySpace = [keySpace copy];
  item->_commonKey = [commonKey copy];
  item->_value = [value retain];
  return item;
}

- (void)dealloc {
  [_key release];
  [_keySpace release];
  [_commonKey release];
  [_value release];
  [super dealloc];
}

- (id)key { return _key; }
- (NSString*)keySpace { return _keySpace; }
- (NSString*)commonKey { return _commonKey; }
- (id)value { return _value; }
- (NSString*)stringValue { return [_value isKindOfClass:[NSString class]] ? _value : nil; }
- (NSData*)dataValue { return [_value isKindOfClass:[NSData class]] ? _value : nil; }

// A text that is a whole number or a decimal.
- (NSNumber*)numberValue {
  NSString* text = [self stringValue];
  if (text == nil) return nil;
  NSScanner* scanner = [NSScanner scannerWithString:text];
  double number;
  return [scanner scanDouble:&number] && [scanner isAtEnd] ? [NSNumber numberWithDouble:number] : nil;
}

// A creation date: "YYYY", "YYYY-MM-DD" or an ISO 8601 time in UTC.
- (NSDate*)dateValue {
  if (![_commonKey isEqualToString:@"creationDate"]) return nil;
  const char* text = [[self stringValue] UTF8String];
  struct tm fields = {0};
  fields.tm_mday = 1;
  int parsed = text == NULL ? 0
                            : sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                                     &fields.tm_hour, &fields.tm_min, &fields.tm_sec);
  if (parsed != 1 && parsed != 3 && parsed != 6) return nil;
  fields.tm_year -= 1900;
  fields.tm_mon = parsed == 1 ? 0 : fields.tm_mon - 1;
  return [NSDate dateWithTimeIntervalSince1970:timegm(&fields)];
}

// Tags carry no time of their own: both are the invalid time.
- (CMTime)time { return (CMTime){0, 0, 0, 0}; }
- (CMTime)duration { return (CMTime){0, 0, 0, 0}; }
- (NSLocale*)locale { return nil; }
- (NSDictionary*)extraAttributes { return nil; }

@end

// The items of one tag dictionary; `language` is left out when asked (a track's own property).
static NSMutableArray* ItemsOf(AVDictionary* tags, NSString* keySpace, BOOL skipLanguage) {
  NSMutableArray* items = [NSMutableArray array];
  const AVDictionaryEntry* tag = NULL;
  while ((tag = av_dict_get(tags, "", tag, AV_DICT_IGNORE_SUFFIX)) != NULL) {
    if (skipLanguage && strcmp(tag->key, "language") == 0) continue;
    [items addObject:[AVMetadataItem itemWithKey:Text(tag->key)
                                        keySpace:keySpace
                                       commonKey:CommonKeyOf(tag->key)
                                           value:Text(tag->value)]];
  }
  return items;
}

static NSArray* CommonItems(NSArray* items) {
  NSMutableArray* common = [NSMutableArray array];
  for (NSUInteger i = 0; i < [items count]; i++)
    if (((AVMetadataItem*)[items objectAtIndex:i])->_commonKey != nil) [common addObject:[items objectAtIndex:i]];
  return common;
}

static NSString* MediaTypeOf(enum AVMediaType type) {
  switch (type) {
  case AVMEDIA_TYPE_AUDIO: return @"soun";
  case AVMEDIA_TYPE_VIDEO: return @"vide";
  case AVMEDIA_TYPE_SUBTITLE: return @"sbtl";
  default: return @"meta";
  }
}

@implementation LWMediaMetadataHolder

- (void)dealloc {
  [_format release];
  [_metadata release];
  [super dealloc];
}

- (NSArray*)availableMetadataFormats {
  return [_metadata count] > 0 ? [NSArray arrayWithObject:_format] : [NSArray array];
}
- (NSArray*)commonMetadata { return CommonItems(_metadata); }
- (NSArray*)metadataForFormat:(NSString*)format {
  return [_format isEqualToString:format] ? _metadata : [NSArray array];
}

@end

@implementation AVAssetTrack

- (void)dealloc {
  [_mediaType release];
  [_languageCode release];
  [super dealloc];
}

- (AVAsset*)asset { return _asset; }
- (BOOL)enabled { return YES; }
- (NSString*)mediaType { return _mediaType; }
- (NSString*)languageCode { return _languageCode; }
- (NSString*)extendedLanguageTag { return nil; }
- (float)preferredVolume { return 1.0f; }
- (NSArray*)availableTrackAssociationTypes { return [NSArray array]; }

@end

@implementation AVAsset

// A local file we opened ourselves, probed by libavformat through our reads.
typedef struct {
  int descriptor;
  AVIOContext* io;
  AVFormatContext* context;
} LocalFile;

static int ReadLocalFile(void* opaque, uint8_t* buffer, int size) {
  const int descriptor = *(const int*)opaque;
  ssize_t count;
  do count = read(descriptor, buffer, (size_t)size);
  while (count < 0 && errno == EINTR);
  if (count < 0) return AVERROR(errno);
  return count == 0 ? AVERROR_EOF : (int)count;
}

static int64_t SeekLocalFile(void* opaque, int64_t offset, int whence) {
  const int descriptor = *(const int*)opaque;
  if (whence & AVSEEK_SIZE) {
    struct stat status;
    return fstat(descriptor, &status) == 0 ? (int64_t)status.st_size : AVERROR(errno);
  }
  const off_t position = lseek(descriptor, (off_t)offset, whence & ~AVSEEK_FORCE);
  return position < 0 ? AVERROR(errno) : (int64_t)position;
}

static void CloseLocalFile(LocalFile* file) {
  if (file->context != NULL) avformat_close_input(&file->context);
  if (file->io != NULL) {
    av_freep(&file->io->buffer);
    avio_context_free(&file->io);
  }
  if (file->descriptor >= 0) close(file->descriptor);
  file->descriptor = -1;
}

// Opens the file for probing with single-file demuxers only. libavformat's
// own file protocol opens blocking: a fifo would hold it until a writer came,
// for ever. The file the URL names is opened here, through the road, and
// only a regular file is handed on.
static BOOL OpenLocalFile(NSURL* url, LocalFile* file) {
  *file = (LocalFile){-1, NULL, NULL};
  if (![url isKindOfClass:[NSURL class]]) return NO;
  NSString* named = [(NSString*)LWCFCopyPathOfURL((CFURLRef)url) autorelease];
  file->descriptor = LWCFOpenFileForReading((CFStringRef)named, kLWCFRegularFile);
  if (file->descriptor < 0) return NO;
  const char* path = [named fileSystemRepresentation];
  enum { kBufferSize = 64 * 1024 };
  unsigned char* buffer = av_malloc(kBufferSize);
  file->io = buffer != NULL ? avio_alloc_context(buffer, kBufferSize, 0, &file->descriptor, ReadLocalFile, NULL,
                                                 SeekLocalFile)
                            : NULL;
  if (file->io == NULL) av_free(buffer);
  file->context = file->io != NULL ? avformat_alloc_context() : NULL;
  if (file->context == NULL) {
    CloseLocalFile(file);
    return NO;
  }
  file->context->pb = file->io;
  AVDictionary* options = NULL;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "format_whitelist", kSingleFileDemuxers, 0);
  // A failed open frees the context itself.
  const int opened = avformat_open_input(&file->context, path, NULL, &options);
  av_dict_free(&options);
  if (opened < 0 || avformat_find_stream_info(file->context, NULL) < 0) {
    CloseLocalFile(file);
    return NO;
  }
  return YES;
}

+ (id)assetWithURL:(NSURL*)url {
  LocalFile file;
  if (!OpenLocalFile(url, &file)) return nil;
  AVAsset* asset = [[[self alloc] initWithContext:file.context] autorelease];
  CloseLocalFile(&file);
  return asset;
}

- (id)initWithContext:(AVFormatContext*)context {
  if ((self = [super init]) == nil) return nil;
  TagFormat tagFormat = TagFormatOf(context->iformat->name);
  _format = [tagFormat.format retain];
  if (context->duration == AV_NOPTS_VALUE)
    _duration = (CMTime){0, 0, kTimeValid | kTimeIndefinite, 0};
  else
    _duration = (CMTime){context->duration, kMicroseconds, kTimeValid, 0};
  NSMutableArray* metadata = ItemsOf(context->metadata, tagFormat.keySpace, NO);
  NSMutableArray* tracks = [NSMutableArray array];
  for (unsigned i = 0; i < context->nb_streams; i++) {
    AVStream* stream = context->streams[i];
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) {
      NSData* picture = [NSData dataWithBytes:stream->attached_pic.data length:stream->attached_pic.size];
      NSString* key = [tagFormat.format isEqualToString:@"com.apple.itunes"] ? @"covr" : @"APIC";
      [metadata addObject:[AVMetadataItem itemWithKey:key keySpace:tagFormat.keySpace commonKey:@"artwork" value:picture]];
      continue;
    }
    AVAssetTrack* track = [[AVAssetTrack new] autorelease];
    track->_asset = self;
    track->_mediaType = [MediaTypeOf(stream->codecpar->codec_type) retain];
    const AVDictionaryEntry* language = av_dict_get(stream->metadata, "language", NULL, 0);
    track->_languageCode = language != NULL && strcmp(language->value, "und") != 0 ? [Text(language->value) retain] : nil;
    track->_format = [_format retain];
    track->_metadata = [ItemsOf(stream->metadata, tagFormat.keySpace, YES) retain];
    [tracks addObject:track];
  }
  _metadata = [metadata retain];
  _tracks = [tracks retain];
  // Of several lyrics tags the last one counts.
  for (NSUInteger i = 0; i < [_metadata count]; i++) {
    AVMetadataItem* item = [_metadata objectAtIndex:i];
    if (![item->_key hasPrefix:@"lyrics"] || [item stringValue] == nil) continue;
    NSString* lyrics = [[item stringValue] retain];
    [_lyrics release];
    _lyrics = lyrics;
  }
  return self;
}

- (void)dealloc {
  // The tracks may outlive their asset in someone's hands: their back pointer goes first.
  for (NSUInteger i = 0; i < [_tracks count]; i++) ((AVAssetTrack*)[_tracks objectAtIndex:i])->_asset = nil;
  [_tracks release];
  [_lyrics release];
  [super dealloc];
}

- (CMTime)duration { return _duration; }
- (NSArray*)tracks { return _tracks; }
- (NSString*)lyrics { return _lyrics; }
- (BOOL)hasProtectedContent { return NO; }
- (float)preferredRate { return 1.0f; }
- (float)preferredVolume { return 1.0f; }
- (AVMetadataItem*)creationDate {
  for (NSUInteger i = 0; i < [_metadata count]; i++) {
    AVMetadataItem* item = [_metadata objectAtIndex:i];
    if ([item->_commonKey isEqualToString:@"creationDate"]) return item;
  }
  return nil;
}

@end

void LWMediaRegisterClasses(void) {
  // Files that do not open are answered with nil, not with lines on stderr.
  av_log_set_level(AV_LOG_FATAL);
  [AVAsset class];
  [AVAssetTrack class];
  [AVMetadataItem class];
}

// Streams: NSInputStream and NSOutputStream. The streams on a descriptor
// are ours (blocking, status kept here): on a caller's descriptor, never
// closed, and on a file, opened through the road at Open (so never a device,
// and never waiting on a fifo; GNUstep's own opened the path as it found
// it) and closed with the stream. A file write stream records "append"
// until Open, which GNUstep fixes when the stream is made.
#import "CFInternal.h"
#import <GNUstepBase/NSStream+GNUstepBase.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

static NSString* sAppendToFile = @"kCFStreamPropertyAppendToFile";
static NSString* sSocketNativeHandle = @"kCFStreamPropertySocketNativeHandle";
static NSString* sSocketRemoteHostName = @"kCFStreamPropertySocketRemoteHostName";
static NSString* sSocketRemotePortNumber = @"kCFStreamPropertySocketRemotePortNumber";
static NSString* sDataWritten;
static NSString* sFileCurrentOffset;

void LWCFRegisterStreamSymbols(void) {
  sDataWritten = NSStreamDataWrittenToMemoryStreamKey;
  sFileCurrentOffset = NSStreamFileCurrentOffsetKey;
  LWCFRegisterDataSymbol("kCFStreamPropertyAppendToFile", &sAppendToFile);
  LWCFRegisterDataSymbol("kCFStreamPropertyDataWritten", &sDataWritten);
  LWCFRegisterDataSymbol("kCFStreamPropertyFileCurrentOffset", &sFileCurrentOffset);
  LWCFRegisterDataSymbol("kCFStreamPropertySocketNativeHandle", &sSocketNativeHandle);
  LWCFRegisterDataSymbol("kCFStreamPropertySocketRemoteHostName", &sSocketRemoteHostName);
  LWCFRegisterDataSymbol("kCFStreamPropertySocketRemotePortNumber", &sSocketRemotePortNumber);
}

// Our streams run only through direct calls: no delegate, no run loop.
#define LWCF_UNSCHEDULED_STREAM_METHODS                                                          \
  -(id)delegate { return nil; }                                                                 \
  -(void)setDelegate : (id)delegate { (void)delegate; }                                         \
  -(void)scheduleInRunLoop : (NSRunLoop*)loop forMode : (NSString*)mode { (void)loop; (void)mode; } \
  -(void)removeFromRunLoop : (NSRunLoop*)loop forMode : (NSString*)mode { (void)loop; (void)mode; }

// What the two descriptor streams share: the descriptor and the state. A
// file stream opens its descriptor at open, through the road, and closes it
// with the stream; a caller's descriptor is never closed.
typedef struct {
  int descriptor;
  NSStreamStatus status;
  int failure;
  NSString* path;  // the file's, for a file stream; nil on a caller's descriptor
  BOOL append;     // a file write stream's kCFStreamPropertyAppendToFile
  BOOL forWriting;
} DescriptorState;

// The file's descriptor, open for the stream: a write truncates the file
// unless it appends. -1 with errno set when the road opens no file there (a
// device, a fifo or a folder to write) or the file cannot be prepared.
static int OpenFile(const DescriptorState* state) {
  if (!state->forWriting) return LWCFOpenFileForReading((CFStringRef)state->path, kLWCFRegularFile | kLWCFFolder);
  int descriptor = LWCFOpenFileForWriting((CFStringRef)state->path);
  if (descriptor < 0) return -1;
  BOOL ready = state->append ? fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_APPEND) == 0
                             : ftruncate(descriptor, 0) == 0;
  if (ready) return descriptor;
  int failure = errno;
  close(descriptor);
  errno = failure;
  return -1;
}

static void OpenDescriptor(DescriptorState* state) {
  if (state->status != NSStreamStatusNotOpen) return;
  if (state->path != nil) state->descriptor = OpenFile(state);
  if (state->descriptor < 0 || fcntl(state->descriptor, F_GETFD) == -1) {
    state->failure = errno;
    state->status = NSStreamStatusError;
  } else {
    state->status = NSStreamStatusOpen;
  }
}

static void CloseDescriptor(DescriptorState* state) {
  if (state->path != nil && state->descriptor >= 0) close(state->descriptor);
  if (state->path != nil) state->descriptor = -1;
  state->status = NSStreamStatusClosed;
}

static void EndDescriptor(DescriptorState* state) {
  CloseDescriptor(state);
  [state->path release];
}

static BOOL DescriptorIsReady(const DescriptorState* state, short events) {
  if (state->status != NSStreamStatusOpen) return NO;
  struct pollfd ready = {state->descriptor, events, 0};
  return poll(&ready, 1, 0) > 0;
}

static NSError* DescriptorError(const DescriptorState* state) {
  return state->status == NSStreamStatusError ? [NSError errorWithDomain:NSPOSIXErrorDomain code:state->failure userInfo:nil]
                                              : nil;
}

// A caller's descriptor answers its handle; a file stream its offset while
// open, and a write stream whether it appends.
static id DescriptorProperty(const DescriptorState* state, NSString* key) {
  if (state->path == nil) return [key isEqual:sSocketNativeHandle] ? [NSNumber numberWithInt:state->descriptor] : nil;
  if (state->forWriting && [key isEqual:sAppendToFile]) return [NSNumber numberWithBool:state->append];
  off_t offset = [key isEqual:sFileCurrentOffset] && state->descriptor >= 0 ? lseek(state->descriptor, 0, SEEK_CUR) : -1;
  return offset >= 0 ? [NSNumber numberWithLongLong:offset] : nil;
}

// Whether to append is fixed at open; the offset moves while open.
static BOOL SetDescriptorProperty(DescriptorState* state, id property, NSString* key) {
  if (state->path == nil) return NO;
  if (state->forWriting && [key isEqual:sAppendToFile] && state->status == NSStreamStatusNotOpen) {
    state->append = [property boolValue];
    return YES;
  }
  return [key isEqual:sFileCurrentOffset] && state->status == NSStreamStatusOpen &&
         [property respondsToSelector:@selector(longLongValue)] &&
         lseek(state->descriptor, (off_t)[property longLongValue], SEEK_SET) >= 0;
}

// What both descriptor streams answer alike, on their DescriptorState.
#define LWCF_DESCRIPTOR_STREAM_METHODS(writing)                                            \
  -(id)initWithDescriptor : (int)descriptor {                                              \
    if ((self = [super init]) != nil) _state.descriptor = descriptor;                      \
    return self;                                                                           \
  }                                                                                        \
  -(id)initWithPath : (NSString*)path {                                                    \
    if ((self = [super init]) != nil) {                                                    \
      _state.descriptor = -1;                                                              \
      _state.path = [path copy];                                                           \
      _state.forWriting = writing;                                                         \
    }                                                                                      \
    return self;                                                                           \
  }                                                                                        \
  -(void)dealloc {                                                                         \
    EndDescriptor(&_state);                                                                \
    [super dealloc];                                                                       \
  }                                                                                        \
  -(void)open { OpenDescriptor(&_state); }                                                 \
  -(void)close { CloseDescriptor(&_state); }                                               \
  -(NSStreamStatus)streamStatus { return _state.status; }                                  \
  -(NSError*)streamError { return DescriptorError(&_state); }                              \
  -(id)propertyForKey : (NSString*)key { return DescriptorProperty(&_state, key); }         \
  -(BOOL)setProperty : (id)property forKey : (NSString*)key {                              \
    return SetDescriptorProperty(&_state, property, key);                                  \
  }                                                                                        \
  LWCF_UNSCHEDULED_STREAM_METHODS

@interface LWCFDescriptorInputStream : NSInputStream {
  DescriptorState _state;
}
- (id)initWithDescriptor:(int)descriptor;
- (id)initWithPath:(NSString*)path;
@end

@implementation LWCFDescriptorInputStream
LWCF_DESCRIPTOR_STREAM_METHODS(NO)
- (NSInteger)read:(uint8_t*)buffer maxLength:(NSUInteger)length {
  if (_state.status != NSStreamStatusOpen) return _state.status == NSStreamStatusAtEnd ? 0 : -1;
  ssize_t count;
  do count = read(_state.descriptor, buffer, length);
  while (count < 0 && errno == EINTR);
  if (count < 0) {
    _state.failure = errno;
    _state.status = NSStreamStatusError;
  } else if (count == 0 && length > 0) {
    _state.status = NSStreamStatusAtEnd;
  }
  return count;
}
- (BOOL)getBuffer:(uint8_t**)buffer length:(NSUInteger*)length {
  (void)buffer;
  (void)length;
  return NO;
}
- (BOOL)hasBytesAvailable { return DescriptorIsReady(&_state, POLLIN); }
@end

@interface LWCFDescriptorOutputStream : NSOutputStream {
  DescriptorState _state;
}
- (id)initWithDescriptor:(int)descriptor;
- (id)initWithPath:(NSString*)path;
@end

@implementation LWCFDescriptorOutputStream
LWCF_DESCRIPTOR_STREAM_METHODS(YES)
- (NSInteger)write:(const uint8_t*)buffer maxLength:(NSUInteger)length {
  if (_state.status != NSStreamStatusOpen) return -1;
  ssize_t count;
  do count = write(_state.descriptor, buffer, length);
  while (count < 0 && errno == EINTR);
  if (count < 0) {
    _state.failure = errno;
    _state.status = NSStreamStatusError;
  }
  return count;
}
- (BOOL)hasSpaceAvailable { return DescriptorIsReady(&_state, POLLOUT); }
@end

// A stream (+1) on the file a URL names, opened through the road at open;
// nil for a URL that names none.
static id NewFileStream(CFURLRef fileURL, Class kind) {
  NSString* path = LWCFFileOfURL(fileURL);
  return path != nil ? [[kind alloc] initWithPath:path] : nil;
}

CFReadStreamRef CFReadStreamCreateWithFile(CFAllocatorRef alloc, CFURLRef fileURL) {
  (void)alloc;
  return fileURL != NULL ? LWCF_GUARDED(NULL, (CFReadStreamRef)NewFileStream(fileURL, [LWCFDescriptorInputStream class]))
                         : NULL;
}

CFWriteStreamRef CFWriteStreamCreateWithFile(CFAllocatorRef alloc, CFURLRef fileURL) {
  (void)alloc;
  return fileURL != NULL
             ? LWCF_GUARDED(NULL, (CFWriteStreamRef)NewFileStream(fileURL, [LWCFDescriptorOutputStream class]))
             : NULL;
}

static NSInputStream* NewStreamOnBytes(const uint8_t* bytes, CFIndex length) {
  NSData* data = [[[NSData alloc] initWithBytesNoCopy:(void*)bytes length:(NSUInteger)length freeWhenDone:NO] autorelease];
  return [[NSInputStream alloc] initWithData:data];
}

CFReadStreamRef CFReadStreamCreateWithBytesNoCopy(CFAllocatorRef alloc, const uint8_t* bytes, CFIndex length,
                                                  CFAllocatorRef bytesDeallocator) {
  (void)alloc;
  (void)bytesDeallocator;
  if (length < 0 || (bytes == NULL && length > 0)) return NULL;
  return LWCF_GUARDED(NULL, (CFReadStreamRef)NewStreamOnBytes(bytes, length));
}

CFWriteStreamRef CFWriteStreamCreateWithBuffer(CFAllocatorRef alloc, uint8_t* buffer, CFIndex bufferCapacity) {
  (void)alloc;
  if (buffer == NULL || bufferCapacity < 0) return NULL;
  return LWCF_GUARDED(NULL, (CFWriteStreamRef)[[NSOutputStream alloc] initToBuffer:buffer capacity:(NSUInteger)bufferCapacity]);
}

// Hands out the pair the caller asked for (+1 each) and drops the rest.
static void HandOut(NSInputStream* input, NSOutputStream* output, CFReadStreamRef* readStream, CFWriteStreamRef* writeStream) {
  if (readStream != NULL) *readStream = (CFReadStreamRef)[input retain];
  if (writeStream != NULL) *writeStream = (CFWriteStreamRef)[output retain];
}

static void PairToHost(NSHost* host, uint32_t port, CFReadStreamRef* readStream, CFWriteStreamRef* writeStream) {
  NSInputStream* input = nil;
  NSOutputStream* output = nil;
  if (host != nil && port > 0 && port <= 65535)
    [NSStream getStreamsToHost:host port:(NSInteger)port inputStream:&input outputStream:&output];
  HandOut(input, output, readStream, writeStream);
}

void CFStreamCreatePairWithSocketToHost(CFAllocatorRef alloc, CFStringRef host, uint32_t port, CFReadStreamRef* readStream,
                                        CFWriteStreamRef* writeStream) {
  (void)alloc;
  LWCF_GUARD(PairToHost(host != NULL ? [NSHost hostWithName:(NSString*)host] : nil, port, readStream, writeStream));
}

void CFStreamCreatePairWithSocket(CFAllocatorRef alloc, CFSocketNativeHandle sock, CFReadStreamRef* readStream,
                                  CFWriteStreamRef* writeStream) {
  (void)alloc;
  if (readStream != NULL) *readStream = (CFReadStreamRef)[[LWCFDescriptorInputStream alloc] initWithDescriptor:sock];
  if (writeStream != NULL) *writeStream = (CFWriteStreamRef)[[LWCFDescriptorOutputStream alloc] initWithDescriptor:sock];
}

static void PairToPeer(const CFSocketSignature* signature, CFReadStreamRef* readStream, CFWriteStreamRef* writeStream) {
  NSData* address = (NSData*)signature->address;
  const uint8_t* bytes = [address bytes];
  NSUInteger length = [address length];
  if (signature->protocolFamily == AF_UNIX) {
    // One too long for Linux is refused, never cut; so is one holding a NUL.
    NSString* path = [(NSString*)LWCFCopyPathOfSocketAddress(signature->address) autorelease];
    if (path != nil) {
      NSInputStream* input = nil;
      NSOutputStream* output = nil;
      [NSStream getLocalStreamsToPath:path inputStream:&input outputStream:&output];
      HandOut(input, output, readStream, writeStream);
    }
  } else if (signature->protocolFamily == AF_INET && length >= 8) {
    uint32_t port = (uint32_t)bytes[2] << 8 | bytes[3];
    NSString* host = [NSString stringWithFormat:@"%u.%u.%u.%u", bytes[4], bytes[5], bytes[6], bytes[7]];
    PairToHost([NSHost hostWithAddress:host], port, readStream, writeStream);
  }
}

void CFStreamCreatePairWithPeerSocketSignature(CFAllocatorRef alloc, const CFSocketSignature* signature,
                                               CFReadStreamRef* readStream, CFWriteStreamRef* writeStream) {
  (void)alloc;
  if (readStream != NULL) *readStream = NULL;
  if (writeStream != NULL) *writeStream = NULL;
  if (signature != NULL && signature->address != NULL) LWCF_GUARD(PairToPeer(signature, readStream, writeStream));
}

// GNUstep connects a socket stream that is in no run loop by turning the
// current loop itself, and for an input stream leaves its watcher on the
// socket there: a later turn of the loop messages the stream after it is
// gone. Scheduled in a mode of our own, which only we turn, the stream is
// watched the ordinary way; it stays there while it is opening (GNUstep
// watches a connection only in the modes it had when opened) and leaves
// when the connection is made or fails, or the stream is closed.
static NSString* const kConnectingMode = @"LWCFStreamConnectingMode";

// Turns the connection along until it is made or has failed, or `wait`
// seconds have passed.
static void Connect(NSStream* stream, NSTimeInterval wait) {
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSRunLoop* loop = [NSRunLoop currentRunLoop];
  NSDate* limit = [NSDate dateWithTimeIntervalSinceNow:wait];
  while ([stream streamStatus] == NSStreamStatusOpening && [loop runMode:kConnectingMode beforeDate:limit] &&
         [limit timeIntervalSinceNow] > 0)
    ;
  if ([stream streamStatus] != NSStreamStatusOpening) [stream removeFromRunLoop:loop forMode:kConnectingMode];
  [pool release];
}

// Opening counts as success while the stream is opening or open. A peer that
// does not answer (a listener whose backlog is full) keeps a connection
// opening for minutes: the caller waits a second at most, and the later
// calls carry the connection on.
static Boolean Opened(NSStream* stream) {
  [stream scheduleInRunLoop:[NSRunLoop currentRunLoop] forMode:kConnectingMode];
  [stream open];
  Connect(stream, 1);
  NSStreamStatus status = [stream streamStatus];
  return status != NSStreamStatusNotOpen && status != NSStreamStatusError;
}

// The stream, its connection carried on without waiting while it is opening.
static id Connecting(void* stream) {
  if (stream != NULL && [(NSStream*)stream streamStatus] == NSStreamStatusOpening) Connect((NSStream*)stream, 0);
  return (id)stream;
}

static void Closed(NSStream* stream) {
  [stream removeFromRunLoop:[NSRunLoop currentRunLoop] forMode:kConnectingMode];
  [stream close];
}

static CFTypeRef CopyProperty(NSStream* stream, CFStringRef name) {
  if (stream == nil || name == NULL) return NULL;
  return LWCF_GUARDED(NULL, (CFTypeRef)[[stream propertyForKey:(NSString*)name] retain]);
}

static Boolean SetProperty(NSStream* stream, CFStringRef name, CFTypeRef value) {
  return stream != nil && name != NULL && LWCF_GUARDED(NO, [stream setProperty:(id)value forKey:(NSString*)name]);
}

static Boolean Open(void* stream) { return stream != NULL && LWCF_GUARDED(false, Opened((NSStream*)stream)); }
static void Close(void* stream) {
  if (stream != NULL) LWCF_GUARD(Closed((NSStream*)stream));
}
static CFStreamStatus Status(void* stream) {
  return stream != NULL ? LWCF_GUARDED(kCFStreamStatusError, (CFStreamStatus)[Connecting(stream) streamStatus]) : 0;
}

Boolean CFReadStreamOpen(CFReadStreamRef stream) { return Open((void*)stream); }
void CFReadStreamClose(CFReadStreamRef stream) { Close((void*)stream); }
CFStreamStatus CFReadStreamGetStatus(CFReadStreamRef stream) { return Status((void*)stream); }
Boolean CFReadStreamHasBytesAvailable(CFReadStreamRef stream) {
  return stream != NULL && LWCF_GUARDED(NO, [Connecting((void*)stream) hasBytesAvailable]);
}

CFIndex CFReadStreamRead(CFReadStreamRef stream, uint8_t* buffer, CFIndex bufferLength) {
  if (stream == NULL || buffer == NULL || bufferLength < 0) return -1;
  CFStreamStatus status = Status((void*)stream);
  if (status == kCFStreamStatusAtEnd) return 0;
  if (status < kCFStreamStatusOpen || status > kCFStreamStatusWriting) return -1;
  return LWCF_GUARDED((CFIndex)-1, (CFIndex)[(NSInputStream*)stream read:buffer maxLength:(NSUInteger)bufferLength]);
}

CFTypeRef CFReadStreamCopyProperty(CFReadStreamRef stream, CFStringRef propertyName) {
  return CopyProperty((NSStream*)stream, propertyName);
}
Boolean CFReadStreamSetProperty(CFReadStreamRef stream, CFStringRef propertyName, CFTypeRef propertyValue) {
  return SetProperty((NSStream*)stream, propertyName, propertyValue);
}

Boolean CFWriteStreamOpen(CFWriteStreamRef stream) { return Open((void*)stream); }
void CFWriteStreamClose(CFWriteStreamRef stream) { Close((void*)stream); }
CFStreamStatus CFWriteStreamGetStatus(CFWriteStreamRef stream) { return Status((void*)stream); }
Boolean CFWriteStreamCanAcceptBytes(CFWriteStreamRef stream) {
  return stream != NULL && LWCF_GUARDED(NO, [Connecting((void*)stream) hasSpaceAvailable]);
}

CFIndex CFWriteStreamWrite(CFWriteStreamRef stream, const uint8_t* buffer, CFIndex bufferLength) {
  if (stream == NULL || bufferLength < 0 || (buffer == NULL && bufferLength > 0)) return -1;
  CFStreamStatus status = Status((void*)stream);
  if (status < kCFStreamStatusOpen || status > kCFStreamStatusWriting) return -1;
  if (bufferLength == 0) return 0;
  return LWCF_GUARDED((CFIndex)-1, (CFIndex)[(NSOutputStream*)stream write:buffer maxLength:(NSUInteger)bufferLength]);
}

CFTypeRef CFWriteStreamCopyProperty(CFWriteStreamRef stream, CFStringRef propertyName) {
  return CopyProperty((NSStream*)stream, propertyName);
}
Boolean CFWriteStreamSetProperty(CFWriteStreamRef stream, CFStringRef propertyName, CFTypeRef propertyValue) {
  return SetProperty((NSStream*)stream, propertyName, propertyValue);
}

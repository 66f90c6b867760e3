// Run loops are the NSRunLoops themselves; sources are ours. The layer keeps
// which modes of which loop a source was added for, and fires a signalled
// source through the loop's perform queue in those modes, so that
// [NSApp run] and runUntilDate: run it.
#import "CFInternal.h"

static NSString* sDefaultMode;
// A marker of ours: GNUstep's perform queue does not expand NSRunLoopCommonModes.
static NSString* sCommonModes = @"kCFRunLoopCommonModes";

void LWCFRegisterRunLoopSymbols(void) {
  sDefaultMode = NSDefaultRunLoopMode;
  LWCFRegisterDataSymbol("kCFRunLoopDefaultMode", &sDefaultMode);
  LWCFRegisterDataSymbol("kCFRunLoopCommonModes", &sCommonModes);
}

static NSArray* ExpandedModes(CFStringRef mode) {
  if (mode != NULL && [(NSString*)mode isEqual:sCommonModes])
    return [NSArray arrayWithObjects:NSDefaultRunLoopMode, @"NSModalPanelRunLoopMode", @"NSEventTrackingRunLoopMode", nil];
  return mode != NULL ? [NSArray arrayWithObject:(NSString*)mode] : [NSArray array];
}

// A source's state: its callbacks, whether it is signalled, and its modes per loop.
@interface LWCFRunLoopSourceState : NSObject {
@public
  CFRunLoopSourceContext _context;
  BOOL _signalled;
  NSMapTable* _modesByLoop; // NSRunLoop (not retained) -> NSMutableSet of modes
}
- (void)fire:(id)unused;
@end

@implementation LWCFRunLoopSourceState
- (id)initWithContext:(const CFRunLoopSourceContext*)context {
  if ((self = [super init]) != nil) {
    _context = *context;
    if (_context.retain != NULL) _context.info = (void*)_context.retain(_context.info);
    _modesByLoop = NSCreateMapTable(NSNonOwnedPointerMapKeyCallBacks, NSObjectMapValueCallBacks, 2);
  }
  return self;
}
- (void)dealloc {
  if (_context.release != NULL) _context.release(_context.info);
  NSFreeMapTable(_modesByLoop);
  [super dealloc];
}
- (NSMutableSet*)modesInLoop:(NSRunLoop*)loop create:(BOOL)create {
  NSMutableSet* modes = NSMapGet(_modesByLoop, loop);
  if (modes == nil && create) {
    modes = [NSMutableSet set];
    NSMapInsert(_modesByLoop, loop, modes);
  }
  return modes;
}
- (void)fire:(id)unused {
  (void)unused;
  if (_context.perform != NULL) _context.perform(_context.info);
}
@end

static CFTypeID SourceTypeID(void) {
  static CFTypeID type;
  if (type == 0) type = LWCFRegisterTypeID("CFRunLoopSource");
  return type;
}

static void ReleaseState(void* payload) { [(id)payload release]; }

// The loops each source was added to, to fire a loop's signalled sources.
static NSMapTable* SourcesByLoop(void) {
  static NSMapTable* table;
  if (table == NULL) table = NSCreateMapTable(NSNonOwnedPointerMapKeyCallBacks, NSObjectMapValueCallBacks, 2);
  return table;
}

static LWCFRunLoopSourceState* StateOf(CFRunLoopSourceRef source) {
  return CFGetTypeID(source) == SourceTypeID() ? (LWCFRunLoopSourceState*)LWCFGetCustomPayload(source) : nil;
}

CFTypeID CFRunLoopSourceGetTypeID(void) { return SourceTypeID(); }
CFRunLoopRef CFRunLoopGetCurrent(void) { return (CFRunLoopRef)[NSRunLoop currentRunLoop]; }
CFRunLoopRef CFRunLoopGetMain(void) { return (CFRunLoopRef)[NSRunLoop mainRunLoop]; }

CFRunLoopSourceRef CFRunLoopSourceCreate(CFAllocatorRef alloc, CFIndex order, CFRunLoopSourceContext* context) {
  (void)alloc;
  (void)order;
  if (context == NULL) return NULL;
  LWCFRunLoopSourceState* state = [[LWCFRunLoopSourceState alloc] initWithContext:context];
  return (CFRunLoopSourceRef)LWCFCreateCustomObject(SourceTypeID(), state, ReleaseState);
}

void CFRunLoopSourceSignal(CFRunLoopSourceRef source) {
  LWCFRunLoopSourceState* state = StateOf(source);
  if (state != nil) state->_signalled = YES;
}

static void WakeUp(NSRunLoop* loop) {
  for (id source in [[[(NSSet*)NSMapGet(SourcesByLoop(), loop) copy] autorelease] allObjects]) {
    LWCFRunLoopSourceState* state = StateOf((CFRunLoopSourceRef)source);
    NSSet* modes = [state modesInLoop:loop create:NO];
    if (!state->_signalled || [modes count] == 0) continue;
    state->_signalled = NO;
    [loop performSelector:@selector(fire:) target:state argument:nil order:0 modes:[modes allObjects]];
  }
}

void CFRunLoopWakeUp(CFRunLoopRef rl) {
  if (rl != NULL) LWCF_GUARD(WakeUp((NSRunLoop*)rl));
}

static void AddSource(NSRunLoop* loop, CFRunLoopSourceRef source, LWCFRunLoopSourceState* state, CFStringRef mode) {
  [[state modesInLoop:loop create:YES] addObjectsFromArray:ExpandedModes(mode)];
  NSMutableSet* sources = NSMapGet(SourcesByLoop(), loop);
  if (sources == nil) {
    sources = [NSMutableSet set];
    NSMapInsert(SourcesByLoop(), loop, sources);
  }
  [sources addObject:(id)source];
}

void CFRunLoopAddSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFStringRef mode) {
  LWCFRunLoopSourceState* state = StateOf(source);
  if (rl != NULL && state != nil) LWCF_GUARD(AddSource((NSRunLoop*)rl, source, state, mode));
}

static void RemoveSource(NSRunLoop* loop, CFRunLoopSourceRef source, LWCFRunLoopSourceState* state, CFStringRef mode) {
  NSMutableSet* modes = [state modesInLoop:loop create:NO];
  for (NSString* removed in ExpandedModes(mode)) [modes removeObject:removed];
  if ([modes count] == 0) {
    // A removed source does not run, even when it was fired before.
    [loop cancelPerformSelector:@selector(fire:) target:state argument:nil];
    NSMapRemove(state->_modesByLoop, loop);
    [(NSMutableSet*)NSMapGet(SourcesByLoop(), loop) removeObject:(id)source];
  }
}

void CFRunLoopRemoveSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFStringRef mode) {
  LWCFRunLoopSourceState* state = StateOf(source);
  if (rl != NULL && state != nil) LWCF_GUARD(RemoveSource((NSRunLoop*)rl, source, state, mode));
}

static BOOL ContainsSource(NSRunLoop* loop, LWCFRunLoopSourceState* state, CFStringRef mode) {
  NSArray* wanted = ExpandedModes(mode);
  return [wanted count] > 0 && [[NSSet setWithArray:wanted] isSubsetOfSet:[state modesInLoop:loop create:NO]];
}

Boolean CFRunLoopContainsSource(CFRunLoopRef rl, CFRunLoopSourceRef source, CFStringRef mode) {
  LWCFRunLoopSourceState* state = StateOf(source);
  if (rl == NULL || state == nil) return false;
  return LWCF_GUARDED(NO, ContainsSource((NSRunLoop*)rl, state, mode));
}

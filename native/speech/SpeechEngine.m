// The espeak-ng engine behind NSSpeechSynthesizer. Synthesis is synchronous:
// the samples and events of a text are collected in one call, the file is
// written before the start message returns, and the events are handed to the
// delegate afterwards, one per turn of the main run loop, so that pausing and
// stopping act between them.
#import <Foundation/Foundation.h>
#import <AppKit/NSSpeechSynthesizer.h>

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <math.h>
#include <objc/runtime.h>

#include "SpeechEngine.h"

static int sSampleRate;
static NSMutableArray* sPhonemeNames;
static NSUInteger sSpeakingCount;

// The speech properties GNUstep does not export; their values are their names.
static NSString* const kRateProperty = @"NSSpeechRateProperty";
static NSString* const kVolumeProperty = @"NSSpeechVolumeProperty";
static NSString* const kPitchBaseProperty = @"NSSpeechPitchBaseProperty";
static NSString* const kCurrentVoiceProperty = @"NSSpeechCurrentVoiceProperty";
static NSString* const kStatusProperty = @"NSSpeechStatusProperty";
static NSString* const kOutputBusy = @"NSSpeechStatusOutputBusy";
static NSString* const kOutputPaused = @"NSSpeechStatusOutputPaused";
static NSString* const kOutputToFileURLProperty = @"NSSpeechOutputToFileURLProperty";
static NSString* const kResetProperty = @"NSSpeechResetProperty";

// One pending delegate message.
@interface LWSpeechEvent : NSObject {
 @public
  espeak_EVENT_TYPE type;
  NSRange range;
  short phoneme;
}
@end

@implementation LWSpeechEvent
@end

// What one synthesizer knows; GNUstep's instances have no room of their own.
@interface LWSpeechState : NSObject {
 @public
  id synthesizer;
  id delegate;
  NSString* voice;
  float rate;
  float volume;
  float pitchBase;
  NSURL* outputURL;
  NSString* text;
  NSMutableArray* pending;
  BOOL speaking;
  BOOL paused;
}
- (void)scheduleDelivery;
@end

@implementation LWSpeechState

- (void)dealloc {
  [voice release];
  [outputURL release];
  [text release];
  [pending release];
  [super dealloc];
}

- (void)finish:(BOOL)completed {
  if (!speaking) return;
  speaking = NO;
  paused = NO;
  sSpeakingCount--;
  [pending removeAllObjects];
  if ([delegate respondsToSelector:@selector(speechSynthesizer:didFinishSpeaking:)])
    [delegate speechSynthesizer:synthesizer didFinishSpeaking:completed];
}

// Hands the next event to the delegate and schedules the one after it.
- (void)deliverNext {
  if (!speaking || paused) return;
  if ([pending count] == 0) {
    [self finish:YES];
    return;
  }
  LWSpeechEvent* event = [[[pending objectAtIndex:0] retain] autorelease];
  [pending removeObjectAtIndex:0];
  if (event->type == espeakEVENT_WORD &&
      [delegate respondsToSelector:@selector(speechSynthesizer:willSpeakWord:ofString:)])
    [delegate speechSynthesizer:synthesizer willSpeakWord:event->range ofString:text];
  else if (event->type == espeakEVENT_PHONEME &&
           [delegate respondsToSelector:@selector(speechSynthesizer:willSpeakPhoneme:)])
    [delegate speechSynthesizer:synthesizer willSpeakPhoneme:event->phoneme];
  [self scheduleDelivery];
}

- (void)scheduleDelivery {
  // On the next turn of this (the main) run loop, in its default mode.
  [self performSelector:@selector(deliverNext) withObject:nil afterDelay:0];
}

@end

// The state of each live synthesizer, by the synthesizer's address.
static NSMapTable* States(void) {
  static NSMapTable* states;
  if (states == nil) states = NSCreateMapTable(NSNonOwnedPointerMapKeyCallBacks, NSObjectMapValueCallBacks, 8);
  return states;
}

static LWSpeechState* StateOf(id synthesizer) { return NSMapGet(States(), synthesizer); }

// Collects what espeak-ng produces for one text.
typedef struct {
  NSMutableData* samples;
  NSMutableArray* events;
} Collected;

// Where the text being synthesized collects; synthesis is synchronous.
static Collected* sCollecting;

static short PhonemeCode(const char* name) {
  NSString* mnemonic = [[[NSString alloc] initWithBytes:name length:strnlen(name, 8) encoding:NSUTF8StringEncoding]
    autorelease];
  NSUInteger index = [sPhonemeNames indexOfObject:mnemonic];
  if (index == NSNotFound) {
    index = [sPhonemeNames count];
    [sPhonemeNames addObject:mnemonic];
  }
  return (short)index;
}

static int Collect(short* wave, int count, espeak_EVENT* events) {
  Collected* collected = sCollecting;
  if (collected == NULL) return 0;
  if (wave != NULL && count > 0) [collected->samples appendBytes:wave length:count * sizeof(short)];
  for (; events->type != espeakEVENT_LIST_TERMINATED; events++) {
    if (events->type != espeakEVENT_WORD && events->type != espeakEVENT_PHONEME) continue;
    LWSpeechEvent* event = [[LWSpeechEvent new] autorelease];
    event->type = events->type;
    if (events->type == espeakEVENT_WORD)
      event->range = NSMakeRange(events->text_position > 0 ? events->text_position - 1 : 0, events->length);
    else
      event->phoneme = PhonemeCode(events->id.string);
    [collected->events addObject:event];
  }
  return 0;
}

static BOOL EngineReady(void) {
  static BOOL tried;
  if (!tried) {
    tried = YES;
    sPhonemeNames = [NSMutableArray new];
    sSampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, NULL,
                                    espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    if (sSampleRate > 0) espeak_SetSynthCallback(Collect);
  }
  return sSampleRate > 0;
}

// Our identifier of an espeak-ng voice: the prefix and its file name.
static NSString* VoiceIdentifier(const espeak_VOICE* voice) {
  return [@LWSPEECH_VOICE_PREFIX stringByAppendingString:[NSString stringWithUTF8String:voice->identifier]];
}

static const espeak_VOICE* VoiceNamed(NSString* identifier) {
  if (!EngineReady() || ![identifier hasPrefix:@LWSPEECH_VOICE_PREFIX]) return NULL;
  const char* file = [[identifier substringFromIndex:[@LWSPEECH_VOICE_PREFIX length]] UTF8String];
  for (const espeak_VOICE** voice = espeak_ListVoices(NULL); *voice != NULL; voice++)
    if (strcmp((*voice)->identifier, file) == 0) return *voice;
  return NULL;
}

// Applies the synthesizer's voice, rate, volume and pitch to the engine.
static BOOL ApplySettings(LWSpeechState* state) {
  const espeak_VOICE* voice = VoiceNamed(state->voice);
  if (voice == NULL || espeak_SetVoiceByName(voice->identifier) != EE_OK) return NO;
  espeak_SetParameter(espeakRATE, (int)lroundf(state->rate), 0);
  espeak_SetParameter(espeakVOLUME, (int)lroundf(state->volume * 100.0f), 0);
  espeak_SetParameter(espeakPITCH, (int)lroundf(state->pitchBase), 0);
  return YES;
}

static BOOL Synthesize(LWSpeechState* state, NSString* text, Collected* collected) {
  if (!ApplySettings(state)) return NO;
  const char* utf8 = [text UTF8String];
  sCollecting = collected;
  espeak_ERROR status = espeak_Synth(utf8, strlen(utf8) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, NULL, NULL);
  // The engine keeps a failed synthesis's error until it is synchronized and
  // reports it then: left there, it would fail the next synthesis.
  espeak_ERROR synchronized = espeak_Synchronize();
  if (status == EE_OK) status = synchronized;
  sCollecting = NULL;
  return status == EE_OK;
}

static void AppendLittleEndian(NSMutableData* data, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; i++) {
    uint8_t byte = (value >> (8 * i)) & 0xFF;
    [data appendBytes:&byte length:1];
  }
}

static void AppendBigEndian(NSMutableData* data, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; i--) {
    uint8_t byte = (value >> (8 * i)) & 0xFF;
    [data appendBytes:&byte length:1];
  }
}

// 16-bit mono PCM in a RIFF WAVE file.
static NSData* WaveFile(NSData* samples) {
  NSMutableData* file = [NSMutableData data];
  uint32_t size = (uint32_t)[samples length];
  [file appendBytes:"RIFF" length:4];
  AppendLittleEndian(file, 36 + size, 4);
  [file appendBytes:"WAVEfmt " length:8];
  AppendLittleEndian(file, 16, 4);
  AppendLittleEndian(file, 1, 2);
  AppendLittleEndian(file, 1, 2);
  AppendLittleEndian(file, sSampleRate, 4);
  AppendLittleEndian(file, sSampleRate * 2, 4);
  AppendLittleEndian(file, 2, 2);
  AppendLittleEndian(file, 16, 2);
  [file appendBytes:"data" length:4];
  AppendLittleEndian(file, size, 4);
  [file appendData:samples];
  return file;
}

// 16-bit mono big-endian PCM in an AIFF file; the rate as an 80-bit extended number.
static NSData* AiffFile(NSData* samples) {
  NSMutableData* file = [NSMutableData data];
  uint32_t size = (uint32_t)[samples length];
  [file appendBytes:"FORM" length:4];
  AppendBigEndian(file, 4 + 26 + 16 + size, 4);
  [file appendBytes:"AIFFCOMM" length:8];
  AppendBigEndian(file, 18, 4);
  AppendBigEndian(file, 1, 2);
  AppendBigEndian(file, size / 2, 4);
  AppendBigEndian(file, 16, 2);
  int exponent = 0;
  uint32_t mantissa = (uint32_t)sSampleRate;
  while (!(mantissa & 0x80000000u)) {
    mantissa <<= 1;
    exponent++;
  }
  AppendBigEndian(file, 16383 + 31 - exponent, 2);
  AppendBigEndian(file, mantissa, 4);
  AppendBigEndian(file, 0, 4);
  [file appendBytes:"SSND" length:4];
  AppendBigEndian(file, 8 + size, 4);
  AppendBigEndian(file, 0, 4);
  AppendBigEndian(file, 0, 4);
  const uint8_t* little = [samples bytes];
  for (uint32_t i = 0; i + 1 < size; i += 2) {
    uint8_t big[2] = {little[i + 1], little[i]};
    [file appendBytes:big length:2];
  }
  return file;
}

// Starts delivering the collected events for `text`.
static void BeginSpeaking(LWSpeechState* state, NSString* text, NSArray* events) {
  [state finish:NO];
  [state->text release];
  state->text = [text copy];
  [state->pending setArray:events];
  state->speaking = YES;
  sSpeakingCount++;
  [state scheduleDelivery];
}

static BOOL SpeakToURL(id self, SEL _cmd, NSString* text, NSURL* url) {
  LWSpeechState* state = StateOf(self);
  if (state == nil || text == nil || ![url isKindOfClass:[NSURL class]] || ![url isFileURL]) return NO;
  Collected collected = {[NSMutableData data], [NSMutableArray array]};
  if (!Synthesize(state, text, &collected)) return NO;
  BOOL aiff = [[[url pathExtension] lowercaseString] hasPrefix:@"aif"];
  NSData* file = aiff ? AiffFile(collected.samples) : WaveFile(collected.samples);
  if (![file writeToFile:[url path] atomically:YES]) return NO;
  BeginSpeaking(state, text, collected.events);
  return YES;
}

// Aloud through espeak-ng's own audio output; NO where no device opens.
static BOOL Speak(id self, SEL _cmd, NSString* text) {
  LWSpeechState* state = StateOf(self);
  if (state == nil || text == nil || !EngineReady()) return NO;
  if (state->outputURL != nil) return SpeakToURL(self, _cmd, text, state->outputURL);
  if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS | ENOUTPUT_MODE_SPEAK_AUDIO, 0, NULL) != ENS_OK) {
    espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, NULL);
    return NO;
  }
  Collected collected = {[NSMutableData data], [NSMutableArray array]};
  BOOL spoken = Synthesize(state, text, &collected);
  espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, NULL);
  if (spoken) BeginSpeaking(state, text, collected.events);
  return spoken;
}

static NSString* DefaultVoice(id self, SEL _cmd) {
  const espeak_VOICE* english = VoiceNamed(@LWSPEECH_VOICE_PREFIX "gmw/en");
  if (english != NULL) return VoiceIdentifier(english);
  const espeak_VOICE** voices = EngineReady() ? espeak_ListVoices(NULL) : NULL;
  return voices != NULL && *voices != NULL ? VoiceIdentifier(*voices) : nil;
}

static id InitWithVoice(id self, SEL _cmd, NSString* voice) {
  if (!EngineReady()) {
    [self release];
    return nil;
  }
  LWSpeechState* state = [[LWSpeechState new] autorelease];
  state->synthesizer = self;
  state->voice = [(voice != nil && VoiceNamed(voice) != NULL ? voice : DefaultVoice([self class], _cmd)) copy];
  state->rate = 175.0f;
  state->volume = 1.0f;
  state->pitchBase = 50.0f;
  state->pending = [NSMutableArray new];
  NSMapInsert(States(), self, state);
  return self;
}

static id Init(id self, SEL _cmd) { return InitWithVoice(self, _cmd, nil); }

static void Dealloc(id self, SEL _cmd) {
  LWSpeechState* state = StateOf(self);
  if (state != nil) {
    [NSObject cancelPreviousPerformRequestsWithTarget:state];
    if (state->speaking) sSpeakingCount--;
    NSMapRemove(States(), self);
  }
  NSDeallocateObject(self);
}

static id Delegate(id self, SEL _cmd) { return StateOf(self)->delegate; }
static void SetDelegate(id self, SEL _cmd, id delegate) { StateOf(self)->delegate = delegate; }
static NSString* Voice(id self, SEL _cmd) { return StateOf(self)->voice; }

static BOOL ChangeVoice(id self, NSString* voice) {
  LWSpeechState* state = StateOf(self);
  if (voice == nil) voice = DefaultVoice([self class], NULL);
  if (VoiceNamed(voice) == NULL) return NO;
  [state->voice release];
  state->voice = [voice copy];
  return YES;
}

// GNUstep declares no answer; an unknown voice leaves the voice as it is.
static void SetVoice(id self, SEL _cmd, NSString* voice) { ChangeVoice(self, voice); }

static float Rate(id self, SEL _cmd) { return StateOf(self)->rate; }

static void SetRate(id self, SEL _cmd, float rate) {
  if (!isfinite(rate)) return;
  StateOf(self)->rate = fminf(fmaxf(rate, LWSPEECH_MIN_RATE), LWSPEECH_MAX_RATE);
}

static float Volume(id self, SEL _cmd) { return StateOf(self)->volume; }

static void SetVolume(id self, SEL _cmd, float volume) {
  if (!isfinite(volume)) return;
  StateOf(self)->volume = fminf(fmaxf(volume, 0.0f), 1.0f);
}

static BOOL IsSpeaking(id self, SEL _cmd) { return StateOf(self)->speaking; }
static void StopSpeaking(id self, SEL _cmd) { [StateOf(self) finish:NO]; }
static void StopAtBoundary(id self, SEL _cmd, NSSpeechBoundary boundary) { [StateOf(self) finish:NO]; }
static void PauseAtBoundary(id self, SEL _cmd, NSSpeechBoundary boundary) { StateOf(self)->paused = YES; }

static void ContinueSpeaking(id self, SEL _cmd) {
  LWSpeechState* state = StateOf(self);
  if (!state->paused) return;
  state->paused = NO;
  [state scheduleDelivery];
}

static NSString* PhonemesFromText(id self, SEL _cmd, NSString* text) {
  LWSpeechState* state = StateOf(self);
  if (text == nil || !ApplySettings(state)) return @"";
  NSMutableString* phonemes = [NSMutableString string];
  const void* next = [text UTF8String];
  while (next != NULL) {
    const char* clause = espeak_TextToPhonemes(&next, espeakCHARS_UTF8, espeakPHONEMES_SHOW);
    if (clause == NULL) break;
    if ([phonemes length] > 0 && *clause != '\0') [phonemes appendString:@" "];
    [phonemes appendString:[NSString stringWithUTF8String:clause]];
  }
  return phonemes;
}

static id Unsupported(NSString* property, NSError** error) {
  if (error != NULL) {
    NSString* message = [NSString stringWithFormat:@"The speech property %@ is not supported.", property];
    *error = [NSError errorWithDomain:NSOSStatusErrorDomain
                                 code:-231
                             userInfo:[NSDictionary dictionaryWithObject:message forKey:NSLocalizedDescriptionKey]];
  }
  return nil;
}

static id ObjectForProperty(id self, SEL _cmd, NSString* property, NSError** error) {
  LWSpeechState* state = StateOf(self);
  if ([property isEqualToString:kRateProperty]) return [NSNumber numberWithFloat:state->rate];
  if ([property isEqualToString:kVolumeProperty]) return [NSNumber numberWithFloat:state->volume];
  if ([property isEqualToString:kPitchBaseProperty]) return [NSNumber numberWithFloat:state->pitchBase];
  if ([property isEqualToString:kCurrentVoiceProperty]) return state->voice;
  if ([property isEqualToString:kOutputToFileURLProperty]) return state->outputURL;
  if ([property isEqualToString:kStatusProperty])
    return [NSDictionary dictionaryWithObjectsAndKeys:[NSNumber numberWithBool:state->speaking], kOutputBusy,
                                                      [NSNumber numberWithBool:state->paused], kOutputPaused, nil];
  return Unsupported(property, error);
}

// GNUstep declares the answer an object: the synthesizer on success, nil on failure.
static id SetObjectForProperty(id self, SEL _cmd, id object, NSString* property, NSError** error) {
  LWSpeechState* state = StateOf(self);
  BOOL isNumber = [object isKindOfClass:[NSNumber class]];
  if (isNumber && [property isEqualToString:kRateProperty]) SetRate(self, _cmd, [object floatValue]);
  else if (isNumber && [property isEqualToString:kVolumeProperty]) SetVolume(self, _cmd, [object floatValue]);
  else if (isNumber && [property isEqualToString:kPitchBaseProperty] && isfinite([object floatValue]))
    state->pitchBase = fminf(fmaxf([object floatValue], 0.0f), 100.0f);
  else if ([object isKindOfClass:[NSString class]] && [property isEqualToString:kCurrentVoiceProperty]) {
    if (!ChangeVoice(self, object)) return Unsupported(property, error);
  } else if ([property isEqualToString:kOutputToFileURLProperty] && (object == nil || [object isKindOfClass:[NSURL class]])) {
    [state->outputURL release];
    state->outputURL = [object retain];
  } else if ([property isEqualToString:kResetProperty]) {
    state->rate = 175.0f;
    state->volume = 1.0f;
    state->pitchBase = 50.0f;
  } else
    return Unsupported(property, error);
  return self;
}

static NSArray* AvailableVoices(id self, SEL _cmd) {
  NSMutableArray* identifiers = [NSMutableArray array];
  if (EngineReady())
    for (const espeak_VOICE** voice = espeak_ListVoices(NULL); *voice != NULL; voice++)
      [identifiers addObject:VoiceIdentifier(*voice)];
  return identifiers;
}

static NSDictionary* AttributesForVoice(id self, SEL _cmd, NSString* identifier) {
  const espeak_VOICE* voice = VoiceNamed(identifier);
  if (voice == NULL) return nil;
  NSString* gender = voice->gender == 1 ? NSVoiceGenderMale : voice->gender == 2 ? NSVoiceGenderFemale : NSVoiceGenderNeuter;
  // The languages are a list of a priority byte and a name each; the first is the voice's own.
  NSString* language = [NSString stringWithUTF8String:voice->languages + 1];
  return [NSDictionary dictionaryWithObjectsAndKeys:identifier, NSVoiceIdentifier,
                                                    [NSString stringWithUTF8String:voice->name], NSVoiceName,
                                                    language, NSVoiceLocaleIdentifier, gender, NSVoiceGender,
                                                    [NSNumber numberWithInt:voice->age], NSVoiceAge, nil];
}

static BOOL IsAnyApplicationSpeaking(id self, SEL _cmd) { return sSpeakingCount > 0; }

static void DoNothing(id self, SEL _cmd) {}

static id AllocWithZone(id self, SEL _cmd, NSZone* zone) { return NSAllocateObject(self, 0, zone); }

#define METHOD(function) ((IMP)(void (*)(void))(function))

// Ours is added where the class lacks the method: replacing would change the
// first class up the chain that has it, NSObject perhaps.
static void Install(Class target, const char* name, IMP implementation, const char* types) {
  SEL selector = sel_registerName(name);
  if (!class_addMethod(target, selector, implementation, types))
    class_replaceMethod(target, selector, implementation, types);
}

void LWSpeechInstallEngine(void) {
  static BOOL installed;
  if (installed) return;
  installed = YES;
  Class cls = objc_getClass("NSSpeechSynthesizer");
  Class meta = object_getClass((id)cls);
  static const struct {
    BOOL onClass;
    const char* selector;
    IMP implementation;
    const char* types;
  } methods[] = {
      {YES, "allocWithZone:", METHOD(AllocWithZone), "@@:^v"},
      {YES, "availableVoices", METHOD(AvailableVoices), "@@:"},
      {YES, "defaultVoice", METHOD(DefaultVoice), "@@:"},
      {YES, "attributesForVoice:", METHOD(AttributesForVoice), "@@:@"},
      {YES, "isAnyApplicationSpeaking", METHOD(IsAnyApplicationSpeaking), "C@:"},
      {NO, "initWithVoice:", METHOD(InitWithVoice), "@@:@"},
      {NO, "init", METHOD(Init), "@@:"},
      {NO, "dealloc", METHOD(Dealloc), "v@:"},
      {NO, "delegate", METHOD(Delegate), "@@:"},
      {NO, "setDelegate:", METHOD(SetDelegate), "v@:@"},
      {NO, "voice", METHOD(Voice), "@@:"},
      {NO, "setVoice:", METHOD(SetVoice), "v@:@"},
      {NO, "rate", METHOD(Rate), "f@:"},
      {NO, "setRate:", METHOD(SetRate), "v@:f"},
      {NO, "volume", METHOD(Volume), "f@:"},
      {NO, "setVolume:", METHOD(SetVolume), "v@:f"},
      {NO, "isSpeaking", METHOD(IsSpeaking), "C@:"},
      {NO, "startSpeakingString:", METHOD(Speak), "C@:@"},
      {NO, "startSpeakingString:toURL:", METHOD(SpeakToURL), "C@:@@"},
      {NO, "stopSpeaking", METHOD(StopSpeaking), "v@:"},
      {NO, "stopSpeakingAtBoundary:", METHOD(StopAtBoundary), "v@:I"},
      {NO, "pauseSpeakingAtBoundary:", METHOD(PauseAtBoundary), "v@:I"},
      {NO, "continueSpeaking", METHOD(ContinueSpeaking), "v@:"},
      {NO, "phonemesFromText:", METHOD(PhonemesFromText), "@@:@"},
      {NO, "objectForProperty:error:", METHOD(ObjectForProperty), "@@:@^@"},
      {NO, "setObject:forProperty:error:", METHOD(SetObjectForProperty), "@@:@@^@"},
  };
  // gcc's runtime writes a method replaced in a class that has had no
  // message yet into the dispatch table all such classes share: every
  // unused class's first message of that name would run ours (a first
  // allocWithZone: made NSDate's distant future the reference date, and the
  // run loop never waited again). So the class is put to use first, its
  // +initialize (which would start GNUstep's speech server) made ours: at
  // most that one name reaches the shared table, and it does nothing.
  Install(meta, "initialize", METHOD(DoNothing), "v@:");
  (void)[cls class];
  for (size_t i = 0; i < sizeof methods / sizeof methods[0]; i++)
    Install(methods[i].onClass ? meta : cls, methods[i].selector, methods[i].implementation, methods[i].types);
}

// The espeak-ng engine behind NSSpeechSynthesizer. Synthesis is synchronous:
// the samples and events of a text are collected in one call, the file is
// written before the start message returns, and the events are handed to the
// delegate afterwards, one per turn of the main run loop, so that pausing and
// stopping act between them, at once or where the next word or sentence
// begins. Embedded commands ("[[sync 0x2A]]") are read out of the text before
// espeak-ng sees it; each reaches the delegate, as a sync message or an
// error, where it stood between the words.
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

typedef enum { LWSpeechWord, LWSpeechPhoneme, LWSpeechSentence, LWSpeechSync, LWSpeechError } LWSpeechEventKind;

// One pending delegate message, or the start of a sentence.
@interface LWSpeechEvent : NSObject {
 @public
  LWSpeechEventKind kind;
  // Where it occurs in the text espeak-ng spoke.
  NSUInteger position;
  // A word's range; an error's index is the location.
  NSRange range;
  short phoneme;
  NSString* message;
}
@end

@implementation LWSpeechEvent
- (void)dealloc {
  [message release];
  [super dealloc];
}
@end

static LWSpeechEvent* CommandEvent(LWSpeechEventKind kind, NSUInteger position, NSUInteger index, NSString* message) {
  LWSpeechEvent* event = [[LWSpeechEvent new] autorelease];
  event->kind = kind;
  event->position = position;
  event->range = NSMakeRange(index, 0);
  event->message = [message copy];
  return event;
}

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
  // A stop or pause asked for at a word or sentence boundary not yet reached.
  BOOL stopping;
  BOOL pausing;
  NSSpeechBoundary stopBoundary;
  NSSpeechBoundary pauseBoundary;
}
- (void)scheduleDelivery;
@end

// Whether `event` begins the next unit of `boundary`, so that the one being
// spoken ends before it.
static BOOL Begins(LWSpeechEvent* event, NSSpeechBoundary boundary) {
  return (boundary == NSSpeechWordBoundary && event->kind == LWSpeechWord) ||
         (boundary == NSSpeechSentenceBoundary && event->kind == LWSpeechSentence);
}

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
  stopping = NO;
  pausing = NO;
  sSpeakingCount--;
  [pending removeAllObjects];
  if ([delegate respondsToSelector:@selector(speechSynthesizer:didFinishSpeaking:)])
    [delegate speechSynthesizer:synthesizer didFinishSpeaking:completed];
}

- (void)deliver:(LWSpeechEvent*)event {
  if (event->kind == LWSpeechWord && [delegate respondsToSelector:@selector(speechSynthesizer:willSpeakWord:ofString:)])
    [delegate speechSynthesizer:synthesizer willSpeakWord:event->range ofString:text];
  else if (event->kind == LWSpeechPhoneme &&
           [delegate respondsToSelector:@selector(speechSynthesizer:willSpeakPhoneme:)])
    [delegate speechSynthesizer:synthesizer willSpeakPhoneme:event->phoneme];
  else if (event->kind == LWSpeechSync &&
           [delegate respondsToSelector:@selector(speechSynthesizer:didEncounterSyncMessage:)])
    [delegate speechSynthesizer:synthesizer didEncounterSyncMessage:event->message];
  else if (event->kind == LWSpeechError &&
           [delegate respondsToSelector:@selector(speechSynthesizer:didEncounterErrorAtIndex:ofString:message:)])
    [delegate speechSynthesizer:synthesizer
        didEncounterErrorAtIndex:event->range.location
                        ofString:text
                         message:event->message];
}

// Hands the next event to the delegate and schedules the one after it.
- (void)deliverNext {
  if (!speaking || paused) return;
  if ([pending count] == 0) {
    [self finish:YES];
    return;
  }
  LWSpeechEvent* event = [[[pending objectAtIndex:0] retain] autorelease];
  if (stopping && Begins(event, stopBoundary)) {
    [self finish:NO];
    return;
  }
  if (pausing && Begins(event, pauseBoundary)) {
    pausing = NO;
    paused = YES;
    return;
  }
  [pending removeObjectAtIndex:0];
  [self deliver:event];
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
    LWSpeechEvent* event = [[LWSpeechEvent new] autorelease];
    // Positions count from 1.
    event->position = events->text_position > 0 ? events->text_position - 1 : 0;
    if (events->type == espeakEVENT_WORD && events->length > 0) {
      event->kind = LWSpeechWord;
      event->range = NSMakeRange(event->position, events->length);
    } else if (events->type == espeakEVENT_SENTENCE)
      event->kind = LWSpeechSentence;
    else if (events->type == espeakEVENT_PHONEME) {
      event->kind = LWSpeechPhoneme;
      event->phoneme = PhonemeCode(events->id.string);
    } else
      continue;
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

// A sync command's number: decimal, or hexadecimal after "0x", in 32 bits.
static BOOL IsSyncNumber(NSString* argument) {
  long long value;
  NSScanner* scanner = [NSScanner scannerWithString:argument];
  [scanner setCharactersToBeSkipped:nil];
  BOOL hex = [argument hasPrefix:@"0x"] || [argument hasPrefix:@"0X"];
  unichar lead = [argument length] > 0 ? [argument characterAtIndex:0] : 0;
  if (lead < '0' || lead > '9') return NO;
  BOOL scanned = hex ? [scanner scanHexLongLong:(unsigned long long*)&value] : [scanner scanLongLong:&value];
  return scanned && [scanner isAtEnd] && value >= 0 && value <= 0xFFFFFFFFLL;
}

// The events of the commands between one pair of delimiters, several
// separated by ";", at `index` in the caller's text and `position` in the
// spoken one. Only "sync" is understood; any other command is an error.
static void ReadCommandList(NSString* list, NSUInteger index, NSUInteger position, NSMutableArray* commands) {
  NSCharacterSet* space = [NSCharacterSet whitespaceAndNewlineCharacterSet];
  NSUInteger start = 0;
  while (start <= [list length]) {
    NSRange separator = [list rangeOfString:@";" options:0 range:NSMakeRange(start, [list length] - start)];
    NSUInteger end = separator.location == NSNotFound ? [list length] : separator.location;
    NSRange first = [list rangeOfCharacterFromSet:[space invertedSet] options:0
                                            range:NSMakeRange(start, end - start)];
    start = end + 1;
    if (first.location == NSNotFound) continue;
    NSUInteger at = index + first.location;
    NSString* command = [[list substringWithRange:NSMakeRange(first.location, end - first.location)]
      stringByTrimmingCharactersInSet:space];
    NSRange gap = [command rangeOfCharacterFromSet:space];
    NSString* name = gap.location == NSNotFound ? command : [command substringToIndex:gap.location];
    NSString* argument = gap.location == NSNotFound
      ? @"" : [[command substringFromIndex:gap.location] stringByTrimmingCharactersInSet:space];
    if ([name isEqualToString:@"sync"] && IsSyncNumber(argument))
      [commands addObject:CommandEvent(LWSpeechSync, position, at, argument)];
    else if ([name isEqualToString:@"sync"])
      [commands addObject:CommandEvent(LWSpeechError, position, at,
        [NSString stringWithFormat:@"The sync command needs a 32-bit number, not \"%@\".", argument])];
    else
      [commands addObject:CommandEvent(LWSpeechError, position, at,
        [NSString stringWithFormat:@"The speech command \"%@\" is not supported.", name])];
  }
}

// The text espeak-ng is to speak: `text` with a space in place of each
// embedded command ("[[sync 0x2A]]"). `commands` receives the commands'
// events in order; `origins` the index in `text` of each spoken character,
// and of the spoken text's end.
static NSString* SpokenText(NSString* text, NSMutableArray* commands, NSMutableData* origins) {
  NSMutableString* spoken = [NSMutableString string];
  NSUInteger length = [text length];
  NSUInteger start = 0;
  while (start < length) {
    NSRange open = [text rangeOfString:@"[[" options:0 range:NSMakeRange(start, length - start)];
    NSRange close = open.location == NSNotFound
      ? open : [text rangeOfString:@"]]" options:0 range:NSMakeRange(NSMaxRange(open), length - NSMaxRange(open))];
    // An unclosed command is spoken as it stands.
    if (open.location != NSNotFound && close.location == NSNotFound)
      [commands addObject:CommandEvent(LWSpeechError, [spoken length] + open.location - start, open.location,
                                       @"The speech command is not closed by \"]]\".")];
    NSUInteger plainEnd = close.location == NSNotFound ? length : open.location;
    for (NSUInteger i = start; i < plainEnd; i++) [origins appendBytes:&i length:sizeof i];
    [spoken appendString:[text substringWithRange:NSMakeRange(start, plainEnd - start)]];
    if (close.location == NSNotFound) break;
    ReadCommandList([text substringWithRange:NSMakeRange(NSMaxRange(open), close.location - NSMaxRange(open))],
                    NSMaxRange(open), [spoken length], commands);
    [origins appendBytes:&open.location length:sizeof open.location];
    [spoken appendString:@" "];
    start = NSMaxRange(close);
  }
  [origins appendBytes:&length length:sizeof length];
  return spoken;
}

// The spoken events with the commands among them, each command before the
// word or sentence that follows it; words placed in the caller's text.
static NSArray* MergedEvents(NSArray* spoken, NSArray* commands, NSData* origins) {
  const NSUInteger* origin = [origins bytes];
  const NSUInteger last = [origins length] / sizeof *origin - 1;
  NSMutableArray* merged = [NSMutableArray array];
  NSUInteger next = 0;
  for (NSUInteger i = 0; i < [spoken count]; i++) {
    LWSpeechEvent* event = [spoken objectAtIndex:i];
    if (event->kind == LWSpeechWord || event->kind == LWSpeechSentence)
      for (; next < [commands count] && ((LWSpeechEvent*)[commands objectAtIndex:next])->position <= event->position;
           next++)
        [merged addObject:[commands objectAtIndex:next]];
    if (event->kind == LWSpeechWord) event->range.location = origin[MIN(event->range.location, last)];
    [merged addObject:event];
  }
  [merged addObjectsFromArray:[commands subarrayWithRange:NSMakeRange(next, [commands count] - next)]];
  return merged;
}

static BOOL Synthesize(LWSpeechState* state, NSString* text, Collected* collected) {
  if (!ApplySettings(state)) return NO;
  NSMutableArray* commands = [NSMutableArray array];
  NSMutableData* origins = [NSMutableData data];
  const char* utf8 = [SpokenText(text, commands, origins) UTF8String];
  sCollecting = collected;
  espeak_ERROR status = espeak_Synth(utf8, strlen(utf8) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, NULL, NULL);
  // The engine keeps a failed synthesis's error until it is synchronized and
  // reports it then: left there, it would fail the next synthesis.
  espeak_ERROR synchronized = espeak_Synchronize();
  if (status == EE_OK) status = synchronized;
  sCollecting = NULL;
  [collected->events setArray:MergedEvents(collected->events, commands, origins)];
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
// Speech paused stands at a boundary already.
static void StopAtBoundary(id self, SEL _cmd, NSSpeechBoundary boundary) {
  LWSpeechState* state = StateOf(self);
  if (boundary == NSSpeechImmediateBoundary || state->paused) {
    [state finish:NO];
    return;
  }
  state->stopping = state->speaking;
  state->stopBoundary = boundary;
}

static void PauseAtBoundary(id self, SEL _cmd, NSSpeechBoundary boundary) {
  LWSpeechState* state = StateOf(self);
  if (!state->speaking || state->paused) return;
  if (boundary == NSSpeechImmediateBoundary)
    state->paused = YES;
  else {
    state->pausing = YES;
    state->pauseBoundary = boundary;
  }
}

// Also drops a pause asked for and not yet reached.
static void ContinueSpeaking(id self, SEL _cmd) {
  LWSpeechState* state = StateOf(self);
  state->pausing = NO;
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

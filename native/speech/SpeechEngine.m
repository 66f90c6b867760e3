// The espeak-ng engine behind NSSpeechSynthesizer. Speech into a file is
// synthesized on a thread of its own: the start message opens the file,
// writes its header and returns; the samples go to the file as espeak-ng
// produces them, and the header's sizes are set when it is done. Speech
// aloud is synthesized in the start message itself. Either way the events
// (words, phonemes, sentences) are handed to the delegate on the main run
// loop, one per turn, so that pausing and stopping act between them, at once
// or where the next word or sentence begins. Embedded commands
// ("[[sync 0x2A]]") are read out of the text before espeak-ng sees it; each
// reaches the delegate, as a sync message or an error, where it stood
// between the words. espeak-ng is one engine for the process: one synthesis
// at a time, and its calls under one lock.
#import <Foundation/Foundation.h>
#import <AppKit/NSSpeechSynthesizer.h>

#include <errno.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <fcntl.h>
#include <math.h>
#include <objc/runtime.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SpeechEngine.h"
#include "native/corefoundation/FileRoad.h"

static int sSampleRate;
static NSMutableArray* sPhonemeNames;
static NSUInteger sSpeakingCount;
// The installed voices, read once: espeak-ng reads its voice files anew at
// each listing and frees the list it gave before.
static NSArray* sVoices;

// The engine's lock and whether a synthesis holds the engine.
static pthread_mutex_t sEngineLock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t sEngineFreed = PTHREAD_COND_INITIALIZER;
static BOOL sEngineBusy;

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

@class LWSpeechState;

// One synthesis: what it speaks and how, where its samples go (a file, or
// espeak-ng's own audio output), and the events it produced that the
// delegate has not had yet. The synthesis adds events; the main thread takes
// them; both under `condition`.
@interface LWSpeechJob : NSObject {
 @public
  // Fixed before the synthesis starts.
  char* utf8;
  NSString* voice;
  float rate;
  float volume;
  float pitchBase;
  NSArray* commands;
  NSData* origins;
  // The file, -1 aloud.
  int descriptor;
  BOOL aiff;
  // The synthesis's own.
  NSUInteger nextCommand;
  uint64_t sampleBytes;
  BOOL writeFailed;
  // Shared. The events before `next` have been taken.
  NSCondition* condition;
  NSMutableArray* events;
  NSUInteger next;
  BOOL done;
  BOOL failed;
  BOOL cancelled;
  // The main thread's: the state delivering the events (it lets go of the
  // job before it goes), and whether it waits for more of them.
  LWSpeechState* state;
  BOOL waiting;
}
- (BOOL)isCancelled;
- (void)addEvent:(LWSpeechEvent*)event;
@end

// What runs the synthesis, below the engine's functions.
@interface LWSpeechJob (Synthesis)
- (void)endSynthesis:(BOOL)synthesized;
- (void)run;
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
  // The speech being delivered.
  LWSpeechJob* job;
  BOOL speaking;
  BOOL paused;
  // A stop or pause asked for at a word or sentence boundary not yet reached.
  BOOL stopping;
  BOOL pausing;
  NSSpeechBoundary stopBoundary;
  NSSpeechBoundary pauseBoundary;
}
- (void)dropJob;
- (void)scheduleDelivery;
@end

// Whether `event` begins the next unit of `boundary`, so that the one being
// spoken ends before it.
static BOOL Begins(LWSpeechEvent* event, NSSpeechBoundary boundary) {
  return (boundary == NSSpeechWordBoundary && event->kind == LWSpeechWord) ||
         (boundary == NSSpeechSentenceBoundary && event->kind == LWSpeechSentence);
}

@implementation LWSpeechJob

- (void)dealloc {
  free(utf8);
  [voice release];
  [commands release];
  [origins release];
  [condition release];
  [events release];
  if (descriptor >= 0) close(descriptor);
  [super dealloc];
}

- (BOOL)isCancelled {
  [condition lock];
  BOOL answer = cancelled;
  [condition unlock];
  return answer;
}

// The synthesis stops at its next chunk of samples, also while it waits for
// the engine.
- (void)cancel {
  [condition lock];
  cancelled = YES;
  [condition unlock];
  pthread_mutex_lock(&sEngineLock);
  pthread_cond_broadcast(&sEngineFreed);
  pthread_mutex_unlock(&sEngineLock);
}

- (void)waitUntilDone {
  [condition lock];
  while (!done) [condition wait];
  [condition unlock];
}

// The synthesis's side. The main thread hears of the first event after it
// took them all, and of the end.
- (void)addEvent:(LWSpeechEvent*)event {
  [condition lock];
  [events addObject:event];
  BOOL first = [events count] == next + 1;
  [condition unlock];
  if (first) [self performSelectorOnMainThread:@selector(eventsArrived) withObject:nil waitUntilDone:NO];
}

- (void)end:(BOOL)succeeded {
  [condition lock];
  done = YES;
  failed = !succeeded;
  [condition broadcast];
  [condition unlock];
  [self performSelectorOnMainThread:@selector(eventsArrived) withObject:nil waitUntilDone:NO];
}

// The main thread's side: the next event, left in place; nil when there is
// none, `over` then set when the synthesis has ended, and `completed` when
// it went to the end.
- (LWSpeechEvent*)nextEvent:(BOOL*)over completed:(BOOL*)completed {
  [condition lock];
  LWSpeechEvent* event = [events count] > next ? [[[events objectAtIndex:next] retain] autorelease] : nil;
  *over = event == nil && done;
  *completed = !failed;
  [condition unlock];
  return event;
}

// The events taken go in batches, not one by one from the front.
- (void)dropEvent {
  [condition lock];
  if (++next >= 1024 && next * 2 >= [events count]) {
    [events removeObjectsInRange:NSMakeRange(0, next)];
    next = 0;
  }
  [condition unlock];
}

- (void)eventsArrived {
  if (state == nil || state->job != self || !waiting) return;
  waiting = NO;
  [state scheduleDelivery];
}

@end

@implementation LWSpeechState

- (void)dealloc {
  [self dropJob];
  [voice release];
  [outputURL release];
  [text release];
  [super dealloc];
}

// Lets go of the speech being delivered. Its synthesis has ended when this
// returns: its file may be the one the next speech opens.
- (void)dropJob {
  if (job == nil) return;
  [job cancel];
  [job waitUntilDone];
  job->state = nil;
  [job release];
  job = nil;
}

- (void)finish:(BOOL)completed {
  if (!speaking) return;
  speaking = NO;
  paused = NO;
  stopping = NO;
  pausing = NO;
  sSpeakingCount--;
  [self dropJob];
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

// Hands the next event to the delegate and schedules the one after it; with
// none yet, waits for the synthesis to add one or end.
- (void)deliverNext {
  if (!speaking || paused) return;
  BOOL over = NO, completed = NO;
  LWSpeechEvent* event = [job nextEvent:&over completed:&completed];
  if (event == nil) {
    if (over) [self finish:completed];
    else job->waiting = YES;
    return;
  }
  if (stopping && Begins(event, stopBoundary)) {
    [self finish:NO];
    return;
  }
  if (pausing && Begins(event, pauseBoundary)) {
    pausing = NO;
    paused = YES;
    return;
  }
  [job dropEvent];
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

// Waits until no synthesis holds the engine and takes it; NO, without it,
// when the job is cancelled meanwhile (a nil job waits for good).
static BOOL AcquireEngine(LWSpeechJob* job) {
  pthread_mutex_lock(&sEngineLock);
  while (sEngineBusy && ![job isCancelled]) pthread_cond_wait(&sEngineFreed, &sEngineLock);
  BOOL acquired = ![job isCancelled];
  if (acquired) sEngineBusy = YES;
  pthread_mutex_unlock(&sEngineLock);
  return acquired;
}

static void ReleaseEngine(void) {
  pthread_mutex_lock(&sEngineLock);
  sEngineBusy = NO;
  pthread_cond_broadcast(&sEngineFreed);
  pthread_mutex_unlock(&sEngineLock);
}

// The synthesis running now; set and read while it holds the engine.
static LWSpeechJob* sSynthesizing;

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

// WAV and AIFF give their sizes in 32 bits: the samples stop short of where
// the larger (AIFF's form) would pass 2^32 - 1 bytes.
static const uint64_t kMaxSampleBytes = (UINT32_MAX - 46u) & ~1u;
enum { kWaveHeaderBytes = 44, kAiffHeaderBytes = 54 };

static void PutLittleEndian(uint8_t* bytes, uint32_t value, int count) {
  for (int i = 0; i < count; i++) bytes[i] = (value >> (8 * i)) & 0xFF;
}

static void PutBigEndian(uint8_t* bytes, uint32_t value, int count) {
  for (int i = 0; i < count; i++) bytes[i] = (value >> (8 * (count - 1 - i))) & 0xFF;
}

// The header of 16-bit mono PCM: RIFF WAVE, or AIFF with the rate as an
// 80-bit extended number. Answers its length.
static size_t FileHeader(BOOL aiff, uint32_t size, uint8_t* header) {
  if (!aiff) {
    memcpy(header, "RIFF", 4);
    PutLittleEndian(header + 4, 36 + size, 4);
    memcpy(header + 8, "WAVEfmt ", 8);
    PutLittleEndian(header + 16, 16, 4);
    PutLittleEndian(header + 20, 1, 2);
    PutLittleEndian(header + 22, 1, 2);
    PutLittleEndian(header + 24, sSampleRate, 4);
    PutLittleEndian(header + 28, sSampleRate * 2, 4);
    PutLittleEndian(header + 32, 2, 2);
    PutLittleEndian(header + 34, 16, 2);
    memcpy(header + 36, "data", 4);
    PutLittleEndian(header + 40, size, 4);
    return kWaveHeaderBytes;
  }
  memcpy(header, "FORM", 4);
  PutBigEndian(header + 4, 4 + 26 + 16 + size, 4);
  memcpy(header + 8, "AIFFCOMM", 8);
  PutBigEndian(header + 16, 18, 4);
  PutBigEndian(header + 20, 1, 2);
  PutBigEndian(header + 22, size / 2, 4);
  PutBigEndian(header + 26, 16, 2);
  int exponent = 0;
  uint32_t mantissa = (uint32_t)sSampleRate;
  while (!(mantissa & 0x80000000u)) {
    mantissa <<= 1;
    exponent++;
  }
  PutBigEndian(header + 28, 16383 + 31 - exponent, 2);
  PutBigEndian(header + 30, mantissa, 4);
  PutBigEndian(header + 34, 0, 4);
  memcpy(header + 38, "SSND", 4);
  PutBigEndian(header + 42, 8 + size, 4);
  PutBigEndian(header + 46, 0, 4);
  PutBigEndian(header + 50, 0, 4);
  return kAiffHeaderBytes;
}

// The header for the samples written so far: at the start of the file, or
// over the one there once they are all written.
static BOOL WriteHeader(LWSpeechJob* job, BOOL over) {
  uint8_t header[kAiffHeaderBytes];
  const size_t length = FileHeader(job->aiff, (uint32_t)job->sampleBytes, header);
  if (!over) return LWCFWriteAll(job->descriptor, header, length);
  return pwrite(job->descriptor, header, length, 0) == (ssize_t)length;
}

// Appends samples to the file in its byte order; NO when they would pass
// what the header's sizes can say, or cannot be written.
static BOOL WriteSamples(LWSpeechJob* job, const short* wave, int count) {
  if (job->descriptor < 0) return YES;
  if (job->sampleBytes + (uint64_t)count * 2 > kMaxSampleBytes) return NO;
  uint8_t bytes[4096];
  for (int start = 0; start < count;) {
    const int chunk = count - start < (int)sizeof bytes / 2 ? count - start : (int)sizeof bytes / 2;
    for (int i = 0; i < chunk; i++) {
      const uint16_t sample = (uint16_t)wave[start + i];
      if (job->aiff) PutBigEndian(bytes + 2 * i, sample, 2);
      else PutLittleEndian(bytes + 2 * i, sample, 2);
    }
    if (!LWCFWriteAll(job->descriptor, bytes, (size_t)chunk * 2)) return NO;
    start += chunk;
  }
  job->sampleBytes += (uint64_t)count * 2;
  return YES;
}

// Adds a spoken event with the commands that stood before it, each before
// the word or sentence that follows it; a word's range placed in the
// caller's text.
static void AddSpokenEvent(LWSpeechJob* job, LWSpeechEvent* event) {
  if (event->kind == LWSpeechWord || event->kind == LWSpeechSentence)
    for (; job->nextCommand < [job->commands count] &&
           ((LWSpeechEvent*)[job->commands objectAtIndex:job->nextCommand])->position <= event->position;
         job->nextCommand++)
      [job addEvent:[job->commands objectAtIndex:job->nextCommand]];
  if (event->kind == LWSpeechWord) {
    const NSUInteger* origin = [job->origins bytes];
    const NSUInteger last = [job->origins length] / sizeof *origin - 1;
    event->range.location = origin[MIN(event->range.location, last)];
  }
  [job addEvent:event];
}

// espeak-ng hands over each chunk of samples with its events here; an
// answer of 1 ends the synthesis.
static int Collect(short* wave, int count, espeak_EVENT* events) {
  LWSpeechJob* job = sSynthesizing;
  if (job == nil) return 0;
  if ([job isCancelled]) return 1;
  if (wave != NULL && count > 0 && !WriteSamples(job, wave, count)) {
    job->writeFailed = YES;
    return 1;
  }
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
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
    AddSpokenEvent(job, event);
  }
  [pool release];
  return 0;
}

// Our identifier of an espeak-ng voice: the prefix and its file name.
static NSString* VoiceIdentifier(const espeak_VOICE* voice) {
  return [@LWSPEECH_VOICE_PREFIX stringByAppendingString:[NSString stringWithUTF8String:voice->identifier]];
}

// A voice's attributes, as attributesForVoice: answers them.
static NSDictionary* VoiceAttributes(const espeak_VOICE* voice) {
  NSString* gender = voice->gender == 1 ? NSVoiceGenderMale : voice->gender == 2 ? NSVoiceGenderFemale : NSVoiceGenderNeuter;
  // The languages are a list of a priority byte and a name each; the first is the voice's own.
  NSString* language = [NSString stringWithUTF8String:voice->languages + 1];
  return [NSDictionary dictionaryWithObjectsAndKeys:VoiceIdentifier(voice), NSVoiceIdentifier,
                                                    [NSString stringWithUTF8String:voice->name], NSVoiceName,
                                                    language, NSVoiceLocaleIdentifier, gender, NSVoiceGender,
                                                    [NSNumber numberWithInt:voice->age], NSVoiceAge, nil];
}

// Starts the engine at the first use, before any synthesis can run.
static BOOL EngineReady(void) {
  static BOOL tried;
  if (!tried) {
    tried = YES;
    sPhonemeNames = [NSMutableArray new];
    sSampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, NULL,
                                    espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    if (sSampleRate > 0) {
      espeak_SetSynthCallback(Collect);
      NSMutableArray* voices = [NSMutableArray array];
      for (const espeak_VOICE** voice = espeak_ListVoices(NULL); *voice != NULL; voice++)
        [voices addObject:VoiceAttributes(*voice)];
      sVoices = [voices copy];
    }
  }
  return sSampleRate > 0;
}

// The attributes of the installed voice of that identifier; nil for none.
static NSDictionary* VoiceNamed(NSString* identifier) {
  if (!EngineReady() || identifier == nil) return nil;
  for (NSUInteger i = 0; i < [sVoices count]; i++)
    if ([[[sVoices objectAtIndex:i] objectForKey:NSVoiceIdentifier] isEqualToString:identifier])
      return [sVoices objectAtIndex:i];
  return nil;
}

// Applies a voice, rate, volume and pitch to the engine; the caller holds it.
static BOOL ApplySettings(NSString* voice, float rate, float volume, float pitchBase) {
  if (VoiceNamed(voice) == nil) return NO;
  NSString* file = [voice substringFromIndex:[@LWSPEECH_VOICE_PREFIX length]];
  if (espeak_SetVoiceByName([file UTF8String]) != EE_OK) return NO;
  espeak_SetParameter(espeakRATE, (int)lroundf(rate), 0);
  espeak_SetParameter(espeakVOLUME, (int)lroundf(volume * 100.0f), 0);
  espeak_SetParameter(espeakPITCH, (int)lroundf(pitchBase), 0);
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

// The text with a space in place of each NUL: espeak-ng reads a text up to
// its first, and what follows one is text all the same.
static NSString* WithoutNULs(NSString* text) {
  return [text stringByReplacingOccurrencesOfString:[NSString stringWithCharacters:(const unichar[]){0} length:1]
                                         withString:@" "];
}

// The text espeak-ng is to speak: `text` with a space in place of each
// embedded command ("[[sync 0x2A]]") and of each NUL. `commands` receives
// the commands' events in order; `origins` the index in `text` of each
// spoken character, and of the spoken text's end.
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
    [spoken appendString:WithoutNULs([text substringWithRange:NSMakeRange(start, plainEnd - start)])];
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

// A job for `text` with the synthesizer's settings as they are now.
static LWSpeechJob* NewJob(LWSpeechState* state, NSString* text, int descriptor, BOOL aiff) {
  LWSpeechJob* job = [[LWSpeechJob new] autorelease];
  NSMutableArray* commands = [NSMutableArray array];
  NSMutableData* origins = [NSMutableData data];
  job->utf8 = strdup([SpokenText(text, commands, origins) UTF8String]);
  job->commands = [commands retain];
  job->origins = [origins retain];
  job->voice = [state->voice copy];
  job->rate = state->rate;
  job->volume = state->volume;
  job->pitchBase = state->pitchBase;
  job->descriptor = descriptor;
  job->aiff = aiff;
  job->condition = [NSCondition new];
  job->events = [NSMutableArray new];
  return job;
}

// Runs the job's synthesis; the caller holds the engine.
static BOOL Synthesize(LWSpeechJob* job) {
  if (job->utf8 == NULL || !ApplySettings(job->voice, job->rate, job->volume, job->pitchBase)) return NO;
  sSynthesizing = job;
  espeak_ERROR status = espeak_Synth(job->utf8, strlen(job->utf8) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, NULL, NULL);
  // The engine keeps a failed synthesis's error until it is synchronized and
  // reports it then: left there, it would fail the next synthesis.
  espeak_ERROR synchronized = espeak_Synchronize();
  if (status == EE_OK) status = synchronized;
  sSynthesizing = nil;
  return status == EE_OK;
}

@implementation LWSpeechJob (Synthesis)

// After the synthesis, on its thread: the file gets its sizes and is closed,
// and a synthesis that went to the end hands on the commands after its last
// word. What was written stays a whole file, also after a stop or a failure.
- (void)endSynthesis:(BOOL)synthesized {
  BOOL succeeded = synthesized && !writeFailed && ![self isCancelled];
  if (descriptor >= 0) {
    succeeded = WriteHeader(self, YES) && succeeded;
    succeeded = close(descriptor) == 0 && succeeded;
    descriptor = -1;
  }
  if (succeeded)
    for (; nextCommand < [commands count]; nextCommand++) [self addEvent:[commands objectAtIndex:nextCommand]];
  [self end:succeeded];
}

// Speech into a file, on a thread of its own.
- (void)run {
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  BOOL synthesized = NO;
  if (AcquireEngine(self)) {
    synthesized = Synthesize(self);
    ReleaseEngine();
  }
  [self endSynthesis:synthesized];
  [pool release];
}

@end

// Starts delivering the events of the job speaking `text`.
static void BeginSpeaking(LWSpeechState* state, NSString* text, LWSpeechJob* job) {
  [state finish:NO];
  [state->text release];
  state->text = [text copy];
  state->job = [job retain];
  job->state = state;
  state->speaking = YES;
  sSpeakingCount++;
  [state scheduleDelivery];
}

// The file the URL names, emptied, for speech to go into, through the road:
// -1 for a URL that names no file, a place where a fifo or a device lies
// (which would take the samples, or hold the open) or no regular file.
static int OpenSpeechFile(NSURL* url) {
  CFStringRef path = LWCFCopyPathOfURL((CFURLRef)url);
  const int descriptor = path != NULL ? LWCFOpenFileForWriting(path) : -1;
  if (path != NULL) CFRelease(path);
  if (descriptor >= 0 && ftruncate(descriptor, 0) != 0) {
    close(descriptor);
    return -1;
  }
  return descriptor;
}

static BOOL SpeakToURL(id self, SEL _cmd, NSString* text, NSURL* url) {
  LWSpeechState* state = StateOf(self);
  if (state == nil || text == nil || ![url isKindOfClass:[NSURL class]] || VoiceNamed(state->voice) == nil) return NO;
  // The speech before may be writing to this very file: it ends first.
  [state finish:NO];
  const int descriptor = OpenSpeechFile(url);
  if (descriptor < 0) return NO;
  LWSpeechJob* job = NewJob(state, text, descriptor, [[[url pathExtension] lowercaseString] hasPrefix:@"aif"]);
  if (!WriteHeader(job, NO)) return NO;
  [NSThread detachNewThreadSelector:@selector(run) toTarget:job withObject:nil];
  BeginSpeaking(state, text, job);
  return YES;
}

// Aloud through espeak-ng's own audio output; NO where no device opens.
static BOOL Speak(id self, SEL _cmd, NSString* text) {
  LWSpeechState* state = StateOf(self);
  if (state == nil || text == nil || !EngineReady()) return NO;
  if (state->outputURL != nil) return SpeakToURL(self, _cmd, text, state->outputURL);
  [state finish:NO];
  LWSpeechJob* job = NewJob(state, text, -1, NO);
  AcquireEngine(nil);
  BOOL spoken = NO;
  if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS | ENOUTPUT_MODE_SPEAK_AUDIO, 0, NULL) == ENS_OK)
    spoken = Synthesize(job);
  espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, NULL);
  // A device that fails stops the synthesis with the rest of its words still
  // queued in the engine, which the next synthesis would speak first: a
  // synthesis of nothing, heard by no job, lets them go.
  if (!spoken) {
    espeak_Synth("", 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, NULL, NULL);
    espeak_Synchronize();
  }
  ReleaseEngine();
  if (!spoken) return NO;
  [job endSynthesis:YES];
  BeginSpeaking(state, text, job);
  return YES;
}

static NSString* DefaultVoice(id self, SEL _cmd) {
  NSDictionary* english = VoiceNamed(@LWSPEECH_VOICE_PREFIX "gmw/en");
  if (english != nil) return [english objectForKey:NSVoiceIdentifier];
  return EngineReady() && [sVoices count] > 0 ? [[sVoices objectAtIndex:0] objectForKey:NSVoiceIdentifier] : nil;
}

static id InitWithVoice(id self, SEL _cmd, NSString* voice) {
  if (!EngineReady()) {
    [self release];
    return nil;
  }
  LWSpeechState* state = [[LWSpeechState new] autorelease];
  state->synthesizer = self;
  state->voice = [(VoiceNamed(voice) != nil ? voice : DefaultVoice([self class], _cmd)) copy];
  state->rate = 175.0f;
  state->volume = 1.0f;
  state->pitchBase = 50.0f;
  NSMapInsert(States(), self, state);
  return self;
}

static id Init(id self, SEL _cmd) { return InitWithVoice(self, _cmd, nil); }

static void Dealloc(id self, SEL _cmd) {
  LWSpeechState* state = StateOf(self);
  if (state != nil) {
    [NSObject cancelPreviousPerformRequestsWithTarget:state];
    if (state->speaking) sSpeakingCount--;
    [state dropJob];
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
  if (VoiceNamed(voice) == nil) return NO;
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

// Waits for a synthesis into a file that holds the engine.
static NSString* PhonemesFromText(id self, SEL _cmd, NSString* text) {
  LWSpeechState* state = StateOf(self);
  NSMutableString* phonemes = [NSMutableString string];
  if (text == nil || !EngineReady()) return phonemes;
  AcquireEngine(nil);
  const void* next =
    ApplySettings(state->voice, state->rate, state->volume, state->pitchBase) ? [WithoutNULs(text) UTF8String] : NULL;
  while (next != NULL) {
    const char* clause = espeak_TextToPhonemes(&next, espeakCHARS_UTF8, espeakPHONEMES_SHOW);
    if (clause == NULL) break;
    if ([phonemes length] > 0 && *clause != '\0') [phonemes appendString:@" "];
    [phonemes appendString:[NSString stringWithUTF8String:clause]];
  }
  ReleaseEngine();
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
    for (NSUInteger i = 0; i < [sVoices count]; i++)
      [identifiers addObject:[[sVoices objectAtIndex:i] objectForKey:NSVoiceIdentifier]];
  return identifiers;
}

static NSDictionary* AttributesForVoice(id self, SEL _cmd, NSString* identifier) { return VoiceNamed(identifier); }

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

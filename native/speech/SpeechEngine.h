#pragma once
// Our speech engine for GNUstep's NSSpeechSynthesizer on espeak-ng. GNUstep's
// class starts a speech server and answers nil where there is no audio
// device; installing the engine replaces the class's methods before anything
// sends it a message, so synthesizers are real objects that speak into WAV
// or AIFF files (in the background: the start message returns at once, and
// the file is whole when the finished message comes), or aloud where an
// audio device opens. Delegate messages (word, phoneme, sync command, error
// in an embedded command, finished) arrive through the main run loop.
#ifdef __cplusplus
extern "C" {
#endif

// The prefix of our voice identifiers; the espeak-ng voice file name follows.
#define LWSPEECH_VOICE_PREFIX "org.espeak-ng.voice."
// Speaking rates in words per minute.
#define LWSPEECH_MIN_RATE 80.0f
#define LWSPEECH_MAX_RATE 450.0f

// Patches the class once per process; must run before its first message.
void LWSpeechInstallEngine(void);

#ifdef __cplusplus
}
#endif

/*
 * Describes the sound formats in one table macro that is expanded twice: here with
 * FW_DECLARE_FILE_TYPE for the accessors, and in Initialize() with FW_FILE_TYPE_ROW for the data
 * to register. A row added or removed therefore changes both sides together. An extension does not
 * identify a row: .mp3 stands in Mp3, AudioMpeg, AudioMpeg3, AudioXMp3, AudioXMpeg and
 * AudioXMpeg3, so a search by extension can match several types, and the first match depends on
 * the row order.
 */
#pragma once
// The declared sound file types. Initialize() builds and registers them once
// at start-up, in table order; until then every accessor answers Nil.
#include "framework/FileTypeSet.h"

// Accessor, Name, Extensions, MacType, MacCreator, UTI ("" where none is assigned).
#define LOREWRIGHT_SOUND_FILE_TYPES(ROW) \
  ROW(Mp3, "audio/mp3", ".mp3;.swa", "Mp3 ", "TVOD", "public.mp3") \
  ROW(AudioM4a, "audio/m4a", ".m4a", "M4A ", "hook", "public.mpeg-4-audio") \
  ROW(AudioM4b, "audio/m4b", ".m4b", "M4B ", "hook", "") \
  ROW(AudioM4p, "audio/m4p", ".m4p", "M4P ", "hook", "com.apple.protected-mpeg-4-audio") \
  ROW(AudioMid, "audio/mid", ".mid;.midi;.smf;.kar", "Midi", "TVOD", "") \
  ROW(AudioMidi, "audio/midi", ".mid;.midi;.smf;.kar", "Midi", "TVOD", "") \
  ROW(AudioMpeg, "audio/mpeg", ".mpeg;.mpg;.m1s;.m1a;.mp2;.mpm;.mpa;.m2a;.mp3;.swa", "MPEG", "TVOD", "public.mpeg") \
  ROW(AudioMpeg3, "audio/mpeg3", ".mp3;.swa", "Mp3 ", "TVOD", "") \
  ROW(AudioMpegurl, "audio/mpegurl", ".m3u", "MP3U", "hook", "") \
  ROW(AudioScpls, "audio/scpls", ".pls", "PLS ", "hook", "") \
  ROW(AudioSpeex, "audio/speex", ".spx", "OggS", "TVOD", "") \
  ROW(AudioVndQcelp, "audio/vnd.qcelp", ".qcp", "celp", "TVOD", "") \
  ROW(AudioWav, "audio/wav", ".wav;.bwf", ".WAV", "TVOD", "") \
  ROW(AudioXAac, "audio/x-aac", ".aac;.adts", "adts", "TVOD", "") \
  ROW(AudioXAiff, "audio/x-aiff", ".aiff;.aif;.aifc;.cdda", "AIFF", "TVOD", "") \
  ROW(AudioXAudible, "audio/x-audible", ".aa", "AUDB", "hook", "") \
  ROW(AudioXCaf, "audio/x-caf", ".caf", "caff", "TVOD", "") \
  ROW(AudioXGsm, "audio/x-gsm", ".gsm", "GSM ", "TVOD", "") \
  ROW(AudioXM4a, "audio/x-m4a", ".m4a", "M4A ", "hook", "") \
  ROW(AudioXM4b, "audio/x-m4b", ".m4b", "M4B ", "hook", "") \
  ROW(AudioXM4p, "audio/x-m4p", ".m4p", "M4P ", "hook", "") \
  ROW(AudioXMidi, "audio/x-midi", ".mid;.midi;.smf;.kar", "Midi", "TVOD", "") \
  ROW(AudioXMp3, "audio/x-mp3", ".mp3;.swa", "Mp3 ", "TVOD", "") \
  ROW(AudioXMpeg, "audio/x-mpeg", ".mpeg;.mpg;.m1s;.m1a;.mp2;.mpm;.mpa;.m2a;.mp3;.swa", "MPEG", "TVOD", "public.mpeg") \
  ROW(AudioXMpeg3, "audio/x-mpeg3", ".mp3;.swa", "Mp3 ", "TVOD", "") \
  ROW(AudioXMpegurl, "audio/x-mpegurl", ".m3u", "MP3U", "hook", "") \
  ROW(AudioXMsWax, "audio/x-ms-wax", ".wmv;.wma;.wm;.asf;.ass;.wvx;.wmx;.wax;.asx", "ASF_", "TVOD", "") \
  ROW(AudioXMsWma, "audio/x-ms-wma", ".wmv;.wma;.wm;.asf;.ass;.wvx;.wmx;.wax;.asx", "ASF_", "TVOD", "") \
  ROW(AudioXPnRealaudio, "audio/x-pn-realaudio", ".ra;.ram;.rm", "PNRM", "PNst", "") \
  ROW(AudioXScpls, "audio/x-scpls", ".pls", "PLS ", "hook", "") \
  ROW(AudioXSd2, "audio/x-sd2", ".sd2", "Sd2f", "TVOD", "") \
  ROW(AudioXSpeex, "audio/x-speex", ".spx", "OggS", "TVOD", "") \
  ROW(AudioXWav, "audio/x-wav", ".wav;.bwf", ".WAV", "TVOD", "") \
  ROW(Audio3gpp, "audio/3gpp", ".3gp;.3gpp", "3gpp", "TVOD", "") \
  ROW(Audio3gpp2, "audio/3gpp2", ".3g2;.3gp2", "3gp2", "TVOD", "") \
  ROW(AudioAac, "audio/aac", ".aac;.adts", "adts", "TVOD", "") \
  ROW(AudioAiff, "audio/aiff", ".aiff;.aif;.aifc;.cdda", "AIFF", "TVOD", "") \
  ROW(AudioAMR, "audio/AMR", ".AMR", "amr ", "TVOD", "") \
  ROW(AudioAudible, "audio/audible", ".aa", "AUDB", "hook", "") \
  ROW(AudioBasic, "audio/basic", ".ul;.au;.snd;.ulw", "ULAW", "TVOD", "")

namespace FileTypeSounds {

// The table macro must stay defined after this line, because FileTypeSounds.cpp expands it again.
// A row's first field becomes a C++ name, so it cannot hold a slash or start with a digit
// ("audio/3gpp" goes by Audio3gpp), and two rows need different ones even when their extensions
// agree, as with AudioMid and AudioMidi.
LOREWRIGHT_SOUND_FILE_TYPES(FW_DECLARE_FILE_TYPE)

// The set's types in creation order, the same objects as the accessors'.
inline std::vector<fw::Ref<fw::FileType>> pAllFileTypes;

// Has to run before pAllFileTypes is read: the vector starts empty, so an earlier loop over it
// would find no types and raise no error.
void Initialize();

} // namespace FileTypeSounds

// Exported data that the pseudo-bundles serve by symbol name: our registry for
// CoreFoundation and Carbon, GNUstep's own exports for Cocoa.
#import "CFInternal.h"
#include <dlfcn.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

// Tokens of a pointer's size, as every registered symbol is.
struct CFArrayCallBacks { const void* token; };
struct CFDictionaryKeyCallBacks { const void* token; };
struct CFDictionaryValueCallBacks { const void* token; };

static const struct CFArrayCallBacks sTypeArrayCallBacks;
static const struct CFDictionaryKeyCallBacks sTypeDictionaryKeyCallBacks;
static const struct CFDictionaryKeyCallBacks sCopyStringDictionaryKeyCallBacks;
static const struct CFDictionaryValueCallBacks sTypeDictionaryValueCallBacks;
static const double sAbsoluteTimeIntervalSince1904 = 3061152000.0;
static CFBooleanRef sBooleanTrue, sBooleanFalse;
static CFNullRef sNull;
static CFNumberRef sNumberNaN, sNumberPositiveInfinity, sNumberNegativeInfinity;
static CFAllocatorRef sAllocatorNull;
static CFStringRef sPreferencesCurrentApplication;

typedef struct {
  const char* name;
  const void* address;
} DataSymbol;

static DataSymbol* sSymbols;
static size_t sSymbolCount;

void LWCFRegisterDataSymbol(const char* name, const void* address) {
  sSymbols = realloc(sSymbols, (sSymbolCount + 1) * sizeof *sSymbols);
  sSymbols[sSymbolCount].name = name;
  sSymbols[sSymbolCount].address = address;
  sSymbolCount++;
}

static CFNumberRef NewDouble(double value) { return CFNumberCreate(NULL, kCFNumberFloat64Type, &value); }

// The shared objects live for the whole process: they are created once and never released.
static void RegisterStandardSymbols(void) {
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  sBooleanTrue = (CFBooleanRef)[[NSNumber numberWithBool:YES] retain];
  sBooleanFalse = (CFBooleanRef)[[NSNumber numberWithBool:NO] retain];
  sNull = (CFNullRef)[[NSNull null] retain];
  [pool release];
  sNumberNaN = NewDouble(NAN);
  sNumberPositiveInfinity = NewDouble(INFINITY);
  sNumberNegativeInfinity = NewDouble(-INFINITY);
  sAllocatorNull = (CFAllocatorRef)LWCFCreateCustomObject(LWCFRegisterTypeID("CFAllocator"), NULL, NULL);
  LWCFRegisterDataSymbol("kCFBooleanTrue", &sBooleanTrue);
  LWCFRegisterDataSymbol("kCFBooleanFalse", &sBooleanFalse);
  LWCFRegisterDataSymbol("kCFNull", &sNull);
  LWCFRegisterDataSymbol("kCFNumberNaN", &sNumberNaN);
  LWCFRegisterDataSymbol("kCFNumberPositiveInfinity", &sNumberPositiveInfinity);
  LWCFRegisterDataSymbol("kCFNumberNegativeInfinity", &sNumberNegativeInfinity);
  LWCFRegisterDataSymbol("kCFAbsoluteTimeIntervalSince1904", &sAbsoluteTimeIntervalSince1904);
  LWCFRegisterDataSymbol("kCFAllocatorNull", &sAllocatorNull);
  sPreferencesCurrentApplication = (CFStringRef)LWCFPreferencesCurrentApplication();
  LWCFRegisterDataSymbol("kCFPreferencesCurrentApplication", &sPreferencesCurrentApplication);
  LWCFRegisterDataSymbol("kCFTypeArrayCallBacks", &sTypeArrayCallBacks);
  LWCFRegisterDataSymbol("kCFTypeDictionaryKeyCallBacks", &sTypeDictionaryKeyCallBacks);
  LWCFRegisterDataSymbol("kCFCopyStringDictionaryKeyCallBacks", &sCopyStringDictionaryKeyCallBacks);
  LWCFRegisterDataSymbol("kCFTypeDictionaryValueCallBacks", &sTypeDictionaryValueCallBacks);
  LWCFRegisterURLKeySymbols();
  LWCFRegisterStreamSymbols();
  LWCFRegisterRunLoopSymbols();
}

void* LWCFRegisteredDataSymbol(const char* name) {
  static BOOL registered;
  if (!registered) {
    registered = YES;
    RegisterStandardSymbols();
  }
  // Latest registration first, so that a later one can stand in for an earlier.
  for (size_t i = sSymbolCount; i-- > 0;)
    if (strcmp(sSymbols[i].name, name) == 0) return (void*)sSymbols[i].address;
  return NULL;
}

// Cocoa names that GNUstep spells differently; the template image names it
// exports without "Template".
static const char* const kCocoaAliases[][2] = {
  {"NSMachErrorDomain", "NSMACHErrorDomain"},
  {"NSImageNameActionTemplate", "NSImageNameAction"},
  {"NSImageNameAddTemplate", "NSImageNameAdd"},
  {"NSImageNameBluetoothTemplate", "NSImageNameBluetooth"},
  {"NSImageNameColumnViewTemplate", "NSImageNameColumnView"},
  {"NSImageNameEnterFullScreenTemplate", "NSImageNameEnterFullScreen"},
  {"NSImageNameExitFullScreenTemplate", "NSImageNameExitFullScreen"},
  {"NSImageNameFlowViewTemplate", "NSImageNameFlowView"},
  {"NSImageNameFollowLinkFreestandingTemplate", "NSImageNameFollowLinkFreestanding"},
  {"NSImageNameGoLeftTemplate", "NSImageNameGoLeft"},
  {"NSImageNameGoRightTemplate", "NSImageNameGoRight"},
  {"NSImageNameIChatTheaterTemplate", "NSImageNameIChatTheater"},
  {"NSImageNameIconViewTemplate", "NSImageNameIconView"},
  {"NSImageNameInvalidDataFreestandingTemplate", "NSImageNameInvalidDataFreestanding"},
  {"NSImageNameLeftFacingTriangleTemplate", "NSImageNameLeftFacingTriangle"},
  {"NSImageNameListViewTemplate", "NSImageNameListView"},
  {"NSImageNameLockLockedTemplate", "NSImageNameLockLocked"},
  {"NSImageNameLockUnlockedTemplate", "NSImageNameLockUnlocked"},
  {"NSImageNamePathTemplate", "NSImageNamePath"},
  {"NSImageNameRefreshTemplate", "NSImageNameRefresh"},
  {"NSImageNameRefreshFreestandingTemplate", "NSImageNameRefreshFreestanding"},
  {"NSImageNameRemoveTemplate", "NSImageNameRemove"},
  {"NSImageNameRevealFreestandingTemplate", "NSImageNameRevealFreestanding"},
  {"NSImageNameRightFacingTriangleTemplate", "NSImageNameRightFacingTriangle"},
  {"NSImageNameSlideshowTemplate", "NSImageNameSlideshow"},
  {"NSImageNameSmartBadgeTemplate", "NSImageNameSmartBadge"},
  {"NSImageNameStopProgressTemplate", "NSImageNameStopProgress"},
  {"NSImageNameStopProgressFreestandingTemplate", "NSImageNameStopProgressFreestanding"},
};

// Cocoa constants GNUstep does not export, with the text under which its
// image class finds the image.
static NSString* sFolder = @"NSFolder";
static NSString* sMenuMixedState = @"NSMenuMixedState";
static NSString* sMenuOnState = @"NSMenuCheckmark";
static const struct {
  const char* name;
  NSString** value;
} kCocoaStandIns[] = {
  {"NSImageNameFolder", &sFolder},
  {"NSImageNameMenuMixedStateTemplate", &sMenuMixedState},
  {"NSImageNameMenuOnStateTemplate", &sMenuOnState},
};

// The speech constants GNUstep does not export; each one's value is its name.
static const char* const kSpeechNames[] = {
  "NSSpeechStatusProperty", "NSSpeechErrorsProperty", "NSSpeechInputModeProperty",
  "NSSpeechCharacterModeProperty", "NSSpeechNumberModeProperty", "NSSpeechRateProperty",
  "NSSpeechPitchModProperty", "NSSpeechVolumeProperty", "NSSpeechSynthesizerInfoProperty",
  "NSSpeechRecentSyncProperty", "NSSpeechPhonemeSymbolsProperty", "NSSpeechCurrentVoiceProperty",
  "NSSpeechCommandDelimiterProperty", "NSSpeechPhonemeInfoOpcode", "NSSpeechPhonemeInfoSymbol",
  "NSSpeechPhonemeInfoExample", "NSSpeechPhonemeInfoHiliteStart", "NSSpeechPhonemeInfoHiliteEnd",
  "NSSpeechDictionaryLocaleIdentifier", "NSSpeechDictionaryAbbreviations",
};
enum { kSpeechNameCount = sizeof kSpeechNames / sizeof kSpeechNames[0] };

static void* SpeechConstant(const char* name) {
  static NSString* values[kSpeechNameCount];
  for (size_t i = 0; i < kSpeechNameCount; i++) {
    if (strcmp(kSpeechNames[i], name) != 0) continue;
    if (values[i] == nil) values[i] = [[NSString alloc] initWithUTF8String:name];
    return &values[i];
  }
  return NULL;
}

void* LWCFCocoaDataSymbol(const char* name) {
  void* address = LWCFExportedDataSymbol(RTLD_DEFAULT, name);
  for (size_t i = 0; address == NULL && i < sizeof kCocoaAliases / sizeof kCocoaAliases[0]; i++)
    if (strcmp(kCocoaAliases[i][0], name) == 0) address = LWCFExportedDataSymbol(RTLD_DEFAULT, kCocoaAliases[i][1]);
  for (size_t i = 0; address == NULL && i < sizeof kCocoaStandIns / sizeof kCocoaStandIns[0]; i++)
    if (strcmp(kCocoaStandIns[i].name, name) == 0) address = kCocoaStandIns[i].value;
  return address != NULL ? address : SpeechConstant(name);
}

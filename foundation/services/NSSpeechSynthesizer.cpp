/*
 * Speaks text through the native synthesizer and passes its delegate messages on as events. The
 * default constructor makes the native object and sets up a delegate, whose class leads each
 * selector to a Handle method. Calls to the native class go through ClassRef, which registers the
 * service wrappers first. Boundaries and volumes are checked before anything is sent, so a
 * rejected call leaves the synthesizer as it was. Property reads and writes share one name
 * translation, PropertyKey.
 */
#include "foundation/services/NSSpeechSynthesizer.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "bridge/Exceptions.h"
#include "bridge/WrapperRegistry.h"
#include "corefoundation/Frameworks.h"
#include "foundation/NSArray.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSURL.h"
#include "foundation/ObjectFactory.h"
#include "foundation/services/ServiceWrappers.h"
#include "framework/Exceptions.h"
#include "framework/Object.h"

namespace Cocoa {

namespace {

// The system's exported speech constants: properties, modes, and the keys of
// status, error, synthesizer, phoneme, command and dictionary entries.
constexpr std::array<std::string_view, 44> kSpeechConstants = {
    "NSSpeechStatusProperty", "NSSpeechErrorsProperty", "NSSpeechInputModeProperty",
    "NSSpeechCharacterModeProperty", "NSSpeechNumberModeProperty", "NSSpeechRateProperty",
    "NSSpeechPitchBaseProperty", "NSSpeechPitchModProperty", "NSSpeechVolumeProperty",
    "NSSpeechSynthesizerInfoProperty", "NSSpeechRecentSyncProperty", "NSSpeechPhonemeSymbolsProperty",
    "NSSpeechCurrentVoiceProperty", "NSSpeechCommandDelimiterProperty", "NSSpeechResetProperty",
    "NSSpeechOutputToFileURLProperty", "NSSpeechModeText", "NSSpeechModePhoneme", "NSSpeechModeNormal",
    "NSSpeechModeLiteral", "NSSpeechStatusOutputBusy", "NSSpeechStatusOutputPaused",
    "NSSpeechStatusNumberOfCharactersLeft", "NSSpeechStatusPhonemeCode", "NSSpeechErrorCount",
    "NSSpeechErrorOldestCode", "NSSpeechErrorOldestCharacterOffset", "NSSpeechErrorNewestCode",
    "NSSpeechErrorNewestCharacterOffset", "NSSpeechSynthesizerInfoIdentifier", "NSSpeechSynthesizerInfoVersion",
    "NSSpeechPhonemeInfoOpcode", "NSSpeechPhonemeInfoSymbol", "NSSpeechPhonemeInfoExample",
    "NSSpeechPhonemeInfoHiliteStart", "NSSpeechPhonemeInfoHiliteEnd", "NSSpeechCommandPrefix",
    "NSSpeechCommandSuffix", "NSSpeechDictionaryLocaleIdentifier", "NSSpeechDictionaryModificationDate",
    "NSSpeechDictionaryPronunciations", "NSSpeechDictionaryAbbreviations", "NSSpeechDictionaryEntrySpelling",
    "NSSpeechDictionaryEntryPhonemes",
};

// The key sent for a property name: the constant's value for one of the
// constants' whole names, the name itself otherwise.
std::string PropertyKey(const std::string& name) {
  // The match is exact and case-sensitive. "NSSpeechRateProperty" is replaced by the constant's
  // value, while a name outside the list never reaches StringConstant and is sent as written.
  const bool listed = std::find(kSpeechConstants.begin(), kSpeechConstants.end(), name) != kSpeechConstants.end();
  return listed ? StringConstant(name) : name;
}

// An exception a Variant can hold: the error a read answers in place of a value.
class HeldException : public NSException, public fw::Object {
public:
  using NSException::NSException;
};

// Lets 0, 1 and 2 through and throws for the rest, such as -1 or 3. Callers run it before sending,
// so a bad boundary does not disturb speech in progress.
void CheckBoundary(int64_t boundary) {
  if (boundary < 0 || boundary > 2) throw fw::OutOfBoundsException("Boundary value must be in range 0-2.");
}

} // namespace

Class NSSpeechSynthesizer::ClassRef() {
  // Our engine replaces the class's methods before its first message.
  RegisterServiceWrappers();
  return NSClassFromString("NSSpeechSynthesizer");
}

// Built once and shared by all synthesizers. The handler parameters follow the native arguments
// after the sender, down to their types: an unsigned index, a short opcode, a range by value.
// Change a selector and its handler together.
Class NSSpeechSynthesizer::DelegateClassID() {
  static ClassOnce cls;
  return cls.Get([] {
    return MakeDelegateClass(
        "quenblatNSSpeechsynthesizerDelegate", "NSObject",
        {EntryPoint<&NSSpeechSynthesizer::HandleSpeechError>::Method(
             "speechSynthesizer:didEncounterErrorAtIndex:ofString:message:"),
         EntryPoint<&NSSpeechSynthesizer::HandleSyncMessage>::Method("speechSynthesizer:didEncounterSyncMessage:"),
         EntryPoint<&NSSpeechSynthesizer::HandleDidFinishSpeaking>::Method("speechSynthesizer:didFinishSpeaking:"),
         EntryPoint<&NSSpeechSynthesizer::HandleWillSpeakPhoneme>::Method("speechSynthesizer:willSpeakPhoneme:"),
         EntryPoint<&NSSpeechSynthesizer::HandleWillSpeakWord>::Method("speechSynthesizer:willSpeakWord:ofString:")});
  });
}

// Inside the class, plain Send means the inherited member that messages this wrapper's own object,
// which does not exist yet; the qualified name picks the free function. The cast makes the nil
// voice an object pointer argument.
NSSpeechSynthesizer::NSSpeechSynthesizer()
    : NSObject(Cocoa::Send<id>(Allocate(ClassRef()), "initWithVoice:", static_cast<id>(nullptr)), true) {
  SetDelegate();
}

NSSpeechSynthesizer::~NSSpeechSynthesizer() {
  // Must run while mDelegate still exists: the native synthesizer does not retain its delegate and
  // could otherwise message a destroyed one if it outlives this wrapper.
  if (mDelegate) DetachDelegate(Id(), mDelegate->Get());
}

void NSSpeechSynthesizer::SetDelegate() {
  // Emplacing destroys any delegate object already held before the new one is built and given this
  // wrapper as its target.
  mDelegate.emplace(DelegateClassID(), this);
  if (mDelegate->Get()) Send<void>("setDelegate:", mDelegate->Get());
}

fw::Ref<NSDictionary> NSSpeechSynthesizer::AttributesForVoice(const std::string& voice) {
  // The class method answers an object the caller does not own, hence the borrowed wrapping;
  // AvailableVoices does the same.
  return WrapBorrowed<NSDictionary>(Cocoa::Send<id>(ClassRef(), "attributesForVoice:", voice));
}

fw::Ref<NSArray> NSSpeechSynthesizer::AvailableVoices() {
  return WrapBorrowed<NSArray>(Cocoa::Send<id>(ClassRef(), "availableVoices"));
}

std::string NSSpeechSynthesizer::DefaultVoice() { return Cocoa::Send<std::string>(ClassRef(), "defaultVoice"); }

bool NSSpeechSynthesizer::IsAnyApplicationSpeaking() {
  return Cocoa::Send<bool>(ClassRef(), "isAnyApplicationSpeaking");
}

void NSSpeechSynthesizer::ContinueSpeaking() { Send<void>("continueSpeaking"); }

id NSSpeechSynthesizer::GetDelegate() const { return Send<id>("delegate"); }

bool NSSpeechSynthesizer::IsSpeaking() const { return Send<bool>("isSpeaking"); }

fw::Variant NSSpeechSynthesizer::ObjectForProperty(const std::string& name) {
  id nativeError = nullptr;
  id value = Send<id>("objectForProperty:error:", PropertyKey(name), &nativeError);
  // Failure is judged by the nil value, not by the error slot, as Cocoa methods with an error
  // argument expect. HeldException is both an NSException and a framework object, so the Variant
  // can carry it and the caller can still read it as an NSException.
  if (!value) return fw::Variant(fw::New<HeldException>(nativeError));
  return NSObjectFromNSPtr(value, false, false);
}

bool NSSpeechSynthesizer::ObjectForProperty(const std::string& name, const fw::Variant& value,
                                            std::optional<NSException>& error) {
  // Conversion comes before the send, so a value without a native form raises while the property
  // is still unchanged.
  auto object = NSObjectFromVariant(value);
  const std::string key = PropertyKey(name);
  if (!object) throw fw::NilObjectException("The value has no native object.");
  id nativeError = nullptr;
  // GNUstep answers the synthesizer for true and nil for false.
  if (Send<id>("setObject:forProperty:error:", object->Id(), key, &nativeError)) {
    // Clears what an earlier failed call may have left, so a caller can reuse one optional for
    // several properties.
    error.reset();
    return true;
  }
  // Filled on each refusal, even if the native error slot stayed nil, so a false result always
  // comes with an error.
  error.emplace(nativeError);
  return false;
}

void NSSpeechSynthesizer::PauseSpeakingAtBoundary(int64_t boundary) {
  CheckBoundary(boundary);
  Send<void>("pauseSpeakingAtBoundary:", boundary);
}

std::string NSSpeechSynthesizer::PhonemesFromText(const std::string& text) const {
  return Send<std::string>("phonemesFromText:", text);
}

bool NSSpeechSynthesizer::StartSpeakingStringToURL(const std::string& text, const fw::Ref<NSURL>& url) {
  if (!url) throw fw::NilObjectException("The URL is Nil.");
  // True means that synthesis has started, not that the file is complete; the end is reported
  // through FinishedSpeaking.
  return Send<bool>("startSpeakingString:toURL:", text, url->Id());
}

bool NSSpeechSynthesizer::StartSpeakingText(const std::string& text) {
  return Send<bool>("startSpeakingString:", text);
}

void NSSpeechSynthesizer::StopSpeaking() { Send<void>("stopSpeaking"); }

void NSSpeechSynthesizer::StopSpeakingAtBoundary(int64_t boundary) {
  CheckBoundary(boundary);
  Send<void>("stopSpeakingAtBoundary:", boundary);
}

double NSSpeechSynthesizer::Rate() const { return Send<double>("rate"); }

void NSSpeechSynthesizer::SetRate(double rate) { Send<void>("setRate:", rate); }

double NSSpeechSynthesizer::Volume() const { return Send<double>("volume"); }

// Both ends are allowed: 0.0 and 1.0 are sent, while -0.1 and 1.5 throw and keep the old volume.
void NSSpeechSynthesizer::SetVolume(double volume) {
  // Not a number passes both tests and is sent; the engine ignores it.
  if (volume < 0.0 || volume > 1.0)
    throw quenblatException("NSSpeechSynthesizer volume must be in range 0.0 to 1.0");
  Send<void>("setVolume:", volume);
}

std::string NSSpeechSynthesizer::Voice() const { return Send<std::string>("voice"); }

void NSSpeechSynthesizer::SetVoice(const std::string& voice) { Send<void>("setVoice:", voice); }

void NSSpeechSynthesizer::HandleSpeechError(id, uint64_t index, std::string text, std::string message) {
  // The native index counts from 0, so index 4 is reported as position 5. The order changes too:
  // the message goes first and the spoken text last.
  if (SpeechError) SpeechError(message, int64_t(index) + 1, text);
}

void NSSpeechSynthesizer::HandleSyncMessage(id, std::string message) {
  if (SyncMessage) SyncMessage(message);
}

// The flag is false when speech ended before the whole text was spoken, for example after a stop.
void NSSpeechSynthesizer::HandleDidFinishSpeaking(id, bool finished) {
  if (FinishedSpeaking) FinishedSpeaking(finished);
}

void NSSpeechSynthesizer::HandleWillSpeakPhoneme(id, short opcode) {
  if (WillSpeakPhoneme) WillSpeakPhoneme(opcode);
}

// The range is passed on unshifted, so its location counts from 0, unlike the position in
// SpeechError: in "Hello world" the second word has location 6 and length 5.
void NSSpeechSynthesizer::HandleWillSpeakWord(id, NSRange word, std::string text) {
  if (WillSpeakWord) WillSpeakWord(word, text);
}

} // namespace Cocoa

#pragma once
// Cocoa::NSSpeechSynthesizer: speech aloud or into a file at a URL, paused,
// continued and stopped at a boundary; rate, volume and voice; phonemes;
// speech properties by name; the installed voices. The native synthesizer's
// delegate messages arrive as the events below, each raised only when a
// handler is attached.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "bridge/DelegateClass.h"
#include "bridge/services/NSError.h"
#include "bridge/NSObject.h"
#include "bridge/Structures.h"

namespace Cocoa {

class NSArray;
class NSDictionary;
class NSURL;

class NSSpeechSynthesizer : public NSObject {
public:
  // A synthesizer wrapped by the factory: no delegate, no events.
  using NSObject::NSObject;
  // A new native synthesizer with the default voice and this wrapper's delegate.
  NSSpeechSynthesizer();
  // Detaches the native synthesizer's delegate when it is this wrapper's own.
  ~NSSpeechSynthesizer() override;

  // Sent to the native class.
  static fw::Ref<NSDictionary> AttributesForVoice(const std::string& voice);
  static fw::Ref<NSArray> AvailableVoices();
  static std::string DefaultVoice();
  static bool IsAnyApplicationSpeaking();

  virtual void ContinueSpeaking();
  virtual id GetDelegate() const;
  virtual bool IsSpeaking() const;
  // The property's value as the wrapper the factory chooses; when there is
  // none, a Cocoa::NSException made from the native error (read it with
  // `ObjectValue<NSException>()`), returned, not raised. A name that is one
  // of the system's speech constants stands for the constant's value.
  // Overloads: a subclass overriding one adds `using NSSpeechSynthesizer::ObjectForProperty;` to keep the others.
  virtual fw::Variant ObjectForProperty(const std::string& name);
  // Sets the property; on failure false with `error` set, else `error`
  // cleared. A value the bridge cannot convert raises TypeMismatchException
  // and sends nothing.
  virtual bool ObjectForProperty(const std::string& name, const fw::Variant& value, std::optional<NSException>& error);
  // Boundaries: 0 immediate, 1 word, 2 sentence; others raise OutOfBoundsException.
  virtual void PauseSpeakingAtBoundary(int64_t boundary);
  virtual std::string PhonemesFromText(const std::string& text) const;
  // A Nil URL raises NilObjectException and sends nothing.
  virtual bool StartSpeakingStringToURL(const std::string& text, const fw::Ref<NSURL>& url);
  virtual bool StartSpeakingText(const std::string& text);
  virtual void StopSpeaking();
  virtual void StopSpeakingAtBoundary(int64_t boundary);

  // Words per minute.
  double Rate() const;
  void SetRate(double rate);
  // 0 to 1; outside that quenblatException, nothing sent. Not a number is
  // sent on (the engine ignores it).
  double Volume() const;
  void SetVolume(double volume);
  std::string Voice() const;
  void SetVoice(const std::string& voice);

  // Events.
  std::function<void(bool finished)> FinishedSpeaking;
  // The position counts characters from 1.
  std::function<void(const std::string& message, int64_t position, const std::string& text)> SpeechError;
  std::function<void(const std::string& message)> SyncMessage;
  std::function<void(int16_t opcode)> WillSpeakPhoneme;
  std::function<void(NSRange word, const std::string& text)> WillSpeakWord;

private:
  static Class ClassRef();
  static Class DelegateClassID();
  void SetDelegate();

  void HandleSpeechError(id sender, uint64_t index, std::string text, std::string message);
  void HandleSyncMessage(id sender, std::string message);
  void HandleDidFinishSpeaking(id sender, bool finished);
  void HandleWillSpeakPhoneme(id sender, short opcode);
  void HandleWillSpeakWord(id sender, NSRange word, std::string text);

  std::optional<DelegateObject<NSSpeechSynthesizer>> mDelegate;
};

} // namespace Cocoa

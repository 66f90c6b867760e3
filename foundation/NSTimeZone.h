#pragma once
// Cocoa::NSTimeZone: a native time zone, the process's system, local and
// default zones, the known zone names and the abbreviation dictionary.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSDate;
class NSDictionary;
class NSLocale;

class NSTimeZone : public NSObject {
public:
  // Foundation's name styles, passed through unchanged.
  enum class NSTimeZoneNameStyle : int64_t {
    Standard = 0,
    ShortStandard = 1,
    DaylightSaving = 2,
    ShortDaylightSaving = 3,
    Generic = 4,
    ShortGeneric = 5,
  };

  using NSObject::NSObject;
  // The zone of that name; no object for a name the system does not know
  // (one holding a NUL names none).
  explicit NSTimeZone(std::string_view name);

  static Class ClassRef();
  // Nil for an abbreviation or name the system does not know. Abbreviations
  // set through SetAbbreviationDictionary are looked up there first (one
  // set to what is no text names no zone).
  static fw::Ref<NSTimeZone> CreateFromAbbreviation(std::string_view abbreviation);
  static fw::Ref<NSTimeZone> CreateFromName(std::string_view name);
  static fw::Ref<NSTimeZone> SystemTimeZone();
  static fw::Ref<NSTimeZone> LocalTimeZone();
  static fw::Ref<NSTimeZone> DefaultTimeZone();
  // Sets the process's default zone; an absent zone is sent as nil.
  static void SetDefaultTimeZone(const fw::Ref<NSTimeZone>& zone);
  // Nothing happens for an absent zone.
  static void DefaultTimeZone_(const fw::Ref<NSTimeZone>& zone);
  // Forgets the cached system zone; always answers Nil.
  static fw::Ref<NSTimeZone> ResetSystemTimeZone();
  // The names in the system's order; TypeMismatchException for an entry
  // that is not a string.
  static std::vector<std::string> KnownTimeZoneNames();
  // Abbreviations to zone names. The setter keeps its dictionary, as it is,
  // for the whole process when the system has no setter of its own: a later
  // description or comparison of one that reaches itself is refused as the
  // send layer refuses it (fw::InvalidArgumentException).
  static fw::Ref<NSDictionary> AbbreviationDictionary();
  static void SetAbbreviationDictionary(const fw::Ref<NSDictionary>& abbreviations);
  // The version of the system's zone data, "" when unknown.
  static std::string DataVersion();

  // "", 0 and False for an absent date, with nothing sent.
  virtual std::string AbbreviationForDate(const fw::Ref<NSDate>& date) const;
  virtual double DSTOffsetForDate(const fw::Ref<NSDate>& date) const;
  virtual bool IsDSTForDate(const fw::Ref<NSDate>& date) const;
  // An absent date is sent as nil.
  virtual int64_t SecondsFromGMTForDate(const fw::Ref<NSDate>& date) const;
  // Always a wrapper, without an object when there is no transition.
  // Overloads: a subclass overriding one adds `using NSTimeZone::NextDSTTransition;` to keep the others.
  virtual fw::Ref<NSDate> NextDSTTransition() const;
  // Nil when there is no transition after the date.
  virtual fw::Ref<NSDate> NextDSTTransition(const fw::Ref<NSDate>& date) const;
  virtual bool IsEqual(const fw::Ref<NSTimeZone>& other) const;
  virtual std::string LocalizedName(NSTimeZoneNameStyle style, const fw::Ref<NSLocale>& locale) const;

  std::string Abbreviation() const;
  std::string Description() const;
  double DSTOffset() const;
  bool IsDST() const;
  std::string Name() const;
  int64_t SecondsFromGMT() const;
};

} // namespace Cocoa

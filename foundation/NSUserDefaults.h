#pragma once
// Cocoa::NSUserDefaults: the platform's per-user key-value store, read and
// written by String key in its native types.
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSArray;
class NSData;
class NSDictionary;
class NSURL;

class NSUserDefaults : public NSObject {
public:
  using NSObject::NSObject;

  // The process's standard store: the same wrapper on every call; Nil for
  // good when the first call found none.
  static fw::Ref<NSUserDefaults> StandardUserDefaults();

  // Missing keys answer False, 0, a wrapper without an object (arrays, data,
  // dictionaries) or Nil (objects, URLs).
  virtual fw::Ref<NSArray> ArrayValue(std::string_view key) const;
  virtual bool BooleanValue(std::string_view key) const;
  virtual fw::Ref<NSData> DataValue(std::string_view key) const;
  virtual fw::Ref<NSDictionary> DictionaryValue(std::string_view key) const;
  virtual double DoubleValue(std::string_view key) const;
  virtual double FloatValue(std::string_view key) const;
  virtual int64_t IntegerValue(std::string_view key) const;
  virtual fw::Ref<NSObject> ObjectValue(std::string_view key) const;
  // "" for a missing key.
  virtual std::string StringValue(std::string_view key) const;
  // A stored URL string with a scheme as that URL, any other string as the
  // file URL of its path (with "~" expanded).
  virtual fw::Ref<NSURL> URLValue(std::string_view key) const;
  // False: nothing is forced by an administrator here.
  virtual bool ObjectIsForcedForKey(std::string_view key) const;

  // Storing an absent object does nothing: Remove deletes a key. An object
  // that is no property list GNUstep writes and reads back (one that reaches
  // itself, or nests deeper than a property list may, or holds a URL or a
  // date its calendar cannot name: the send layer's guard) raises
  // InvalidArgumentException and stores nothing.
  virtual void SetArrayValue(std::string_view key, const fw::Ref<NSArray>& value);
  virtual void SetBooleanValue(std::string_view key, bool value);
  virtual void SetDataValue(std::string_view key, const fw::Ref<NSData>& value);
  virtual void SetDictionaryValue(std::string_view key, const fw::Ref<NSDictionary>& value);
  virtual void SetDoubleValue(std::string_view key, double value);
  // Stored in single precision.
  virtual void SetFloatValue(std::string_view key, double value);
  virtual void SetIntegerValue(std::string_view key, int64_t value);
  virtual void SetObjectValue(std::string_view key, const fw::Ref<NSObject>& value);
  // Bytes of the text that are not UTF-8 are stored as U+FFFD.
  virtual void SetStringValue(std::string_view key, std::string_view value);
  // Kept as the URL's absolute string where the store has no URLs of its own.
  virtual void SetURLValue(std::string_view key, const fw::Ref<NSURL>& value);

  // Nothing is sent for an absent dictionary.
  virtual void RegisterDefaults(const fw::Ref<NSDictionary>& defaults);
  virtual void Remove(std::string_view key);
  virtual void Synchronize();
  // Always a wrapper.
  fw::Ref<NSDictionary> DictionaryRepresentation() const;
};

} // namespace Cocoa

#pragma once
// Cocoa::NSMutableDictionary: a native dictionary edited in place.
#include <cstdint>
#include <vector>

#include "foundation/NSDictionary.h"

namespace Cocoa {

class NSMutableDictionary : public NSDictionary {
public:
  using NSDictionary::NSDictionary;
  // "dictionaryWithObjects:forKeys:" of the mutable class; NilObjectException
  // for Nil keys (with a message) or Nil objects.
  NSMutableDictionary(const fw::Ref<NSArray>& keys, const fw::Ref<NSArray>& objects);
  // NilObjectException for a Nil dictionary.
  explicit NSMutableDictionary(const fw::Ref<NSDictionary>& d);
  NSMutableDictionary(const fw::Ref<NSDictionary>& d, bool copyItems);
  NSMutableDictionary(const std::vector<fw::Ref<NSObject>>& keys, const std::vector<fw::Ref<NSObject>>& objects);
  // No object when the file cannot be read; NilObjectException for Nil.
  explicit NSMutableDictionary(const fw::Ref<NSString>& path);
  explicit NSMutableDictionary(const fw::Ref<NSURL>& url);
  explicit NSMutableDictionary(const fw::Ref<fw::FolderItem>& file);
  // A negative capacity counts as 0.
  explicit NSMutableDictionary(int64_t capacity);

  static Class ClassRef();
  // The factories answer Nil when the native side answers nil.
  static fw::Ref<NSMutableDictionary> Create();
  static fw::Ref<NSMutableDictionary> CreateWithCapacity(int64_t capacity);
  // Nil for an absent argument, with nothing sent.
  static fw::Ref<NSMutableDictionary> CreateWithDictionary(const fw::Ref<NSDictionary>& d);
  static fw::Ref<NSMutableDictionary> CreateWithFile(const fw::Ref<fw::FolderItem>& file);
  // NilObjectException for a nil key or value.
  static fw::Ref<NSMutableDictionary> CreateWithObject(id key, id value);
  static fw::Ref<NSMutableDictionary> CreateWithObjects(const std::vector<fw::Ref<NSObject>>& keys,
                                                        const std::vector<fw::Ref<NSObject>>& objects);
  static fw::Ref<NSMutableDictionary> CreateWithURL(const fw::Ref<NSURL>& url);

  // NilObjectException with a message for a Nil dictionary.
  virtual void AddEntries(const fw::Ref<NSDictionary>& d);
  virtual void Clear();
  virtual void RemoveAll();
  // Nothing happens for absent keys.
  // Overloads: a subclass overriding one adds `using NSMutableDictionary::Remove;` to keep the others.
  virtual void Remove(const fw::Ref<NSArray>& keys);
  // NilObjectException for a nil key.
  virtual void Remove(id key);
  // The entries become exactly d's; nothing happens for an absent d.
  virtual void Replace(const fw::Ref<NSDictionary>& d);
  // Stores value under key, replacing an entry with an equal key.
  // NilObjectException for a nil key or value.
  virtual void SetValue(id key, id value);
  // Adds d's entries and answers this dictionary itself.
  virtual fw::Ref<NSDictionary> Operator_Add(const fw::Ref<NSDictionary>& d);
};

} // namespace Cocoa

#pragma once
// Key-value store with Variant keys, kept in insertion order. String keys
// compare ignoring letter case; numbers of any width are one key when their
// values are equal; objects are keys by identity.
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/Object.h"
#include "framework/Ref.h"
#include "framework/Variant.h"

namespace fw {

class Dictionary : public Object {
public:
  Dictionary() = default;
  Dictionary(std::initializer_list<std::pair<Variant, Variant>> entries);

  int64_t Count() const { return int64_t(mEntries.size()); }
  virtual bool HasKey(const Variant &key) const;
  // KeyNotFoundException when the key is absent.
  virtual Variant Value(const Variant &key) const;
  // Adds the entry at the end, or replaces the value of an existing key in place.
  virtual void SetValue(const Variant &key, const Variant &value);
  // The value, or `defaultValue` when the key is absent.
  virtual Variant Lookup(const Variant &key, const Variant &defaultValue) const;
  // KeyNotFoundException when the key is absent.
  virtual void Remove(const Variant &key);
  virtual void Clear();
  // The key of the entry at 0-based `index`; OutOfBoundsException outside.
  virtual Variant Key(int64_t index) const;
  virtual std::vector<Variant> Keys() const;
  virtual std::vector<Variant> Values() const;
  // A new dictionary with the same entries (values are shared, not copied).
  virtual Ref<Dictionary> Clone() const;

  // Entries in order, for range-for.
  auto begin() const { return mEntries.begin(); }
  auto end() const { return mEntries.end(); }

private:
  struct KeyHash {
    size_t operator()(const Variant &key) const { return key.Hash(); }
  };
  std::vector<std::pair<Variant, Variant>> mEntries;
  std::unordered_map<Variant, size_t, KeyHash> mIndex; // key -> position in mEntries
};

} // namespace fw

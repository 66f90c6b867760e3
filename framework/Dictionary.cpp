/*
 * Keeps the entries in a vector for their order and a hash index from key to position for lookup.
 * Adding and removing must change both together, since each position in the index has to point at
 * the entry with that key.
 */
#include "framework/Dictionary.h"

#include "framework/Exceptions.h"

namespace fw {

// A key given twice keeps its first place and takes the later value.
Dictionary::Dictionary(std::initializer_list<std::pair<Variant, Variant>> entries) {
  for (const auto &[key, value] : entries)
    SetValue(key, value);
}

bool Dictionary::HasKey(const Variant &key) const { return mIndex.contains(key); }

Variant Dictionary::Value(const Variant &key) const {
  auto found = mIndex.find(key);
  if (found == mIndex.end())
    throw KeyNotFoundException();
  return mEntries[found->second].second;
}

void Dictionary::SetValue(const Variant &key, const Variant &value) {
  // The current size is the position the new entry gets below; for a key already present
  // try_emplace changes nothing.
  auto [found, added] = mIndex.try_emplace(key, mEntries.size());
  if (added)
    mEntries.emplace_back(key, value);
  else
    mEntries[found->second].second = value;
}

Variant Dictionary::Lookup(const Variant &key, const Variant &defaultValue) const {
  auto found = mIndex.find(key);
  return found == mIndex.end() ? defaultValue : mEntries[found->second].second;
}

void Dictionary::Remove(const Variant &key) {
  auto found = mIndex.find(key);
  if (found == mIndex.end())
    throw KeyNotFoundException();
  // Copied first, because erasing invalidates the iterator.
  size_t position = found->second;
  mIndex.erase(found);
  mEntries.erase(mEntries.begin() + int64_t(position));
  // Entries behind the gap move down one: after removing position 1 of 3, the key at 2 must point
  // to 1. Removal therefore takes time linear in the count.
  for (auto &[ignored, index] : mIndex)
    if (index > position)
      --index;
}

void Dictionary::Clear() {
  mEntries.clear();
  mIndex.clear();
}

Variant Dictionary::Key(int64_t index) const {
  if (index < 0 || index >= Count())
    throw OutOfBoundsException();
  return mEntries[size_t(index)].first;
}

std::vector<Variant> Dictionary::Keys() const {
  std::vector<Variant> keys;
  keys.reserve(mEntries.size());
  for (const auto &entry : mEntries)
    keys.push_back(entry.first);
  return keys;
}

std::vector<Variant> Dictionary::Values() const {
  std::vector<Variant> values;
  values.reserve(mEntries.size());
  for (const auto &entry : mEntries)
    values.push_back(entry.second);
  return values;
}

Ref<Dictionary> Dictionary::Clone() const { return New<Dictionary>(*this); }

} // namespace fw

/*
 * Gives dictionaries and arrays one face of numbered entries, so code that walks a storage can
 * count them and take each by index without asking which kind it holds.
 */
#include "settings/XMLDictionary.h"

#include "framework/Exceptions.h"

namespace XMLDictionary {

fw::Ref<fw::Dictionary> StorageDictionary(const fw::Variant& storage) {
  return storage.VarType() == fw::Variant::TypeObject ? storage.ObjectValue<fw::Dictionary>() : nullptr;
}

int64_t StorageCount(const fw::Variant& storage) {
  if (auto dictionary = StorageDictionary(storage)) return dictionary->Count();
  if (storage.IsArray()) return int64_t(storage.ArrayValue().size());
  return 0;
}

fw::Variant StorageKey(const fw::Variant& storage, int64_t index) {
  if (auto dictionary = StorageDictionary(storage)) return dictionary->Key(index);
  return {};
}

fw::Variant StorageValue(const fw::Variant& storage, int64_t index) {
  if (auto dictionary = StorageDictionary(storage)) return dictionary->Value(dictionary->Key(index));
  if (storage.IsArray()) {
    const auto& elements = storage.ArrayValue();
    // With 3 elements, 0 to 2 pass while -1 and 3 raise; the sign is tested first, as the cast
    // below would turn -1 into a huge index.
    if (index < 0 || index >= int64_t(elements.size())) throw fw::OutOfBoundsException();
    const fw::Variant& element = elements[size_t(index)];
    return element.VarType() == fw::Variant::TypeInt32 ? fw::Variant(element.Int64Value()) : element;
  }
  return {};
}

fw::Variant StorageByKey(const fw::Variant& storage, const fw::Variant& key) {
  auto dictionary = StorageDictionary(storage);
  // HasKey is asked first, so Value is not called for an absent key.
  if (dictionary && dictionary->HasKey(key)) return dictionary->Value(key);
  return {};
}

} // namespace XMLDictionary

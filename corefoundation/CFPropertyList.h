#pragma once
// CoreFoundation::CFPropertyList: the interface of the wrappers of the native
// property-list kinds (arrays, Booleans, data, dates, dictionaries, numbers,
// strings and their mutable forms), and the making of property lists from
// bytes, text and files in the XML, binary or OpenStep format.
//
// Each property-list class offers CreateFromPListFile and CreateFromPListString
// of its own, which parse with the class's mutability and cast the root to
// the class (PropertyListAs).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "corefoundation/CFType.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/Ref.h"
#include "framework/Variant.h"

namespace CoreFoundation {

class CFData;
class CFWriteStream;

class CFPropertyList {
public:
  virtual ~CFPropertyList() = default;
  // The native reference.
  virtual const void* Reference() const = 0;
  // The value as framework values (nested collections included).
  virtual fw::Variant VariantValue() const = 0;
  // Writes the value to the file as XML or binary; false when it cannot be
  // written, and then the old file is left as it was.
  virtual bool WriteToFile(const fw::Ref<fw::FolderItem>& file, bool asXML) const = 0;
};

// The property list in the bytes, its wrapper made with the mutability code;
// Nil with the parser's error text when the bytes are none. NilObjectException
// for a Nil data wrapper or one without a reference.
fw::Ref<CFPropertyList> NewCFPropertyList(const fw::Ref<CFData>& data, int64_t mutability, std::string& errorText);
// The same for the bytes of a String, taken as they are.
fw::Ref<CFPropertyList> NewCFPropertyList(std::string_view text, int64_t mutability, std::string& errorText);

// Formats of the property-list writers.
enum PropertyListFormat : int64_t { XMLFormat = 100, BinaryFormat = 200 };

// Writes the property list to an open stream, which stays open; true when
// bytes were written and no error reported, else false with the error text.
// The newer system writer is used when the process has it (asked once).
bool Write(const CFPropertyList& propertyList, const fw::Ref<CFWriteStream>& stream, int64_t format,
           std::string& errorText);
// For tests: the next Write asks again which writer the system has.
void ForgetPropertyListWriter();

// The property list as the class T: Nil stays Nil; a root of another class
// raises fw::IllegalCastException.
template <class T> fw::Ref<T> PropertyListAs(const fw::Ref<CFPropertyList>& propertyList) {
  if (!propertyList) return nullptr;
  if (auto cast = std::dynamic_pointer_cast<T>(propertyList)) return cast;
  throw fw::IllegalCastException("The property list's root is of another kind.");
}

// The per-class creators: the text's or file's property list, parsed with the
// class's mutability code and cast to the class.
template <class T> fw::Ref<T> PropertyListFromString(std::string_view text, int64_t mutability) {
  return PropertyListAs<T>(CFType::CreateFromPListString(text, mutability));
}
template <class T> fw::Ref<T> PropertyListFromFile(const fw::Ref<fw::FolderItem>& file, int64_t mutability) {
  return PropertyListAs<T>(CFType::CreateFromPListFile(file, mutability));
}

} // namespace CoreFoundation

#include "corefoundation/CFPropertyList.h"

#include "corefoundation/CFData.h"
#include "corefoundation/ModuleFunctions.h"
#include "framework/MemoryBlock.h"
#include "native/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

fw::Ref<CFPropertyList> NewCFPropertyList(const fw::Ref<CFData>& data, int64_t mutability, std::string& errorText) {
  if (!IsValid(data)) throw fw::NilObjectException();
  ::CFStringRef error = nullptr;
  CFPropertyListRef root = CFPropertyListCreateFromXMLData(nullptr, static_cast<::CFDataRef>(data->Handle().ref),
                                                           static_cast<CFOptionFlags>(mutability), &error);
  if (root == nullptr) {
    errorText = NotRetainedStringValue(error);
    if (error != nullptr) CFRelease(error);
    return nullptr;
  }
  errorText.clear();
  return std::dynamic_pointer_cast<CFPropertyList>(CFType::NewObject(CFTypeRef{root}, true, mutability));
}

fw::Ref<CFPropertyList> NewCFPropertyList(std::string_view text, int64_t mutability, std::string& errorText) {
  return NewCFPropertyList(fw::New<CFData>(fw::New<fw::MemoryBlock>(text)), mutability, errorText);
}

fw::Ref<CFPropertyList> CFType::CreateFromPListString(std::string_view text, int64_t mutability) {
  std::string ignored;
  return NewCFPropertyList(text, mutability, ignored);
}

fw::Ref<CFPropertyList> CFType::CreateFromPListFile(const fw::Ref<fw::FolderItem>& file, int64_t mutability) {
  if (!file) throw fw::NilObjectException();
  return CreateFromPListString(file->ReadAllText(), mutability);
}

} // namespace CoreFoundation

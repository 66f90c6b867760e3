#include "darerezodu/FileTypeMisc.h"

#include <string>

namespace FileTypeMisc {

fw::Ref<fw::FileType> pSpecialFolder;
fw::Ref<fw::FileType> pAny;
fw::Ref<fw::FileType> pXML;
std::vector<fw::Ref<fw::FileType>> pAllFileTypes;

fw::Ref<fw::FileType> SpecialFolder() { return pSpecialFolder; }
fw::Ref<fw::FileType> Any() { return pAny; }
fw::Ref<fw::FileType> XML() { return pXML; }

namespace {

fw::Ref<fw::FileType> Declare(fw::Ref<fw::FileType>& slot, std::string name,
                              std::vector<std::string> extensions, std::string macType,
                              std::string macCreator, std::string conformsTo) {
  slot = fw::New<fw::FileType>();
  slot->SetName(std::move(name));
  slot->SetExtensions(std::move(extensions));
  slot->SetMacType(std::move(macType));
  slot->SetMacCreator(std::move(macCreator));
  slot->SetMIMEType("");
  slot->SetImported(true);
  slot->SetConformsTo(std::move(conformsTo));
  pAllFileTypes.push_back(slot);
  return slot;
}

} // namespace

void Initialize() {
  Declare(pSpecialFolder, "special/folder", {}, "fold", "MACS", "");
  Declare(pAny, "special/any", {}, "????", "????", "");
  // Declared as generic text, not as the standard XML identifier.
  Declare(pXML, "text/xml", {".xml"}, "TEXT", "", "public.data, public.content")
      ->SetUTI("public.text");
}

} // namespace FileTypeMisc

/*
 * Keeps one global reference per file type and fills them from a table, together with the list of
 * all descriptions.
 */
#include "darerezodu/FileTypeMisc.h"

#include "framework/FileTypeSet.h"

namespace FileTypeMisc {

fw::Ref<fw::FileType> pSpecialFolder;
fw::Ref<fw::FileType> pAny;
fw::Ref<fw::FileType> pXML;
std::vector<fw::Ref<fw::FileType>> pAllFileTypes;

fw::Ref<fw::FileType> SpecialFolder() { return pSpecialFolder; }
fw::Ref<fw::FileType> Any() { return pAny; }
fw::Ref<fw::FileType> XML() { return pXML; }

void Initialize() {
  // Each row begins with the address of the global it is for, so a further type needs a global and
  // an accessor besides its row.
  const fw::FileTypeRow rows[] = {
      {&pSpecialFolder, "special/folder", "", "fold", "MACS", "", ""},
      {&pAny, "special/any", "", "????", "????", "", ""},
      // Declared as generic text, not as the standard XML identifier.
      {&pXML, "text/xml", ".xml", "TEXT", "", "public.data, public.content", "public.text"},
  };
  fw::DeclareFileTypes(rows, pAllFileTypes);
}

} // namespace FileTypeMisc

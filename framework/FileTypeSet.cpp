/*
 * Makes the file types a table describes, writing each through its row's slot, so the accessor
 * reading that slot and the caller's list share one object.
 */
#include "framework/FileTypeSet.h"

#include "framework/Text.h"

namespace fw {

void DeclareFileTypes(std::span<const FileTypeRow> rows, std::vector<Ref<FileType>>& all) {
  for (const FileTypeRow& row : rows) {
    Ref<FileType>& type = *row.Slot;
    type = New<FileType>();
    type->SetName(std::string(row.Name));
    // For example, ".xml;.svg" gives two extensions; an empty field gives none.
    type->SetExtensions(row.Extensions.empty() ? std::vector<std::string>{} : Split(row.Extensions, ";"));
    type->SetMacType(std::string(row.MacType));
    type->SetMacCreator(std::string(row.MacCreator));
    type->SetMIMEType("");
    type->SetImported(true);
    type->SetConformsTo(std::string(row.ConformsTo));
    if (!row.UTI.empty()) type->SetUTI(std::string(row.UTI));
    all.push_back(type);
    type->ToString();
  }
}

} // namespace fw

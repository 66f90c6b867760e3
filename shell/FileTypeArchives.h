#pragma once
// The declared archive file types. Initialize() builds and registers them once
// at start-up, in table order; until then every accessor answers Nil.
#include "framework/FileTypeSet.h"

// Accessor, Name, Extensions, MacType, MacCreator, UTI ("" where none is assigned).
#define LOREWRIGHT_ARCHIVE_FILE_TYPES(ROW) \
  ROW(ApplicationZip, "application/zip", ".zip;.ZIP;.cbz", "ZIP ", "SITx", "") \
  ROW(ApplicationXTar, "application/x-tar", ".tar", "TARF", "S691", "") \
  ROW(ApplicationXStuffit, "application/x-stuffit", ".sit;.SIT", "SITD", "????", "") \
  ROW(ApplicationXGzip, "application/x-gzip", ".gz;.tgz", "Gzip", "SITx", "") \
  ROW(ApplicationRar, "application/rar", ".rar;.RAR;.cbr", "RAR", "SITx", "") \
  ROW(VirtualDiskimage, "virtual/diskimage", ".iso;.img", "????", "????", "") \
  ROW(Application7z, "application/7z", ".7z", "7z", "SITx", "")

namespace FileTypeArchives {

LOREWRIGHT_ARCHIVE_FILE_TYPES(FW_DECLARE_FILE_TYPE)

// The set's types in creation order, the same objects as the accessors'.
inline std::vector<fw::Ref<fw::FileType>> pAllFileTypes;

void Initialize();

} // namespace FileTypeArchives

/*
 * Expands the sound table into static rows and registers them in order.
 */
#include "shell/FileTypeSounds.h"

namespace FileTypeSounds {

void Initialize() {
  static const fw::FileTypeRow rows[] = {LOREWRIGHT_SOUND_FILE_TYPES(FW_FILE_TYPE_ROW)};
  fw::DeclareFileTypes(rows, pAllFileTypes);
}

} // namespace FileTypeSounds

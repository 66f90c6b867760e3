#pragma once
// The file types of the darerezodu workflows' dialogs. Initialize() builds
// and registers them once at start-up; until then the accessors answer Nil.
#include "framework/FileType.h"
#include "framework/Ref.h"

#include <vector>

namespace FileTypeMisc {

extern fw::Ref<fw::FileType> pSpecialFolder;
extern fw::Ref<fw::FileType> pAny;
extern fw::Ref<fw::FileType> pXML;
// The set's descriptions in creation order.
extern std::vector<fw::Ref<fw::FileType>> pAllFileTypes;

fw::Ref<fw::FileType> SpecialFolder();
fw::Ref<fw::FileType> Any();
// "text/xml": the filter of the open and save dialogs for content files.
fw::Ref<fw::FileType> XML();

void Initialize();

} // namespace FileTypeMisc

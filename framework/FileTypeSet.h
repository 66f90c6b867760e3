#pragma once
// Declared sets of file types: each set is a table of rows, one stored type
// and one accessor per row, and the list of all its types in table order.
// DeclareFileTypes builds a set's types once at start-up.
#include "framework/FileType.h"
#include "framework/Ref.h"

#include <span>
#include <string_view>
#include <vector>

namespace fw {

struct FileTypeRow {
  // The set's stored type for this row.
  Ref<FileType>* Slot;
  std::string_view Name;
  // Each with its leading "." and joined by ";", kept as written (duplicates and case included).
  std::string_view Extensions;
  std::string_view MacType;
  std::string_view MacCreator;
  std::string_view ConformsTo;
  // Assigned only when not empty.
  std::string_view UTI;
};

// For each row in order: a new type goes into the row's slot, gets its fields
// (name, extensions, type, creator, an empty MIME type, imported, conforms-to,
// then the UTI where there is one), is appended to `all` and registered. An
// exception stops at the row in hand; earlier rows stay declared.
void DeclareFileTypes(std::span<const FileTypeRow> rows, std::vector<Ref<FileType>>& all);

} // namespace fw

// The stored type p<Accessor> of a set's row and its accessor <Accessor>(),
// which answers the stored type (Nil before the set is declared).
#define FW_DECLARE_FILE_TYPE(Accessor, ...)                                     \
  inline ::fw::Ref<::fw::FileType> p##Accessor;                                 \
  inline ::fw::Ref<::fw::FileType> Accessor() { return p##Accessor; }

// A set's table row (no conforms-to list) for DeclareFileTypes.
#define FW_FILE_TYPE_ROW(Accessor, Name, Extensions, MacType, MacCreator, UTI)   \
  ::fw::FileTypeRow{&p##Accessor, Name, Extensions, MacType, MacCreator, "", UTI},

/*
 * Follows a FileType through the process-wide registry and checks the table-driven declaration of
 * whole sets. ToString registers a type as a side effect; a later change or its destruction takes
 * the entry out again. DeclareFileTypes fills the given references from rows and leaves the types
 * registered.
 */
#include "framework/FileTypeSet.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fw {
namespace {

// Counts entries by the type's address, not its name, so a copy with equal fields isn't counted.
size_t Registrations(const FileType& type) {
  auto registered = RegisteredFileTypes();
  return static_cast<size_t>(std::count_if(registered.begin(), registered.end(),
                                           [&](const RegisteredFileType& entry) { return entry.Type == &type; }));
}

TEST(FileTypeRegistry, ConversionRegistersOnceWithTheFieldsOfThatMoment) {
  FileType type;
  type.SetName("audio/mp3");
  type.SetExtensions({".mp3", ".swa"});
  type.SetMacType("Mp3 ");
  type.SetMacCreator("TVOD");
  type.SetUTI("public.mp3");
  EXPECT_FALSE(type.IsRegistered());
  EXPECT_EQ(type.ToString(), "audio/mp3");
  // The second conversion must not add another entry; the count of 1 below depends on it.
  EXPECT_EQ(type.ToString(), "audio/mp3");
  ASSERT_EQ(Registrations(type), 1u);
  auto registered = RegisteredFileTypes();
  auto entry = std::find_if(registered.begin(), registered.end(), [&](auto& e) { return e.Type == &type; });
  EXPECT_EQ(entry->MacType, "Mp3 ");
  EXPECT_EQ(entry->Extensions, (std::vector<std::string>{".mp3", ".swa"}));
  EXPECT_EQ(entry->UTI, "public.mp3");
}

TEST(FileTypeRegistry, ChangingOrDestroyingWithdrawsAndCopiesAreUnregistered) {
  auto type = New<FileType>();
  type->SetName("video/ogg");
  // Called only to register the type; the text isn't needed.
  type->ToString();
  FileType copy(*type);
  EXPECT_FALSE(copy.IsRegistered());
  EXPECT_EQ(copy.Name(), "video/ogg");
  // Any entry made earlier would hold outdated fields, so the setter withdraws it until the next
  // ToString.
  type->SetImported(true);
  EXPECT_FALSE(type->IsRegistered());
  EXPECT_EQ(Registrations(*type), 0u);
  type->ToString();
  // Kept only to compare with the entries' pointers; it is not dereferenced once the type is gone.
  const FileType* address = type.get();
  type.reset();
  auto registered = RegisteredFileTypes();
  EXPECT_TRUE(std::none_of(registered.begin(), registered.end(), [&](auto& e) { return e.Type == address; }));
}

TEST(FileTypeSet, RowsAreDeclaredInOrderAndTheUTIOnlyWhereGiven) {
  Ref<FileType> first, second;
  std::vector<Ref<FileType>> all;
  // Extensions are split at semicolons, in order and with repeats kept: ".avi;.vfw;.avi" gives
  // three entries.
  const FileTypeRow rows[] = {
      {&first, "video/avi", ".avi;.vfw;.avi", "VfW ", "TVOD", "", ""},
      {&second, "text/xml", ".xml", "TEXT", "", "public.data, public.content", "public.text"},
  };
  DeclareFileTypes(rows, all);
  ASSERT_EQ(all, (std::vector<Ref<FileType>>{first, second}));
  EXPECT_EQ(first->Extensions(), (std::vector<std::string>{".avi", ".vfw", ".avi"}));
  EXPECT_EQ(first->MacType(), "VfW ");
  EXPECT_EQ(first->UTI(), "");
  EXPECT_TRUE(first->IsImported());
  EXPECT_EQ(first->MIMEType(), "");
  EXPECT_EQ(second->ConformsTo(), "public.data, public.content");
  EXPECT_EQ(second->UTI(), "public.text");
  // No ToString is called here, so the single entry per type comes from the declaration itself.
  for (const auto& type : all) EXPECT_EQ(Registrations(*type), 1u) << type->Name();
}

TEST(FileTypeSet, EmptyExtensionsGiveNone) {
  Ref<FileType> folder;
  std::vector<Ref<FileType>> all;
  const FileTypeRow rows[] = {{&folder, "special/folder", "", "fold", "MACS", "", ""}};
  DeclareFileTypes(rows, all);
  EXPECT_TRUE(folder->Extensions().empty());
}

} // namespace
} // namespace fw

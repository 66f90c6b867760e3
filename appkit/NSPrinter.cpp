#include "appkit/NSPrinter.h"

#include "corefoundation/CFArray.h"
#include "corefoundation/CFDictionary.h"

#include <algorithm>

namespace Cocoa {

Class NSPrinter::ClassRef() { return CachedClass<"NSPrinter">(); }

namespace {

// GNUstep's stand-in where the printing system names no printer: nothing prints on it.
constexpr std::string_view kStandInPrinter = "GSCUPSDummyPrinter";

std::vector<std::string> PrinterNames(Class cls) {
  auto names = CoreFoundation::CFArray::StringValuesOf(Cocoa::Send<id>(cls, "printerNames"));
  std::erase(names, kStandInPrinter);
  return names;
}

// GNUstep answers a printer for any name: only a listed one is a printer.
fw::Ref<NSPrinter> PrinterNamed(Class cls, std::string_view name) {
  const auto names = PrinterNames(cls);
  if (std::find(names.begin(), names.end(), name) == names.end()) return nullptr;
  return WrapBorrowed<NSPrinter>(Cocoa::Send<id>(cls, "printerWithName:", name));
}

} // namespace

std::vector<std::string> NSPrinter::Names() { return PrinterNames(ClassRef()); }
std::vector<std::string> NSPrinter::Types() {
  return CoreFoundation::CFArray::StringValuesOf(Cocoa::Send<id>(NSClassFromString("NSPrinter"), "printerTypes"));
}
fw::Ref<NSPrinter> NSPrinter::CreateWithName(std::string_view name) { return PrinterNamed(ClassRef(), name); }
fw::Ref<NSPrinter> NSPrinter::Get(std::string_view name) { return PrinterNamed(NSClassFromString("NSPrinter"), name); }
fw::Ref<NSPrinter> NSPrinter::CreateWithType(std::string_view type) {
  return WrapBorrowed<NSPrinter>(Cocoa::Send<id>(ClassRef(), "printerWithType:", type));
}

int64_t NSPrinter::LanguageLevel() const { return Send<int64_t>("languageLevel"); }
std::string NSPrinter::Name() const { return Send<std::string>("name"); }
std::string NSPrinter::Type() const { return Send<std::string>("type"); }

fw::Ref<CoreFoundation::CFDictionary> NSPrinter::DeviceDescription() const {
  return fw::New<CoreFoundation::CFDictionary>(CoreFoundation::CFTypeRef{Send<id>("deviceDescription")}, false);
}
NSSize NSPrinter::PageSize(std::string_view paperName) const { return Send<NSSize>("pageSizeForPaper:", paperName); }

bool NSPrinter::BooleanValue(std::string_view key, std::string_view table) const {
  return Send<bool>("booleanForKey:inTable:", key, table);
}
int64_t NSPrinter::IntegerValue(std::string_view key, std::string_view table) const {
  return Send<int32_t>("intForKey:inTable:", key, table);
}
double NSPrinter::SingleValue(std::string_view key, std::string_view table) const {
  return Send<float>("floatForKey:inTable:", key, table);
}
std::string NSPrinter::StringValue(std::string_view key, std::string_view table) const {
  return Send<std::string>("stringForKey:inTable:", key, table);
}
std::vector<std::string> NSPrinter::StringListValue(std::string_view key, std::string_view table) const {
  return CoreFoundation::CFArray::StringValuesOf(Send<id>("stringListForKey:inTable:", key, table));
}
NSRect NSPrinter::NSRectValue(std::string_view key, std::string_view table) const {
  return Send<NSRect>("rectForKey:inTable:", key, table);
}
NSSize NSPrinter::NSSizeValue(std::string_view key, std::string_view table) const {
  return Send<NSSize>("sizeForKey:inTable:", key, table);
}
bool NSPrinter::IsKeyInTable(std::string_view key, std::string_view table) const {
  return Send<bool>("isKey:inTable:", key, table);
}
NSPrinter::TableStatus NSPrinter::Status(std::string_view table) const {
  return TableStatus(Send<int64_t>("statusForTable:", table));
}

} // namespace Cocoa

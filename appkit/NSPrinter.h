#pragma once
// Cocoa::NSPrinter: a native printer: the names and types the system knows,
// printers by name or type, and the printer's description tables. Without a
// print server GNUstep gives one stand-in printer, which is left out: then
// there are no printers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"

namespace CoreFoundation {
class CFDictionary;
}

namespace Cocoa {

class NSPrinter : public NSObject {
public:
  // The native table status, unchanged.
  enum class TableStatus : int64_t { TableOK = 0, TableNotFound = 1, TableError = 2 };

  using NSObject::NSObject;

  static Class ClassRef();
  // Empty when there are none; never GNUstep's stand-in.
  static std::vector<std::string> Names();
  static std::vector<std::string> Types();
  // Nil for a name Names does not list; Get looks the class up by name.
  static fw::Ref<NSPrinter> CreateWithName(std::string_view name);
  static fw::Ref<NSPrinter> Get(std::string_view name);
  static fw::Ref<NSPrinter> CreateWithType(std::string_view type);

  int64_t LanguageLevel() const;
  std::string Name() const;
  std::string Type() const;
  // Never Nil: without a reference when the native side answers nil.
  virtual fw::Ref<CoreFoundation::CFDictionary> DeviceDescription() const;
  virtual NSSize PageSize(std::string_view paperName) const;

  // The description tables; an absent key answers the zero value.
  virtual bool BooleanValue(std::string_view key, std::string_view table) const;
  virtual int64_t IntegerValue(std::string_view key, std::string_view table) const;
  virtual double SingleValue(std::string_view key, std::string_view table) const;
  virtual std::string StringValue(std::string_view key, std::string_view table) const;
  virtual std::vector<std::string> StringListValue(std::string_view key, std::string_view table) const;
  virtual NSRect NSRectValue(std::string_view key, std::string_view table) const;
  virtual NSSize NSSizeValue(std::string_view key, std::string_view table) const;
  virtual bool IsKeyInTable(std::string_view key, std::string_view table) const;
  virtual TableStatus Status(std::string_view table) const;
};

} // namespace Cocoa

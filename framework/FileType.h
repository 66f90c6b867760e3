#pragma once
// A file-type description, the filter of the file dialogs. Converting one to
// text (ToString) registers it with the framework's file-type registry, once;
// changing any field of a registered type, or destroying it, withdraws the
// registration.
#include <string>
#include <utility>
#include <vector>

namespace fw {

class FileType {
public:
  FileType() = default;
  // A copy carries the fields, not the registration.
  FileType(const FileType& other);
  FileType& operator=(const FileType& other);
  ~FileType();

  // "text/xml", "special/folder", …
  const std::string& Name() const { return mName; }
  void SetName(std::string name) { Change(mName, std::move(name)); }
  // File-name extensions with their leading dot: ".xml".
  const std::vector<std::string>& Extensions() const { return mExtensions; }
  void SetExtensions(std::vector<std::string> extensions) { Change(mExtensions, std::move(extensions)); }
  // Type and creator codes, kept exactly as given ("TEXT", "Mp3 ", "????").
  const std::string& MacType() const { return mMacType; }
  void SetMacType(std::string code) { Change(mMacType, std::move(code)); }
  const std::string& MacCreator() const { return mMacCreator; }
  void SetMacCreator(std::string code) { Change(mMacCreator, std::move(code)); }
  const std::string& MIMEType() const { return mMIMEType; }
  void SetMIMEType(std::string type) { Change(mMIMEType, std::move(type)); }
  // True when the application uses the type without owning its declaration.
  bool IsImported() const { return mImported; }
  void SetImported(bool imported) { Change(mImported, imported); }
  // Uniform type identifiers separated by ", ".
  const std::string& ConformsTo() const { return mConformsTo; }
  void SetConformsTo(std::string identifiers) { Change(mConformsTo, std::move(identifiers)); }
  const std::string& UTI() const { return mUTI; }
  void SetUTI(std::string identifier) { Change(mUTI, std::move(identifier)); }

  // Whether a file name ends in one of the extensions, ignoring ASCII case.
  bool Matches(const std::string& fileName) const;

  // Registers the type (when it is not registered yet) and answers its Name.
  std::string ToString();
  bool IsRegistered() const { return mRegistered; }

private:
  template <class Field, class Value> void Change(Field& field, Value&& value) {
    Withdraw();
    field = std::forward<Value>(value);
  }
  void Withdraw();

  std::string mName;
  std::vector<std::string> mExtensions;
  std::string mMacType;
  std::string mMacCreator;
  std::string mMIMEType;
  bool mImported = false;
  std::string mConformsTo;
  std::string mUTI;
  bool mRegistered = false;
};

// What the registry holds of a registered type.
struct RegisteredFileType {
  const FileType* Type;
  std::string Name;
  std::string MacCreator;
  std::string MacType;
  std::vector<std::string> Extensions;
  std::string UTI;
};

// The registered types, in the order of registration.
std::vector<RegisteredFileType> RegisteredFileTypes();

} // namespace fw

#pragma once
// A file-type description, the filter of the file dialogs.
#include <string>
#include <vector>

namespace fw {

class FileType {
public:
  // "text/xml", "special/folder", …
  const std::string& Name() const { return mName; }
  void SetName(std::string name) { mName = std::move(name); }
  // File-name extensions with their leading dot: ".xml".
  const std::vector<std::string>& Extensions() const { return mExtensions; }
  void SetExtensions(std::vector<std::string> extensions) { mExtensions = std::move(extensions); }
  // Four-character type and creator codes ("TEXT", "MACS", "????").
  const std::string& MacType() const { return mMacType; }
  void SetMacType(std::string code) { mMacType = std::move(code); }
  const std::string& MacCreator() const { return mMacCreator; }
  void SetMacCreator(std::string code) { mMacCreator = std::move(code); }
  const std::string& MIMEType() const { return mMIMEType; }
  void SetMIMEType(std::string type) { mMIMEType = std::move(type); }
  // True when the application uses the type without owning its declaration.
  bool IsImported() const { return mImported; }
  void SetImported(bool imported) { mImported = imported; }
  // Uniform type identifiers separated by ", ".
  const std::string& ConformsTo() const { return mConformsTo; }
  void SetConformsTo(std::string identifiers) { mConformsTo = std::move(identifiers); }
  const std::string& UTI() const { return mUTI; }
  void SetUTI(std::string identifier) { mUTI = std::move(identifier); }

  // Whether a file name ends in one of the extensions, ignoring ASCII case.
  bool Matches(const std::string& fileName) const;

private:
  std::string mName;
  std::vector<std::string> mExtensions;
  std::string mMacType;
  std::string mMacCreator;
  std::string mMIMEType;
  bool mImported = false;
  std::string mConformsTo;
  std::string mUTI;
};

} // namespace fw

/*
 * Describes file types and keeps the process-wide list of those registered. ToString adds a type
 * to the list under a lock; assignment and destruction take it out again, so the list holds no
 * pointer to a destroyed type.
 */
#include "framework/FileType.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace fw {

namespace {

struct Registry {
  std::mutex lock;
  std::vector<RegisteredFileType> types;
};

// Never destroyed: file types held in statics withdraw during exit.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

} // namespace

// mRegistered keeps its default of false, because the registry knows types by address and the copy
// has its own.
FileType::FileType(const FileType& other)
    : mName(other.mName), mExtensions(other.mExtensions), mMacType(other.mMacType),
      mMacCreator(other.mMacCreator), mMIMEType(other.mMIMEType), mImported(other.mImported),
      mConformsTo(other.mConformsTo), mUTI(other.mUTI) {}

FileType& FileType::operator=(const FileType& other) {
  // Assigning a type to itself changes no field and so keeps its registration.
  if (this != &other) {
    Withdraw();
    mName = other.mName;
    mExtensions = other.mExtensions;
    mMacType = other.mMacType;
    mMacCreator = other.mMacCreator;
    mMIMEType = other.mMIMEType;
    mImported = other.mImported;
    mConformsTo = other.mConformsTo;
    mUTI = other.mUTI;
  }
  return *this;
}

FileType::~FileType() { Withdraw(); }

bool FileType::Matches(const std::string& fileName) const {
  // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
  // parameter.
  const auto lower = [](unsigned char c) { return std::tolower(c); };
  return std::any_of(mExtensions.begin(), mExtensions.end(), [&](const std::string& extension) {
    // An empty extension would match any name, and the length check keeps the iterator below from
    // starting before the name.
    return !extension.empty() && fileName.size() >= extension.size() &&
           std::equal(extension.begin(), extension.end(), fileName.end() - static_cast<std::ptrdiff_t>(extension.size()),
                      [&](char a, char b) { return lower(a) == lower(b); });
  });
}

std::string FileType::ToString() {
  if (!mRegistered) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    // The entry copies the fields as they are now, so a later change has to withdraw it.
    registry.types.push_back({this, mName, mMacCreator, mMacType, mExtensions, mUTI});
    mRegistered = true;
  }
  return mName;
}

void FileType::Withdraw() {
  if (!mRegistered) return;
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  std::erase_if(registry.types, [this](const RegisteredFileType& entry) { return entry.Type == this; });
  mRegistered = false;
}

std::vector<RegisteredFileType> RegisteredFileTypes() {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  // The copy is made while the lock is held; its Type pointers are valid only as long as those
  // types live.
  return registry.types;
}

} // namespace fw

/*
 * Carries out one operation on a list of names in two passes: the first checks the folders and
 * every name without changing anything, the second acts on one name after another. An error in the
 * second pass ends it with false, and names already handled stay as they are by then.
 */
#include "native/workspace/FileOperations.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "native/workspace/Trash.h"

namespace native::workspace {

namespace fs = std::filesystem;

namespace {

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The link itself is looked at, not its target, so a dangling link still occupies its name.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Links are followed here, so a link to a folder is accepted as a folder.
bool IsFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

// "name copy.ext", then "name copy 2.ext", … : the first that is free.
fs::path DuplicateName(const fs::path& folder, const fs::path& name) {
  // Only the last extension is split off: "a.tar.gz" becomes "a.tar copy.gz", then "a.tar copy
  // 2.gz".
  const std::string stem = name.stem().string(), extension = name.extension().string();
  fs::path candidate = folder / (stem + " copy" + extension);
  for (int number = 2; Exists(candidate); ++number)
    candidate = folder / (stem + " copy " + std::to_string(number) + extension);
  return candidate;
}

void Copy(const fs::path& from, const fs::path& to) {
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

// A rename that never replaces what is there; across devices a copy and a removal.
void Move(const fs::path& from, const fs::path& to) {
  // The kernel checks and renames in one step, so a file that appeared after the caller's check is
  // not overwritten.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno != EXDEV) throw fs::filesystem_error("move", from, to, std::error_code(errno, std::generic_category()));
  Copy(from, to);
  // Copy throws when it fails, so the source is removed only after a complete copy.
  fs::remove_all(from);
}

} // namespace

bool PerformFileOperation(const std::string& operation, const std::string& source, const std::string& destination,
                          const std::vector<std::string>& names) {
  const bool intoDestination = operation == "copy" || operation == "move" || operation == "link";
  const bool inPlace = operation == "duplicate" || operation == "recycle" || operation == "destroy";
  if (!(intoDestination || inPlace) || !IsFolder(source)) return false;
  if (intoDestination && !IsFolder(destination)) return false;
  std::error_code error;
  // This compares the folders themselves, not their spelling, so a link to the source is refused
  // too.
  if (intoDestination && fs::equivalent(source, destination, error)) return false;
  std::set<std::string> seen;
  for (const std::string& name : names) {
    // A repeated name is refused because the second move or destroy of it would find the item
    // gone.
    if (!IsPlainName(name) || !seen.insert(name).second || !Exists(fs::path(source) / name)) return false;
    if (intoDestination && Exists(fs::path(destination) / name)) return false;
  }

  try {
    for (const std::string& name : names) {
      const fs::path item = fs::path(source) / name;
      const fs::path target = fs::path(destination) / name;
      if (operation == "copy") Copy(item, target);
      else if (operation == "move") Move(item, target);
      else if (operation == "link") fs::create_symlink(item, target);
      else if (operation == "duplicate") Copy(item, DuplicateName(source, name));
      else if (operation == "destroy") fs::remove_all(item);
      else if (!MoveToTrash(item)) return false;
    }
  } catch (const fs::filesystem_error&) {
    return false;
  }
  return true;
}

} // namespace native::workspace

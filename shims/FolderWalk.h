#pragma once
// A walk down a tree of folders by descriptor, for the shims that read and
// write whole folders: each step looks up one name, so it costs the same
// however deep the walk is (a path from the top would cost its length, and
// past PATH_MAX name nothing), and a link met on the way is never followed.
// The walk holds one descriptor however deep it goes: a step down lets the
// folder above go, and a step up opens it again through "..", checked to be
// the folder the walk came down from.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace Cocoa::Shims {

class FolderWalk {
public:
  // A walk that starts at the folder the path names (links on the way
  // followed, as for any path); IsOpen tells whether one lies there.
  explicit FolderWalk(const std::string& path);
  ~FolderWalk();
  FolderWalk(const FolderWalk&) = delete;
  FolderWalk& operator=(const FolderWalk&) = delete;

  bool IsOpen() const { return mDescriptor >= 0; }
  // The folder the walk stands in, for the *at calls (O_PATH: it looks up
  // names and is read through openat(…, ".")); -1 once the walk has ended.
  int Descriptor() const { return mDescriptor; }
  // How many steps below its start the walk stands.
  size_t Depth() const { return mAbove.size(); }
  // The names in the folder, "." and ".." aside; none when it cannot be read.
  std::optional<std::vector<std::string>> Names() const;
  // A step into the folder of that name; false, the walk where it was, when
  // no folder lies there (a link to one is none).
  bool Down(const std::string& name);
  // A step back up; false, and the walk ended, when the folder above is no
  // longer the one it came down from.
  bool Up();

private:
  struct Identity {
    dev_t device;
    ino_t inode;
  };

  int mDescriptor = -1;
  std::vector<Identity> mAbove;
};

// Removes what lies under the name in the walk's folder, never following a
// link: a folder with all it holds (made writable to be emptied), anything
// else itself. Deep trees take no more stack. Whether it is gone; when it
// is, the walk stands where it stood.
bool RemoveTree(FolderWalk& walk, const std::string& name);

} // namespace Cocoa::Shims

#pragma once
// Moving files to the desktop's trash, as the freedesktop.org Trash
// specification lays it out: a "files" folder holding the trashed items and an
// "info" folder holding one NAME.trashinfo per item (its original path and
// deletion date). Files are moved, never copied and deleted: a file on a
// device without a usable trash stays where it is.
#include <sys/types.h>

#include <filesystem>
#include <optional>

namespace native::workspace {

// The home trash: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash.
std::filesystem::path HomeTrash();

// The trash of a mount's top folder for the user: topdir/.Trash/uid when
// topdir/.Trash is a real folder (not a link) with the sticky bit, else
// topdir/.Trash-uid.
std::filesystem::path TopDirectoryTrash(const std::filesystem::path& topDirectory, uid_t user);

// Moves the file (or folder, or link) into the trash of its device: the home
// trash on the home trash's device, else its mount's top-folder trash.
// Answers the path it now has in the trash; Nil, with the file left in
// place, when there is no trash for it or the move fails.
std::optional<std::filesystem::path> MoveToTrash(const std::filesystem::path& file);

} // namespace native::workspace

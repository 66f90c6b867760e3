#pragma once
// Small fixtures shared by the darerezodu tests: a temporary folder of files,
// a capture of the log's messages and what a file compiles to.
#include "darerezodu/Darerezodu.h"
#include "darerezodu/Helpers.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "framework/FolderItem.h"
#include "framework/System.h"
#include "framework/Xml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

// A folder of its own, open to every user (AsUnprivilegedUser).
class TempFolder {
public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dz-test.XXXXXX").string();
    mPath = mkdtemp(pattern.data());
    std::filesystem::permissions(mPath, std::filesystem::perms::all & ~std::filesystem::perms::others_write &
                                            ~std::filesystem::perms::group_write);
  }
  ~TempFolder() { std::filesystem::remove_all(mPath); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return mPath; }

  // Writes a file at a path relative to the folder, creating its folders.
  fw::Ref<fw::FolderItem> Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path path = mPath / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return Item(relative);
  }
  fw::Ref<fw::FolderItem> Item(const std::string& relative) const {
    return fw::FolderItem::FromNativePath((mPath / relative).string());
  }

private:
  std::filesystem::path mPath;
};

// Collects the messages (the text after "] ") of every line sent to the
// system log.
class LogCapture {
public:
  LogCapture() {
    mPrevious = fw::System::SetLogSink([this](const std::string& line) { Lines.push_back(line); });
  }
  ~LogCapture() { fw::System::SetLogSink(mPrevious); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    for (const std::string& line : Lines) messages.push_back(line.substr(line.find("] ") + 2));
    return messages;
  }

  std::vector<std::string> Lines;

private:
  fw::System::LogSink mPrevious;
};

// What a model compiles from the file, loaded as the user picks it.
inline std::string Compiled(const fw::Ref<fw::FolderItem>& file, bool formatting) {
  Darerezodu model;
  model.LoadCollection(file);
  model.Formatting = formatting;
  return model.Compile()->ToString();
}

// The first element of a document parsed from text.
inline fw::XmlNode Element(const std::string& xml) {
  return fw::XmlDocument::FromText(xml)->DocumentElement();
}

// The names of the given nodes' "name" fields.
inline std::vector<std::string> NamesOf(const std::vector<fw::XmlNode>& nodes) {
  std::vector<std::string> names;
  for (const fw::XmlNode& node : nodes) {
    names.push_back(ZoXMLExtensions::ValueOfNodeWithName(node, "name"));
  }
  return names;
}

// Runs `check` where file permissions apply: as root, in a child process that
// gives root up (to "nobody").
inline void AsUnprivilegedUser(const std::function<void()>& check) {
  if (::geteuid() != 0) {
    check();
    return;
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    check();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check failed without privileges";
}

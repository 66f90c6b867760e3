#pragma once
// Small fixtures shared by the darerezodu tests: a temporary folder of files
// and a capture of the log's messages.
#include "darerezodu/Helpers.h"
#include "darerezodu/ZoXMLExtensions.h"
#include "framework/FolderItem.h"
#include "framework/System.h"
#include "framework/Xml.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

class TempFolder {
public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dz-test.XXXXXX").string();
    mPath = mkdtemp(pattern.data());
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
// system log, and empties the in-memory buffer first.
class LogCapture {
public:
  LogCapture() {
    Helpers::LogMessages.clear();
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

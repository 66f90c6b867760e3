#pragma once
// One load into a darerezodu model, from the first file it is given to the
// last: the reads it shares, what it found, and what it changed in the
// model, so that the model keeps the load whole or, when memory runs out on
// the way, is left as it was before it. The model hands it down its loading
// calls; an override of LoadXMLFile reaches it through the model.
#include "darerezodu/ElementShelf.h"
#include "darerezodu/FileReads.h"
#include "darerezodu/SkippedFiles.h"
#include "framework/FolderItem.h"
#include "framework/OpenedFile.h"
#include "framework/Ref.h"
#include "framework/Xml.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class DarerezoduLoad {
public:
  using MergedDocuments = std::set<fw::Ref<fw::XmlDocument>>;

  // `lists`: the model's lists as they stand before the load, to be given
  // back when it is undone.
  DarerezoduLoad(unsigned threads, uint64_t sizeLimit, const LoadedFiles& loadedBefore,
                 FileReads::Preparation prepare, std::initializer_list<std::vector<fw::XmlNode>*> lists);

  FileReads Reads;
  // The files that brought nothing, gathered by path and reason.
  SkippedFiles Skipped;
  // The file the load was given that it is on: where it stopped when
  // memory runs out.
  fw::Ref<fw::FolderItem> Given;

  // Hands the file over to the reads as loaded (FileReads::Accept), under
  // the name it came by.
  void Accept(const FileRead& read, bool namesEntries);
  // Counts a file found loaded when an earlier load brought its content,
  // another file its bytes, or this load the file itself under another name
  // (a hard or symbolic link to it); each name once however often it is
  // named. A file this load brought, named again, is no such file. Answers
  // whether the file is one.
  bool FoundLoaded(const FileRead& read, ContentHeld held);
  size_t LoadedBeforeCount() const { return mFoundLoadedBefore.size(); }

  // While it lives, the entry's read made ahead is what Read hands out for
  // the entry's file, once: the model's LoadXMLFile, overridden or not,
  // takes the read the collection's load made.
  class HandedEntry {
  public:
    HandedEntry(DarerezoduLoad& load, const FileRead& read);
    ~HandedEntry();
    HandedEntry(const HandedEntry&) = delete;
    HandedEntry& operator=(const HandedEntry&) = delete;

  private:
    friend class DarerezoduLoad;
    DarerezoduLoad& mLoad;
    const FileRead& mRead;
    bool mTaken = false;
    HandedEntry* mOuter;
  };
  // The file as this load reads it: the entry's read when it is the entry
  // handed over, else read now, each file once in the load.
  FileRead Read(const fw::Ref<fw::FolderItem>& file);

  // Whether the element at `position` was held before the load and has not
  // been put aside since: the load must not change it in place.
  bool HeldBefore(const std::vector<fw::XmlNode>& list, size_t position) const;
  // Before the load puts another element at `position`: the one held
  // before it is kept, to be given back.
  void Replacing(std::vector<fw::XmlNode>& list, size_t position);
  // A copy of an element held before the load, in a document of the
  // load's own, for the load to change in its place.
  fw::XmlNode Copy(const fw::XmlNode& element);

  // The documents of the classes this load merged: they take later donors
  // in place. Those of earlier loads' merges that this load replaced go
  // from the model's set when it keeps the load.
  MergedDocuments Merged;
  std::vector<fw::Ref<fw::XmlDocument>> MergedReplaced;

  // Gives the model's lists back what they held before the load. Takes no
  // memory.
  void Undo() noexcept;

private:
  struct Mark {
    std::vector<fw::XmlNode>* list;
    size_t size;
  };

  // The name each file this load accepted came by first.
  std::map<fw::FileVersion, fw::Ref<fw::FolderItem>> mAcceptedAs;
  std::set<std::string> mFoundLoadedBefore; // their paths
  HandedEntry* mEntry = nullptr;
  std::vector<Mark> mMarks;
  // The elements held before the load in the places it put others in.
  std::map<std::pair<const std::vector<fw::XmlNode>*, size_t>, fw::XmlNode> mReplaced;
  ElementShelf mCopies; // of elements held before, for the load to change
};

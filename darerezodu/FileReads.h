#pragma once
// The files of one load, read and parsed ahead of the model on a pool of
// threads and handed over in the order they are asked for. The files are
// opened in that order on the calling thread, and what the model knows is
// asked there too: a file it has loaded before (by identity, taken from the
// opened descriptor) is never read, and one that several files of the load
// name is read once. The pool's threads read and parse, nothing else: they
// neither log nor touch the model.
#include "framework/FolderItem.h"
#include "framework/OpenedFile.h"
#include "framework/ThreadPool.h"
#include "framework/Xml.h"

#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// One file as the model receives it.
struct FileRead {
  fw::Ref<fw::FolderItem> File;
  // Of a regular file within the size limit; none when it could not be
  // opened as one.
  std::optional<fw::FileIdentity> Identity;
  // Nil when the file was loaded before (it was not read) or brought nothing.
  fw::Ref<fw::XmlDocument> Document;
  // Why nothing came of the file, as the user reads it ("missing",
  // "permission denied", "not XML: …"); empty when it parsed.
  std::string Failure;
  // The parser's message when the file was read but did not parse.
  std::string ParseError;
};

// What the reads of one load share: the threads, the size limit, and the
// reads under way.
class FileReads {
  struct Parsed {
    fw::Ref<fw::XmlDocument> document;
    std::string failure;
    std::string parseError;
  };
  struct Opened {
    fw::Ref<fw::FolderItem> file;
    std::optional<fw::FileIdentity> identity;
    std::string failure;
    std::shared_future<Parsed> parsed; // not valid when there is nothing to read
    size_t read = 0;                   // which read, for a file read several times
  };
  struct Reading {
    size_t read;
    std::shared_future<Parsed> parsed;
  };

public:
  // `threads` 0 or 1: each file is read on the calling thread as it is
  // taken. `loaded`: the model's files, looked at as each file is opened.
  FileReads(unsigned threads, uint64_t sizeLimit, const std::set<fw::FileIdentity>& loaded);

  // Files in the order the model takes them; each is opened as it comes
  // within reach of the threads.
  class Queue {
  public:
    Queue(FileReads& reads, std::vector<fw::Ref<fw::FolderItem>> files);
    // The next file, once it is read; only while files remain.
    FileRead Next();

  private:
    FileReads& mReads;
    std::vector<fw::Ref<fw::FolderItem>> mFiles;
    size_t mOpened = 0;
    std::deque<Opened> mAhead;
  };

private:
  // `alone`: the only file of its queue, read on the calling thread.
  Opened Open(const fw::Ref<fw::FolderItem>& file, bool alone);
  FileRead Take(Opened opened);
  static Parsed ReadAndParse(fw::OpenedFile file, uint64_t sizeLimit);
  size_t Reach() const { return mThreads > 1 ? 4 * size_t(mThreads) : 1; }

  unsigned mThreads;
  uint64_t mSizeLimit;
  const std::set<fw::FileIdentity>& mLoaded;
  std::optional<fw::ThreadPool> mPool; // started with the first file it reads
  // The reads of files opened and not yet taken, by identity: a file named
  // again meanwhile shares the read.
  std::map<fw::FileIdentity, Reading> mReading;
  size_t mReads = 0;
};

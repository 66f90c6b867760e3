#pragma once
// The files of one load, opened, read and parsed ahead of the model on a
// pool of threads and handed over in the order they are asked for. A file
// the model has loaded before (by identity, taken from the opened
// descriptor) is never read, and one that several files of the load name is
// read once. The pool's threads open, read and parse, nothing else: they
// neither log nor touch the model, so the model sees what one thread would
// give it.
#include "framework/FolderItem.h"
#include "framework/OpenedFile.h"
#include "framework/ThreadPool.h"
#include "framework/Xml.h"

#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <mutex>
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

// What the reads of one load share: the threads, the size limit, the files
// loaded before it and the reads under way.
class FileReads {
  struct Parsed {
    fw::Ref<fw::XmlDocument> document;
    std::string failure;
    std::string parseError;
  };
  struct Opened {
    std::optional<fw::FileIdentity> identity;
    std::string failure;
    std::shared_future<Parsed> parsed; // not valid when there is nothing to read
  };

public:
  // `threads` 0 or 1: each file is opened and read on the calling thread as
  // it is taken. `loaded`: the model's files; while the load runs, the model
  // adds to them through Accept alone.
  FileReads(unsigned threads, uint64_t sizeLimit, std::set<fw::FileIdentity>& loaded);

  // Counts a file handed over as loaded: it is not read again.
  void Accept(const fw::FileIdentity& identity);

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
    std::deque<std::future<Opened>> mAhead;
  };

private:
  // `alone`: the only file of its queue, opened on the calling thread.
  std::future<Opened> Start(const fw::Ref<fw::FolderItem>& file, bool alone);
  Opened Open(const fw::FolderItem& file);
  static Parsed ReadAndParse(fw::OpenedFile& file, uint64_t sizeLimit);
  bool Pooled() const { return mThreads > 1; }
  size_t Reach() const { return Pooled() ? 4 * size_t(mThreads) : 1; }

  unsigned mThreads;
  uint64_t mSizeLimit;
  // Both guarded by the mutex; the calling thread alone changes them.
  std::mutex mMutex;
  std::set<fw::FileIdentity>& mLoaded;
  // The reads of this load not yet accepted, by identity: a file named
  // again meanwhile shares the read.
  std::map<fw::FileIdentity, std::shared_future<Parsed>> mReads;
  std::optional<fw::ThreadPool> mPool; // started with the first file it opens; ends first
};

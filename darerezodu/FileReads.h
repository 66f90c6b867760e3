#pragma once
// The files of one load, opened, read and parsed ahead of the model on a
// pool of threads and handed over in the order they are asked for. A file
// the model has loaded before or that this load has, unchanged since (its
// version, taken from the opened descriptor), is never read, and one that
// several files of the load name is read once. The pool's threads open,
// read, parse and prepare each file's top elements for filing, nothing
// else: they neither log nor touch the model, so the model sees what one
// thread would give it. The files the load accepts stay its own until the
// model keeps them (TakeLoaded): a load undone leaves the model's as they
// were.
#include "framework/FolderItem.h"
#include "framework/OpenedFile.h"
#include "framework/ThreadPool.h"
#include "framework/Xml.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

// One file as the model receives it.
struct FileRead {
  fw::Ref<fw::FolderItem> File;
  // Of a regular file within the size limit; none when it could not be
  // opened as one.
  std::optional<fw::FileVersion> Version;
  // Nil when the file was loaded before (it was not read) or brought nothing.
  fw::Ref<fw::XmlDocument> Document;
  // The document's top elements, prepared (none when it brought nothing);
  // shared by every read of the same file in one load.
  std::shared_ptr<const std::vector<fw::XmlNode>> Elements;
  // Why nothing came of the file, as the user reads it ("missing",
  // "permission denied", "not XML: …"); empty when it parsed.
  std::string Failure;
  // The parser's message when the file was read but did not parse.
  std::string ParseError;
};

// What the reads of one load share: the threads, the size limit, the files
// loaded before it, those it accepted and the reads under way.
class FileReads {
  struct Parsed {
    fw::Ref<fw::XmlDocument> document;
    std::shared_ptr<const std::vector<fw::XmlNode>> elements;
    std::string failure;
    std::string parseError;
  };
  struct Opened {
    std::optional<fw::FileVersion> version;
    std::string failure;
    std::shared_future<Parsed> parsed; // not valid when there is nothing to read
  };

public:
  // A parsed document's top elements, made ready for filing on the thread
  // that parsed it (where its nodes are still at hand).
  using Preparation = std::function<std::vector<fw::XmlNode>(const fw::Ref<fw::XmlDocument>&)>;

  // `threads` 0 or 1, or when no thread can be started: each file is opened
  // and read on the calling thread as it is taken. `loadedBefore`: the
  // model's files, which nothing changes while the load runs.
  FileReads(unsigned threads, uint64_t sizeLimit, const std::set<fw::FileVersion>& loadedBefore,
            Preparation prepare);
  // Ends the threads; the reads given up are let go.
  ~FileReads();

  // Counts a file handed over as loaded: it is not read again unchanged.
  void Accept(const fw::FileVersion& version);
  // Whether the model has the file as it is, from an earlier load or this one.
  bool IsLoaded(const fw::FileVersion& version) const;
  // Whether an earlier load brought the file as it is.
  bool LoadedBefore(const fw::FileVersion& version) const { return mLoadedBefore.contains(version); }
  // Ends the threads and counts every file accepted among those the load
  // keeps; it may run out of memory, which leaves the load to be undone.
  void Finish();
  // The files the load accepted and counted, for the model to keep; the
  // threads are ended first. Takes no memory.
  std::set<fw::FileVersion> TakeLoaded() noexcept;

  // Files in the order the model takes them; each is opened as it comes
  // within reach of the threads.
  class Queue {
  public:
    Queue(FileReads& reads, std::vector<fw::Ref<fw::FolderItem>> files);
    // The next file, once it is read; only while files remain.
    FileRead Next();

  private:
    // Reads started together wake the threads once.
    void StartReads();

    FileReads& mReads;
    std::vector<fw::Ref<fw::FolderItem>> mFiles;
    size_t mOpened = 0;
    std::deque<std::future<Opened>> mAhead;
  };

private:
  // `alone`: the only file of its queue, opened on the calling thread.
  std::vector<std::future<Opened>> Start(std::span<const fw::Ref<fw::FolderItem>> files, bool alone);
  Opened Open(const fw::FolderItem& file);
  // Counts the files accepted last among the load's, where the threads see
  // them, and lets their reads go.
  void HandOverAccepted();
  Parsed ReadAndParse(fw::OpenedFile& file) const;
  bool Pooled() const { return mThreads > 1; }
  // Files read ahead of the model: enough that the threads seldom run dry
  // between two batches.
  size_t Reach() const { return Pooled() ? 16 * size_t(mThreads) : 1; }

  unsigned mThreads;
  uint64_t mSizeLimit;
  Preparation mPrepare;
  const std::set<fw::FileVersion>& mLoadedBefore;
  // Both guarded by the mutex. The calling thread alone changes mLoaded, and
  // reads it without the mutex.
  std::mutex mMutex;
  std::set<fw::FileVersion> mLoaded;
  // The reads of this load not yet handed over as loaded, by version: a
  // file named again meanwhile shares the read.
  std::map<fw::FileVersion, std::shared_future<Parsed>> mReads;
  // Accepted and not yet among mLoaded: they are counted a batch at a time,
  // so that the calling thread seldom waits for the mutex.
  static constexpr size_t kAcceptedBatch = 64;
  std::vector<fw::FileVersion> mAccepted;
  std::optional<fw::ThreadPool> mPool; // started with the first file it opens; ends first
};

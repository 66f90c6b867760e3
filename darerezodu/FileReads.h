#pragma once
// The files of one load, opened, read and parsed ahead of the model on a
// pool of threads and handed over in the order they are asked for. A file
// the model has loaded before or that this load has, unchanged since (its
// version, taken from the opened descriptor), is not read (unless it names
// entries and is asked for as a collection), and one that several files of
// the load name is read once. The pool's threads open, read, parse and
// prepare each file's top elements for filing, nothing else: they neither
// log nor touch the model, so the model sees what one thread would give it.
// The files the load accepts stay its own until the model keeps them
// (TakeLoaded): a load undone leaves the model's as they were.
//
// Files are read in runs of consecutive ones, each run on one thread. The
// top elements of a run's small files are copied into one document of the
// run's, and each file's own document goes once copied: a document takes
// pugixml's pages of 32 KB, most of which a small file leaves unused, and
// a load of thousands of them would keep a page each. A run hands its files
// over only once it is done, so that no thread changes a document the
// model's thread holds nodes of.
#include "darerezodu/LoadedFiles.h"
#include "framework/FolderItem.h"
#include "framework/OpenedFile.h"
#include "framework/ThreadPool.h"
#include "framework/Xml.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ElementShelf;

// One file as the model receives it.
struct FileRead {
  fw::Ref<fw::FolderItem> File;
  // Of a regular file within the size limit; none when it could not be
  // opened as one.
  std::optional<fw::FileVersion> Version;
  // The file's top elements, prepared (none when it was loaded before, and
  // then not read, or brought nothing); shared by every read of the same
  // file in one load. They may share their document with other files'.
  std::shared_ptr<const std::vector<fw::XmlNode>> Elements;
  // Of its bytes; none when they were not read.
  std::optional<ContentDigest> Digest;
  // Its bytes that were no character of its encoding and the characters XML
  // cannot hold, each read as U+FFFD.
  size_t ReplacedCharacters = 0;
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
    std::shared_ptr<const std::vector<fw::XmlNode>> elements;
    std::optional<ContentDigest> digest;
    size_t replacedCharacters = 0;
    std::string failure;
    std::string parseError;
  };
  struct Opened {
    std::optional<fw::FileVersion> version;
    std::string failure;
    std::shared_future<Parsed> parsed; // not valid when there is nothing to read
  };
  // The files of a run, in order.
  using Run = std::vector<Opened>;
  // The reads a run started, for every file that shares them once the run
  // is done.
  using Reading = std::vector<std::pair<std::promise<Parsed>, Parsed>>;

public:
  // A parsed document's top elements, made ready for filing on the thread
  // that parsed it (where its nodes are still at hand).
  using Preparation = std::function<std::vector<fw::XmlNode>(const fw::Ref<fw::XmlDocument>&)>;

  // `threads` 0 or 1, or when no thread can be started: each run is read on
  // the calling thread as its first file is taken. `loadedBefore`: the
  // model's files, which nothing changes while the load runs.
  FileReads(unsigned threads, uint64_t sizeLimit, const LoadedFiles& loadedBefore, Preparation prepare);

  // Counts a file handed over as loaded, by its version and its bytes: it
  // is not read again unchanged.
  void Accept(const FileRead& read, bool namesEntries);
  // How the model has the file's content, from an earlier load or this one.
  ContentHeld Holds(const FileRead& read) const;
  // Whether an earlier load brought it.
  bool LoadedBefore(const FileRead& read) const { return mLoadedBefore.Holds(read); }
  // Ends the threads and counts every file accepted among those the load
  // keeps; it may run out of memory, which leaves the load to be undone.
  void Finish();
  // The files the load accepted and counted, for the model to keep; the
  // threads are ended first. Takes no memory.
  LoadedFiles TakeLoaded() noexcept;

  // What a queue's files are to the model: content alone, or collections,
  // whose entries are tried again when they are loaded already.
  enum class Purpose { Content, Collections };

  // Files in the order the model takes them; each is opened as it comes
  // within reach of the threads.
  class Queue {
  public:
    Queue(FileReads& reads, std::vector<fw::Ref<fw::FolderItem>> files, Purpose purpose = Purpose::Content);
    // The next file, once it is read; only while files remain.
    FileRead Next();

  private:
    // Reads started together wake the threads once.
    void StartReads();

    // A file read ahead: its run and its place there.
    struct Ahead {
      std::shared_future<Run> run;
      size_t index;
    };

    FileReads& mReads;
    std::vector<fw::Ref<fw::FolderItem>> mFiles;
    Purpose mPurpose;
    size_t mOpened = 0;
    std::deque<Ahead> mAhead;
  };

private:
  using Files = std::vector<fw::Ref<fw::FolderItem>>;
  // The runs, started in order. `alone`: the only file of its queue, read on
  // the calling thread as it is taken.
  std::vector<std::future<Run>> Start(std::vector<Files> runs, bool alone, Purpose purpose);
  Run ReadRun(const Files& files, Purpose purpose);
  Opened Open(const fw::FolderItem& file, Purpose purpose, ElementShelf* shelf, Reading& reading);
  // Counts the files accepted last among the load's, where the threads see
  // them, and lets their reads go.
  void HandOverAccepted();
  Parsed ReadAndParse(fw::OpenedFile& file, ElementShelf* shelf) const;
  bool Pooled() const { return mThreads > 1; }
  // Files in a run: enough that the run's small files fill most of the pages
  // they share.
  static constexpr size_t kRunFiles = 16;
  // Files smaller than this are copied to their run's document: a larger
  // one leaves little of its own pages unused.
  static constexpr size_t kShelvedFileBytes = 64 << 10;
  // The files of a batch in runs of up to kRunFiles, each thread given one
  // at least.
  size_t RunLength(size_t files) const;
  // Files read ahead of the model: a run for each thread at least when the
  // reads are topped up, so that the threads seldom run dry between two
  // batches.
  size_t Reach() const { return 2 * kRunFiles * (Pooled() ? size_t(mThreads) : 1); }

  // A file accepted, not yet among mLoaded.
  struct Accepted {
    fw::FileVersion version;
    std::optional<ContentDigest> digest;
    bool namesEntries;
  };

  unsigned mThreads;
  uint64_t mSizeLimit;
  Preparation mPrepare;
  const LoadedFiles& mLoadedBefore;
  // Both guarded by the mutex. The calling thread alone changes mLoaded, and
  // reads it without the mutex.
  std::mutex mMutex;
  LoadedFiles mLoaded;
  // The reads of this load not yet handed over as loaded, by version: a
  // file named again meanwhile shares the read.
  std::map<fw::FileVersion, std::shared_future<Parsed>> mReads;
  // Accepted and not yet among mLoaded: they are counted a batch at a time,
  // so that the calling thread seldom waits for the mutex.
  static constexpr size_t kAcceptedBatch = 64;
  std::vector<Accepted> mAccepted;
  std::optional<fw::ThreadPool> mPool; // started with the first file it opens; ends first
};

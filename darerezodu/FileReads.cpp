#include "darerezodu/FileReads.h"

#include "darerezodu/ElementShelf.h"
#include "darerezodu/SkippedFiles.h"
#include "framework/Exceptions.h"
#include "framework/ProgramEnd.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <functional>
#include <limits>
#include <new>
#include <utility>

namespace {

// Parsed in place from the bytes, decoded from the file's encoding. Whitespace between elements is dropped
// while parsing; the layout adds its own and the spell merge counts child
// nodes. At the program's end a large file stops on the way.
fw::Ref<fw::XmlDocument> Parse(std::string contents) {
  const fw::Ref<fw::XmlDocument> document = fw::New<fw::XmlDocument>();
  document->LoadFileContents(std::move(contents), nullptr, fw::ProgramEnd::StopPoint);
  document->SetPreserveWhitespace(true);
  return document;
}

std::string TooLarge(uint64_t limit) {
  constexpr uint64_t kMegabyte = uint64_t{1} << 20;
  return "larger than the limit of " + (limit % kMegabyte == 0 ? std::to_string(limit / kMegabyte) + " MB"
                                                                : std::to_string(limit) + " bytes");
}

// A message as the reason in a log line's brackets: "The file declares…."
// becomes "the file declares…".
std::string AsReason(std::string message) {
  if (message.ends_with('.')) message.pop_back();
  if (!message.empty()) message[0] = char(std::tolower(static_cast<unsigned char>(message[0])));
  return message;
}

// An error number as the user reads it.
std::string ErrorText(int64_t error, uint64_t sizeLimit) {
  return error == EFBIG ? TooLarge(sizeLimit) : SkippedFile::ReasonFor(error);
}

// Why a read that raised brought nothing, as the user reads it.
std::string FailureOf(const std::exception_ptr& failure, uint64_t sizeLimit) {
  try {
    std::rethrow_exception(failure);
  } catch (const fw::IOException& error) {
    return ErrorText(error.ErrorNumber(), sizeLimit);
  } catch (const std::bad_alloc&) {
    return SkippedFile::kNotEnoughMemory;
  } catch (const std::exception& error) {
    return error.what();
  }
}

} // namespace

FileReads::FileReads(unsigned threads, uint64_t sizeLimit, const LoadedFiles& loadedBefore, Preparation prepare)
    : mThreads(threads), mSizeLimit(sizeLimit), mPrepare(std::move(prepare)), mLoadedBefore(loadedBefore) {
  mAccepted.reserve(kAcceptedBatch);
}

void FileReads::Accept(const FileRead& read, bool namesEntries) {
  mAccepted.push_back({*read.Version, read.Digest, namesEntries});
  if (mAccepted.size() >= kAcceptedBatch) HandOverAccepted();
}

ContentHeld FileReads::Holds(const FileRead& read) const {
  const fw::FileVersion& version = *read.Version;
  if (mLoadedBefore.Holds(version) || mLoaded.Holds(version) ||
      std::any_of(mAccepted.begin(), mAccepted.end(),
                  [&version](const Accepted& accepted) { return accepted.version == version; }))
    return ContentHeld::TheFile;
  if (read.Digest && (mLoadedBefore.HoldsBytes(*read.Digest) || mLoaded.HoldsBytes(*read.Digest) ||
                      std::any_of(mAccepted.begin(), mAccepted.end(),
                                  [&read](const Accepted& accepted) { return accepted.digest == read.Digest; })))
    return ContentHeld::ItsBytes;
  return ContentHeld::None;
}

void FileReads::Finish() {
  mPool.reset();
  HandOverAccepted();
}

LoadedFiles FileReads::TakeLoaded() noexcept {
  mPool.reset(); // no thread looks at the files any more
  return std::move(mLoaded);
}

void FileReads::HandOverAccepted() {
  if (mAccepted.empty()) return;
  auto ended = std::make_shared<std::vector<decltype(mReads)::node_type>>();
  ended->reserve(mAccepted.size());
  {
    std::lock_guard lock(mMutex);
    for (const Accepted& accepted : mAccepted) {
      mLoaded.Add(accepted.version, accepted.digest, accepted.namesEntries);
      ended->push_back(mReads.extract(accepted.version));
    }
  }
  mAccepted.clear();
  // The reads given up are ended on the threads that made them: freeing what
  // another thread's allocator holds would make this one wait for it.
  if (mPool) mPool->Submit([ended] { ended->clear(); });
}

FileReads::Queue::Queue(FileReads& reads, std::vector<fw::Ref<fw::FolderItem>> files, Purpose purpose)
    : mReads(reads), mFiles(std::move(files)), mPurpose(purpose) {}

void FileReads::Queue::StartReads() {
  const size_t count = std::min(mFiles.size() - mOpened, mReads.Reach() - mAhead.size());
  const size_t length = mReads.RunLength(count);
  std::vector<Files> runs;
  for (size_t start = 0; start < count; start += length) {
    const auto first = mFiles.begin() + std::ptrdiff_t(mOpened + start);
    runs.emplace_back(first, first + std::ptrdiff_t(std::min(length, count - start)));
  }
  std::vector<std::future<Run>> started = mReads.Start(std::move(runs), mFiles.size() == 1, mPurpose);
  for (size_t run = 0; run < started.size(); ++run) {
    const std::shared_future<Run> shared = started[run].share();
    for (size_t index = 0; index < std::min(length, count - run * length); ++index) mAhead.push_back({shared, index});
  }
  mOpened += count;
}

FileRead FileReads::Queue::Next() {
  // Between two files: where a load ends when the program is ending.
  fw::ProgramEnd::StopPoint();
  // Topped up once half the reads ahead are taken, a batch at a time.
  if (mAhead.size() <= mReads.Reach() / 2) StartReads();
  static const auto kNoElements = std::make_shared<const std::vector<fw::XmlNode>>();
  const fw::Ref<fw::FolderItem>& file = mFiles[mOpened - mAhead.size()];
  const Ahead ahead = std::move(mAhead.front());
  mAhead.pop_front();
  FileRead read{file, {}, kNoElements, {}, 0, {}, {}};
  try {
    const Opened& opened = ahead.run.get()[ahead.index];
    read.Version = opened.version;
    read.Failure = opened.failure;
    if (opened.parsed.valid()) {
      const Parsed& parsed = opened.parsed.get();
      if (parsed.elements) read.Elements = parsed.elements;
      read.Digest = parsed.digest;
      read.ReplacedCharacters = parsed.replacedCharacters;
      read.Failure = parsed.failure;
      read.ParseError = parsed.parseError;
    }
  } catch (...) {
    // The read itself failed (out of memory, say): it brought nothing.
    read.Elements = kNoElements;
    read.Digest.reset();
    read.ReplacedCharacters = 0;
    read.Failure = FailureOf(std::current_exception(), mReads.mSizeLimit);
  }
  // Once the parse is done: a large file takes a while.
  fw::ProgramEnd::StopPoint();
  return read;
}

size_t FileReads::RunLength(size_t files) const {
  const size_t threads = std::max(mThreads, 1u);
  return std::clamp<size_t>((files + threads - 1) / threads, 1, kRunFiles);
}

std::vector<std::future<FileReads::Run>> FileReads::Start(std::vector<Files> runs, bool alone, Purpose purpose) {
  if (!alone && Pooled() && !mPool) {
    mPool.emplace(mThreads);
    // The system may start none (a process limit, memory): then every run
    // is read on this thread as it is taken.
    if (mPool->Size() == 0) {
      mPool.reset();
      mThreads = 1;
    }
  }
  std::vector<std::function<Run()>> reads;
  reads.reserve(runs.size());
  for (Files& files : runs) {
    reads.emplace_back([this, files = std::move(files), purpose] { return ReadRun(files, purpose); });
  }
  if (alone || !Pooled()) {
    std::vector<std::future<Run>> deferred;
    for (auto& read : reads) deferred.push_back(std::async(std::launch::deferred, std::move(read)));
    return deferred;
  }
  return mPool->SubmitAll(std::move(reads));
}

// On any thread. The files that share the run's reads have them once the
// run is done, and with them the nodes of its shelf, which no thread
// changes from then on but the one they are handed to.
FileReads::Run FileReads::ReadRun(const Files& files, Purpose purpose) {
  Run run;
  run.reserve(files.size());
  Reading reading;
  reading.reserve(files.size());
  std::optional<ElementShelf> shelf;
  if (files.size() > 1) shelf.emplace(); // a file alone gains nothing from a copy
  try {
    for (const fw::Ref<fw::FolderItem>& file : files) {
      run.push_back(file ? Open(*file, purpose, shelf ? &*shelf : nullptr, reading) : Opened{});
    }
  } catch (...) {
    // Not even the failure could be told: the files sharing the reads
    // learn of it.
    for (auto& [promise, parsed] : reading) promise.set_exception(std::current_exception());
    throw;
  }
  for (auto& [promise, parsed] : reading) promise.set_value(std::move(parsed));
  return run;
}

// A file loaded before and unchanged since is "already loaded" whatever
// else it is now, so it is looked for first; it is read only when it names
// entries and comes as a collection. Whatever fails here makes the file one
// that brought nothing; every read it shares gets its result or its failure.
FileReads::Opened FileReads::Open(const fw::FolderItem& file, Purpose purpose, ElementShelf* shelf,
                                  Reading& reading) {
  Opened opened;
  try {
    fw::OpenedFile handle(file);
    const fw::FileVersion& version = handle.Version();
    std::promise<Parsed> parsed;
    {
      std::lock_guard lock(mMutex);
      const bool held = mLoadedBefore.Holds(version) || mLoaded.Holds(version);
      const bool entriesTried = purpose == Purpose::Collections &&
                                (mLoadedBefore.NamesEntries(version) || mLoaded.NamesEntries(version));
      if (held && !entriesTried) {
        opened.version = version;
        return opened;
      }
      if (const auto shared = mReads.find(version); shared != mReads.end()) {
        opened.version = version;
        opened.parsed = shared->second;
        return opened;
      }
      if (handle.IsFolder()) {
        opened.failure = "a folder";
      } else if (!handle.IsRegularFile()) {
        opened.failure = "not a regular file";
      } else if (handle.Size() > mSizeLimit) {
        opened.failure = TooLarge(mSizeLimit);
      }
      if (!opened.failure.empty()) return opened;
      std::shared_future<Parsed> future = parsed.get_future().share();
      mReads.emplace(version, future);
      opened.parsed = std::move(future);
    }
    opened.version = version;
    try {
      reading.emplace_back(std::move(parsed), ReadAndParse(handle, shelf)); // room made for it
    } catch (...) {
      parsed.set_exception(std::current_exception());
    }
  } catch (...) {
    opened.parsed = {};
    opened.failure = FailureOf(std::current_exception(), mSizeLimit);
  }
  return opened;
}

FileReads::Parsed FileReads::ReadAndParse(fw::OpenedFile& file, ElementShelf* shelf) const {
  try {
    std::string contents = file.ReadAll(size_t(std::min<uint64_t>(mSizeLimit, std::numeric_limits<size_t>::max())),
                                        fw::ProgramEnd::StopPoint);
    const ContentDigest digest = ContentDigest::Of(contents, fw::ProgramEnd::StopPoint);
    const bool shelved = shelf && contents.size() < kShelvedFileBytes;
    fw::Ref<fw::XmlDocument> document;
    try {
      document = Parse(std::move(contents));
    } catch (const fw::XmlEncodingException& error) {
      return {nullptr, digest, 0, AsReason(error.Message()), {}};
    } catch (const fw::XmlException& error) {
      return {nullptr, digest, 0, "not XML: " + error.Message(), error.Message()};
    }
    std::vector<fw::XmlNode> elements = mPrepare(document);
    // Copied, the file's own document goes as this returns.
    if (shelved) {
      for (fw::XmlNode& element : elements) element = shelf->Put(element);
    }
    return {std::make_shared<const std::vector<fw::XmlNode>>(std::move(elements)), digest,
            document->ReplacedCharacters(), {}, {}};
  } catch (...) {
    return {nullptr, {}, 0, FailureOf(std::current_exception(), mSizeLimit), {}};
  }
}

#pragma once
// The update checker: fetches a small property-list feed over HTTPS (keys
// "Version", "Required" and "URL") and compares its version with the
// application's. It only finds out: it shows nothing, and nothing is
// downloaded, run or stored. Check runs on a worker thread; the settings
// module tells the user what it found.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace Tarnel {

class UpdateChecker {
public:
  // Result codes, as the settings module reads them.
  enum ResultType : int64_t {
    UpToDate = 0,
    UpdateIgnored = 1,
    UpdateAvailable = 2,
    UpdateRequired = 3,
    Failed = -1, // "try later": FailureReason says why
    NoWritePermission = -50,
    SystemNotSupported = -70,
    AlreadyInProgress = -100,
  };

  // How the feed may be fetched: over HTTPS only, at an address of the
  // product's form (ProductEndpoints::IsWebAddress); tests that serve their
  // feeds on this machine take plain HTTP there too.
  enum class Transport { HTTPSOnly, AlsoPlainHTTPOnThisMachine };

  // The feed at `feedURL`; an empty one means the build has no feed.
  explicit UpdateChecker(std::string feedURL, Transport transport = Transport::HTTPSOnly);
  virtual ~UpdateChecker() = default;

  const std::string& FeedURL() const { return mFeedURL; }

  // Runs one check on the calling thread, within the timeouts. Never raises:
  // every failure gives Failed and its reason.
  virtual void Check();
  // Ends a running check soon, from any thread: it fails as cancelled.
  void Cancel() { mCancelled = true; }
  // The last check's code; UpToDate before the first.
  virtual int64_t Result() const { return mResult; }
  // Why the last check failed; empty unless Result is Failed.
  const std::string& FailureReason() const { return mFailureReason; }
  // The newer version the last check found and the page that offers it;
  // empty unless an update is available or required.
  const std::string& NewVersion() const { return mNewVersion; }
  const std::string& NewVersionPage() const { return mNewVersionPage; }

  // A user who asked waits for the answer.
  std::chrono::milliseconds ConnectTimeout{4000};
  std::chrono::milliseconds TotalTimeout{8000};

  // The largest feed accepted.
  static constexpr size_t kMaxFeedBytes = 64 * 1024;

protected:
  // What a check found; a stand-in checker sets them itself.
  int64_t mResult = UpToDate;
  std::string mFailureReason;
  std::string mNewVersion;
  std::string mNewVersionPage;

private:
  // The feed's body, or an exception naming why there is none.
  std::string Fetch();
  // Compares the feed with the application's version.
  void Evaluate(const std::string& feed);

  std::string mFeedURL;
  Transport mTransport;
  std::atomic<bool> mCancelled{false};
};

} // namespace Tarnel

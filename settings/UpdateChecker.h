#pragma once
// The update checker: fetches a small property-list feed over HTTPS (keys
// "Version", "Required" and "URL") and compares its version with the
// application's. It only tells: a newer version is announced in a message
// box with its page; nothing is downloaded, run or stored.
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
    Failed = -1, // "try later": the reason is logged
    NoWritePermission = -50,
    SystemNotSupported = -70,
    AlreadyInProgress = -100,
  };

  // The feed at `feedURL`; an empty one means no feed is configured.
  explicit UpdateChecker(std::string feedURL);
  virtual ~UpdateChecker() = default;

  // The environment's LOREWRIGHT_UPDATE_URL when set, else the build's setting.
  static std::string ConfiguredFeedURL();

  // Runs one check on the calling thread, within the timeouts. Never raises:
  // every failure gives Failed after one log line naming the reason.
  virtual void Check();
  // The last check's code; UpToDate before the first.
  virtual int64_t Result() const { return mResult; }

  // Short, since the check holds up the main thread.
  std::chrono::milliseconds ConnectTimeout{4000};
  std::chrono::milliseconds TotalTimeout{8000};

  // The largest feed accepted.
  static constexpr size_t kMaxFeedBytes = 64 * 1024;

private:
  // The feed's body, or an exception naming why there is none.
  std::string Fetch() const;
  // Compares the feed with the application's version and tells the user of a newer one.
  int64_t Evaluate(const std::string& feed) const;

  std::string mFeedURL;
  int64_t mResult = UpToDate;
};

} // namespace Tarnel

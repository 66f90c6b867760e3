/*
 * Downloads a property list with libcurl, compares the version it names with the running
 * application's and records the outcome. Check clears the earlier findings, then passes the body
 * from Fetch to Evaluate, where ReadFeed and ParseVersion raise on malformed input; a
 * RuntimeException from any step becomes Failed with its message as the reason. During the
 * transfer libcurl calls Collect and GoOn, which share the one Download that Fetch keeps until the
 * transfer ends.
 */
#include "settings/UpdateChecker.h"

#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/RegEx.h"
#include "framework/System.h"
#include "framework/Text.h"
#include "settings/ProductEndpoints.h"
#include "settings/XMLDictionary.h"

#include <curl/curl.h>

#include <array>
#include <memory>
#include <mutex>

namespace Tarnel {

namespace {

// Major, minor, bug-fix, stage (0 development … 3 final), non-release: ordered as they compare.
using VersionKey = std::array<int64_t, 5>;

VersionKey ApplicationVersion() {
  const auto& version = fw::System::Version();
  return {version.Major, version.Minor, version.Bug, int64_t(version.StageCode), version.NonRelease};
}

// "1.2", "1.2.3", "1.2.3b4", "1.0dev2", "2.5a1"; anything else is malformed.
VersionKey ParseVersion(const std::string& text) {
  fw::RegEx pattern;
  // Nine digits at most keep each number far inside int64_t. The pattern is anchored at both ends,
  // so "1" and "1.2rc1" do not match.
  pattern.SetSearchPattern(R"(^(\d{1,9})\.(\d{1,9})(?:\.(\d{1,9}))?(?:(dev|a|b)(\d{1,9}))?$)");
  pattern.Options().CaseSensitive = true;
  auto match = pattern.Search(text);
  if (!match) throw fw::UnsupportedFormatException("malformed version \"" + text + "\" in the feed");
  const std::string stage = match->SubExpressionString(4);
  // "1.2.3b4" gives {1, 2, 3, 2, 4}; "1.2.3" has stage 3 in the fourth place, so a final release
  // sorts above its own betas.
  const int64_t stageCode = stage == "dev" ? 0 : stage == "a" ? 1 : stage == "b" ? 2 : 3;
  auto number = [&](size_t index) { return int64_t(fw::Val(match->SubExpressionString(index))); };
  return {number(1), number(2), number(3), stageCode, number(5)};
}

// The feed as the application reads it: the version, whether it is required, its page.
struct Feed {
  std::string version;
  bool required = false;
  std::string page;
};

Feed ReadFeed(const std::string& body) {
  auto values = fw::New<fw::Dictionary>();
  if (!XMLDictionary::LoadXML(values, body)) throw fw::UnsupportedFormatException("the feed is not a property list");
  const fw::Variant version = values->Lookup("Version", {});
  // Only text will do: as a number, 1.10 would be the same as 1.1.
  if (version.VarType() != fw::Variant::TypeString) throw fw::UnsupportedFormatException("the feed has no version");
  return {version.StringValue(), values->Lookup("Required", false).BooleanValue(),
          values->Lookup("URL", "").StringValue()};
}

// Plain HTTP, where taken, only to this machine; every other address must
// be HTTPS, verified.
std::string AllowedProtocols(const std::string& url, UpdateChecker::Transport transport) {
  if (transport == UpdateChecker::Transport::HTTPSOnly) return "https";
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parts(curl_url(), curl_url_cleanup);
  char* scheme = nullptr;
  char* host = nullptr;
  std::string allowed = "https";
  // An address libcurl cannot parse falls through with "https", the stricter answer.
  if (parts && curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parts.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(parts.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK) {
    // The whole host as libcurl parsed it is compared, so a longer name that begins with
    // "localhost", or a user part before "@", does not qualify.
    const std::string hostName = host;
    if (fw::Equals(scheme, "http") && (hostName == "127.0.0.1" || hostName == "[::1]" || fw::Equals(hostName, "localhost")))
      allowed = "http";
  }
  // The strings from curl_url_get belong to the caller; those never filled are still null, which
  // curl_free accepts.
  curl_free(scheme);
  curl_free(host);
  return allowed;
}

struct Download {
  std::string body;
  bool tooLarge = false;
  const std::atomic<bool>* cancelled = nullptr;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto& download = *static_cast<Download*>(user);
  const size_t length = size * count;
  // Tested before appending, so the body never grows past the limit.
  if (download.body.size() + length > UpdateChecker::kMaxFeedBytes) {
    download.tooLarge = true;
    return 0; // stops the transfer
  }
  download.body.append(data, length);
  return length;
}

// libcurl asks at least once a second, also while it connects.
int GoOn(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero answer makes curl_easy_perform return CURLE_ABORTED_BY_CALLBACK, which Fetch reports
  // as a cancelled check.
  return *static_cast<Download*>(user)->cancelled ? 1 : 0;
}

} // namespace

UpdateChecker::UpdateChecker(std::string feedURL, Transport transport)
    : mFeedURL(std::move(feedURL)), mTransport(transport) {}

void UpdateChecker::Check() {
  // Cleared first, so a failed check cannot show the version or page found by an earlier one.
  mFailureReason.clear();
  mNewVersion.clear();
  mNewVersionPage.clear();
  try {
    if (mFeedURL.empty()) throw fw::InvalidArgumentException("this build has no update feed");
    // With the other transport the address goes on to AllowedProtocols instead.
    if (mTransport == Transport::HTTPSOnly && !ProductEndpoints::IsWebAddress(mFeedURL))
      throw fw::InvalidArgumentException("the update feed's address is not an https:// address: " + mFeedURL);
    Evaluate(Fetch());
  } catch (const fw::RuntimeException& error) {
    mFailureReason = error.Message();
    mResult = Failed;
  }
}

void UpdateChecker::Evaluate(const std::string& body) {
  const Feed feed = ReadFeed(body);
  // An equal or older feed version is up to date even when the feed says it is required. A
  // malformed version raises here, before any result is set.
  if (ParseVersion(feed.version) <= ApplicationVersion()) {
    mResult = UpToDate;
    return;
  }
  mNewVersion = feed.version;
  mNewVersionPage = feed.page;
  mResult = feed.required ? UpdateRequired : UpdateAvailable;
}

std::string UpdateChecker::Fetch() {
  static std::once_flag initialised;
  // The global set-up is for the whole process, so several checkers must share one call.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw fw::IOException("the network library could not start");

  Download download;
  download.cancelled = &mCancelled;
  char error[CURL_ERROR_SIZE] = "";
  const std::string protocols = AllowedProtocols(mFeedURL, mTransport);
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, mFeedURL.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, protocols.c_str());
  // Redirects must be HTTPS even when the first address was plain HTTP on this machine.
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(ConnectTimeout.count()));
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(TotalTimeout.count()));
  // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
  // several threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // This stops a transfer whose size is announced too large; Collect's own count covers one that
  // announces none.
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxFeedBytes));
  curl_easy_setopt(handle, CURLOPT_USERAGENT, ("Lorewright/" + fw::System::Version().ShortVersion).c_str());
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &download);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
  // Without this libcurl never calls GoOn, and a cancel would go unnoticed.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, GoOn);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &download);

  const CURLcode code = curl_easy_perform(handle);
  if (code == CURLE_ABORTED_BY_CALLBACK) throw fw::IOException("the check was cancelled");
  // Collect's refusal comes back as a general write error, so the flag is looked at before the
  // code is reported.
  if (download.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    throw fw::IOException("the feed is larger than " + fw::Str(int64_t(kMaxFeedBytes)) + " bytes");
  if (code != CURLE_OK)
    throw fw::IOException(std::string(curl_easy_strerror(code)) + (error[0] ? std::string(": ") + error : ""));
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  // To libcurl a 404 page is a successful transfer, so the status has to be tested separately.
  if (status != 200) throw fw::IOException("the server answered HTTP " + fw::Str(int64_t(status)));
  return download.body;
}

} // namespace Tarnel

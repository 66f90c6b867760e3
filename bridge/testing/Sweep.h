#pragma once
// A sweep of a wrapper library's edges: a table of rows, each a member called
// on a real native object with an odd value a caller may hand it: Nil for an
// object parameter, -1 and a number past 32 bits for an index or count, and
// for a text, number, rect, URL or file the values of the lists below (a
// file's odd values beside their ordinary twins, which a member must read or
// write as any caller would). Each row says what the member does then; a
// crash or a sanitizer report fails the run by itself, and a row that does
// not return within its bound ends the process naming the row, so a hang
// fails the test and never holds up the run.
//   Cocoa::Sweep::Table table;
//   table.Row("NSMenu::AddItem", Expect::NilObject, [&] { menu->AddItem(nullptr); });
//   table.Index("NSMenu::ItemAtIndex", Expect::AnswersDefault, [&](int64_t i) { EXPECT_FALSE(menu->ItemAtIndex(i)); });
//   table.Texts("NSMenu::SetTitle", Expect::AnswersDefault, [&](const std::string& t) { menu->SetTitle(t); });
//   table.Run();
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "bridge/Structures.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/tests/WorkingFolder.h"

namespace Cocoa::Sweep {

inline constexpr int64_t kMinusOne = -1;
inline constexpr int64_t kPast32Bits = (int64_t{1} << 32) + 3;

// One odd value and the words that name it in the row.
template <typename Value>
struct Case {
  std::string label;
  Value value;
};

// Texts: empty, a megabyte, a NUL inside, bytes that are no UTF-8.
inline std::vector<Case<std::string>> OddTexts() {
  return {{"empty", ""},
          {"1 MB", std::string(size_t{1} << 20, 'W')},
          {"NUL inside", std::string("before\0after", 12)},
          {"invalid UTF-8", "Caf\xC3\x28"}};
}

// Floating-point numbers: not a number, both infinities, the type's extremes.
inline std::vector<Case<double>> OddNumbers() {
  using Limits = std::numeric_limits<double>;
  return {{"NaN", Limits::quiet_NaN()},
          {"+inf", Limits::infinity()},
          {"-inf", -Limits::infinity()},
          {"max", Limits::max()},
          {"lowest", Limits::lowest()}};
}

// Integers: the type's extremes.
template <typename Integer>
std::vector<Case<Integer>> OddIntegers() {
  return {{"min", std::numeric_limits<Integer>::min()}, {"max", std::numeric_limits<Integer>::max()}};
}

// Rects: empty, of negative size, and with a field that is no finite number.
inline std::vector<Case<NSRect>> OddRects() {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  return {{"empty", NSRect{{0, 0}, {0, 0}}},
          {"negative", NSRect{{10, 10}, {-20, -20}}},
          {"NaN", NSRect{{nan, 0}, {10, nan}}},
          {"infinite", NSRect{{0, -inf}, {inf, 10}}}};
}

// The odd texts and a name made of a known one, a NUL and more: a member that
// read the part before the NUL would answer for the known name.
inline std::vector<Case<std::string>> OddNames(const std::string& known) {
  auto cases = OddTexts();
  cases.push_back({known + ", NUL, more", known + std::string("\0more", 5)});
  return cases;
}

// URL texts that name no file, or not the one they seem to: no scheme, a
// %00 or a raw NUL in the path, an opaque URL, a URL of another scheme.
inline std::vector<Case<std::string>> OddURLTexts() {
  return {{"schemeless", "folder/file.txt"},
          {"%00", "file:///tmp/a%00b"},
          {"raw NUL", std::string("file:///tmp/a\0/../../etc/passwd", 31)},
          {"opaque", "mailto:someone@example.org"},
          {"not a file URL", "http://example.org/tmp/file.txt"}};
}

// A URL's text and the URL it is relative to ("" for none).
struct URLText {
  std::string text;
  std::string base;
};

// A folder of its own holding the places a file member must not be misled
// by: a file ("decoy") that a path cut at a NUL or %00 would name instead, a
// fifo with no peer, a sub-folder, a path to nothing and one no write can
// reach (below a plain file, so even root cannot). Its paths and URLs are
// the cases of Paths and FileURLs; Untouched says no row changed the decoy
// or wrote beside the folder. Each odd case has its ordinary twins, the
// ways a caller writes the path or URL of a file the test made there
// (Ordinary), which a member must find.
class Places {
public:
  static constexpr const char* kDecoyBytes = "AAAA";
  // The folder the ordinary files lie in: its name holds é, 日本 and a
  // space, as written in a path and escaped in a URL.
  static constexpr const char* kOrdinaryFolder = "Café 日本 notes";
  static constexpr const char* kOrdinaryFolderInURL = "Caf%C3%A9%20%E6%97%A5%E6%9C%AC%20notes";

  Places() {
    char pattern[] = "/tmp/lorewright-sweep-XXXXXX";
    mOuter = mkdtemp(pattern);
    mRoot = mOuter + "/inside";
    std::filesystem::create_directory(mRoot);
    std::ofstream(Decoy()) << kDecoyBytes;
    std::filesystem::create_directory(Folder());
    std::filesystem::create_directory(mRoot + "/" + kOrdinaryFolder);
    mkfifo(Fifo().c_str(), 0600);
  }
  ~Places() {
    std::error_code ignored;
    std::filesystem::remove_all(mOuter, ignored);
  }
  Places(const Places&) = delete;
  Places& operator=(const Places&) = delete;

  std::string Root() const { return mRoot; }
  std::string Decoy() const { return mRoot + "/a"; }
  std::string Fifo() const { return mRoot + "/fifo"; }
  std::string Folder() const { return mRoot + "/folder"; }
  std::string Missing() const { return mRoot + "/missing"; }
  std::string Unwritable() const { return Decoy() + "/below-a-file"; }
  // Where a URL's one name holding escaped slashes and ".." would lead, were
  // they taken for separators: beside the folder, not in it.
  std::string Escaped() const { return mOuter + "/escaped"; }
  // The file or folder `name` (one that needs no escape in a URL) of the
  // ordinary twins; the test makes it (or, for a write, leaves it missing).
  std::string Ordinary(const std::string& name) const { return mRoot + "/" + kOrdinaryFolder + "/" + name; }
  // The bytes of the ordinary file `name`; "" when none lies there.
  std::string OrdinaryBytes(const std::string& name) const {
    std::ifstream file(Ordinary(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  std::vector<Case<std::string>> Paths() const {
    return {{"NUL inside", Decoy() + std::string("\0/b", 3)},
            {"fifo", Fifo()},
            {"folder", Folder()},
            {"missing", Missing()},
            {"unwritable", Unwritable()}};
  }
  std::vector<Case<std::string>> FileURLs() const {
    return {{"%00", "file://" + Decoy() + "%00b"},
            {"raw NUL", "file://" + Decoy() + std::string("\0/b", 3)},
            {"not a file URL", "http://localhost" + Decoy()},
            {"%2F", "file://" + mRoot + "/folder%2F..%2F..%2Fescaped"},
            {"fifo", "file://" + Fifo()},
            {"folder", "file://" + Folder() + "/"},
            {"missing", "file://" + Missing()},
            {"unwritable", "file://" + Unwritable()}};
  }
  // The ways a caller writes the path of Ordinary(name), the working folder
  // being Folder(): as it is, through "..", and relative.
  std::vector<Case<std::string>> OrdinaryPaths(const std::string& name) const {
    const std::string inRoot = std::string(kOrdinaryFolder) + "/" + name;
    return {{"é 日本 space", Ordinary(name)}, {"..", Folder() + "/../" + inRoot}, {"relative", "../" + inRoot}};
  }
  std::vector<Case<URLText>> OrdinaryURLs(const std::string& name) const {
    const std::string inRoot = std::string(kOrdinaryFolderInURL) + "/" + name;
    return {{"é 日本 space", {"file://" + mRoot + "/" + inRoot, ""}},
            {"..", {"file://" + Folder() + "/../" + inRoot, ""}},
            {"relative on a base", {"../" + inRoot, "file://" + Folder() + "/"}}};
  }

  // Places of other kinds the hostile review used, in the folder too: a
  // socket, which no member opens or writes; its path and URL.
  std::vector<Case<std::string>> OtherKinds() const {
    MakeSocket(Socket());
    return {{"socket", Socket()}};
  }
  std::vector<Case<std::string>> OtherKindURLs() const {
    MakeSocket(Socket());
    return {{"socket", "file://" + Socket()}};
  }
  std::string Socket() const { return mRoot + "/socket"; }

  // A folder in the folder whose children of these names are links out of
  // it, which a write of the folder must replace, never write through: the
  // `files` lead to a file beside the folder ("outside.txt"), the `folders`
  // to a folder beside it ("outside", holding a file "c" with the same
  // bytes); its path. ExpectOutsideUntouched tells.
  static constexpr const char* kOutsideBytes = "OUTSIDE";
  std::string FolderLinkingOut(const std::vector<std::string>& files, const std::vector<std::string>& folders) const {
    const std::string folder = mRoot + "/linking-out";
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(OutsideFolder());
    std::filesystem::create_directory(folder);
    std::filesystem::create_directory(OutsideFolder());
    std::ofstream(Outside(), std::ios::trunc) << kOutsideBytes;
    std::ofstream(OutsideFolder() + "/c") << kOutsideBytes;
    for (const std::string& child : files) std::filesystem::create_symlink(Outside(), folder + "/" + child);
    for (const std::string& child : folders)
      std::filesystem::create_directory_symlink(OutsideFolder(), folder + "/" + child);
    return folder;
  }
  std::string Outside() const { return mOuter + "/outside.txt"; }
  std::string OutsideFolder() const { return mOuter + "/outside"; }
  void ExpectOutsideUntouched() const {
    const auto bytesOf = [](const std::string& path) {
      std::ifstream file(path);
      return std::string(std::istreambuf_iterator<char>(file), {});
    };
    EXPECT_EQ(bytesOf(Outside()), kOutsideBytes) << "a write went through a link out of its folder";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(OutsideFolder()))
      names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"c"}) << "a write went through a link to a folder out of its folder";
    EXPECT_EQ(bytesOf(OutsideFolder() + "/c"), kOutsideBytes) << "a write went through a link to a folder";
  }

  // Links that lead no write anywhere, in the folder, made anew each time
  // they are asked for: a loop of two ("loop" leads to "loop-back", which
  // leads back) and a chain of more links than the system follows, which
  // ends where nothing lies.
  std::vector<Case<std::string>> LinkLoops() const {
    const std::string loop = mRoot + "/loop", chain = mRoot + "/chain";
    for (const std::string& path : {loop, mRoot + "/loop-back", chain}) std::filesystem::remove_all(path);
    std::filesystem::create_symlink("loop-back", loop);
    std::filesystem::create_symlink("loop", mRoot + "/loop-back");
    std::filesystem::create_directory(chain);
    for (int link = 1; link <= kLinksPastTheSystemsLimit; ++link)
      std::filesystem::create_symlink(link == 1 ? "end" : std::to_string(link - 1), chain + "/" + std::to_string(link));
    return {{"a loop of links", loop},
            {"a chain longer than the system follows", chain + "/" + std::to_string(kLinksPastTheSystemsLimit)}};
  }
  // A link through a folder that is not there and back out of it
  // ("nowhere/../beside"), which the system takes for no place, made anew;
  // its path. Read as text, it would lead beside it.
  std::string LinkThroughNowhere() const {
    const std::string link = mRoot + "/through-nowhere";
    std::filesystem::remove_all(link);
    std::filesystem::create_symlink("nowhere/../beside", link);
    return link;
  }
  // One link more than the system follows in a path (Linux's MAXSYMLINKS).
  static constexpr int kLinksPastTheSystemsLimit = 41;
  // What lies under the places, each by its path from there, in order.
  std::vector<std::string> Listed() const {
    std::vector<std::string> listed;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mOuter))
      listed.push_back(entry.path().string().substr(mOuter.size()));
    std::sort(listed.begin(), listed.end());
    return listed;
  }
  // The link "linked" in the ordinary folder, to Ordinary(name); its path.
  std::string OrdinaryLink(const std::string& name) const {
    const std::string link = Ordinary("linked");
    std::filesystem::remove(link);
    std::filesystem::create_symlink(name, link);
    return link;
  }

  // A path in the folder over which a regular file and a fifo with no peer
  // take turns while a Swap lives, as fast as they can: a member that looks
  // at the path and then opens it again by name meets the fifo sometimes,
  // and waits for good. The file holds the bytes when the turns start, and
  // lies there when they end.
  std::string Swapped(const std::string& name) const { return mRoot + "/" + name; }
  class Swap {
  public:
    Swap(std::string path, const std::string& bytes)
        : mPath(std::move(path)), mFile(mPath + ".file"), mFifo(mPath + ".fifo"), mNext(mPath + ".next") {
      std::ofstream(mFile, std::ios::trunc | std::ios::binary) << bytes;
      if (access(mFifo.c_str(), F_OK) != 0) mkfifo(mFifo.c_str(), 0600);
      Place(mFile);
      mTurns = std::thread([this] {
        while (!mEnded) {
          Place(mFifo);
          Place(mFile);
        }
      });
    }
    ~Swap() {
      mEnded = true;
      mTurns.join();
      Place(mFile);
    }
    Swap(const Swap&) = delete;
    Swap& operator=(const Swap&) = delete;

  private:
    // The file or the fifo at the path, in one rename.
    void Place(const std::string& what) const {
      unlink(mNext.c_str());
      if (link(what.c_str(), mNext.c_str()) == 0) rename(mNext.c_str(), mPath.c_str());
    }

    std::string mPath, mFile, mFifo, mNext;
    std::atomic<bool> mEnded = false;
    std::thread mTurns;
  };

  void ExpectUntouched() const {
    std::ifstream decoy(Decoy());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(decoy), {}), kDecoyBytes) << "the decoy was overwritten";
    EXPECT_FALSE(std::filesystem::exists(Escaped())) << "a file was written outside the folder";
  }

private:
  // A socket at the path (kept once its descriptor is closed), made once.
  static void MakeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (access(path.c_str(), F_OK) == 0 || path.size() >= sizeof address.sun_path) return;
    path.copy(address.sun_path, path.size());
    const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    close(descriptor);
  }

  std::string mOuter;
  std::string mRoot;
};

enum class Expect {
  NilObject,      // raises fw::NilObjectException
  OutOfBounds,    // raises fw::OutOfBoundsException
  TypeMismatch,   // raises fw::TypeMismatchException
  Raises,         // raises a framework exception (a native one arrives as one too)
  AnswersDefault, // returns; the call checks the default it answered
  SendsNilOn,     // nil goes on to the native object: returns (the call checks what that did), or
                  // raises what the kit raises for nil as a framework exception
};

// How a writer takes a link its path ends in.
enum class Link {
  Followed, // writes what the link leads to; the link stays
  Replaced, // puts what it writes in the link's place; what the link led to stays
};

class Table {
public:
  // The time a row may take before it counts as hung: only a row that would
  // outlive the test's own bound (CTest's 120 s) is named, since the
  // sanitized builds and a loaded machine run the same rows many times slower.
  static constexpr std::chrono::seconds kRowBound{100};

  explicit Table(std::chrono::seconds rowBound = kRowBound) : mRowBound(rowBound) {}

  // A row: a call with Nil (or an empty wrapper) for an object, or another
  // value a member must survive.
  Table& Row(std::string member, Expect expect, std::function<void()> call) {
    mRows.push_back({std::move(member), expect, std::move(call)});
    return *this;
  }
  // Two rows: the call with -1 and with a number past 32 bits.
  Table& Index(const std::string& member, Expect expect, const std::function<void(int64_t)>& call) {
    return Index(member, expect, expect, call);
  }
  Table& Index(const std::string& member, Expect minusOne, Expect past32Bits,
               const std::function<void(int64_t)>& call) {
    mRows.push_back({member + "(-1)", minusOne, [call] { call(kMinusOne); }});
    mRows.push_back({member + "(2^32+3)", past32Bits, [call] { call(kPast32Bits); }});
    return *this;
  }
  // A row for each case, named by the member and the case's label.
  template <typename Value>
  Table& Each(const std::string& member, Expect expect, const std::vector<Case<Value>>& cases,
              const std::function<void(const std::type_identity_t<Value>&)>& call) {
    for (const Case<Value>& each : cases)
      mRows.push_back({member + "(" + each.label + ")", expect, [call, value = each.value] { call(value); }});
    return *this;
  }
  Table& Texts(const std::string& member, Expect expect, const std::function<void(const std::string&)>& call) {
    return Each(member, expect, OddTexts(), call);
  }
  Table& Numbers(const std::string& member, Expect expect, const std::function<void(const double&)>& call) {
    return Each(member, expect, OddNumbers(), call);
  }
  Table& Rects(const std::string& member, Expect expect, const std::function<void(const NSRect&)>& call) {
    return Each(member, expect, OddRects(), call);
  }
  Table& URLTexts(const std::string& member, Expect expect, const std::function<void(const std::string&)>& call) {
    return Each(member, expect, OddURLTexts(), call);
  }
  // The paths and URLs of the places; after each row the decoy and the
  // folder's surroundings must be as they were.
  Table& Paths(const std::string& member, const Places& places, Expect expect,
               const std::function<void(const std::string&)>& call) {
    Each(member, expect, places.OtherKinds(), Checked(places, call));
    return Each(member, expect, places.Paths(), Checked(places, call));
  }
  Table& FileURLs(const std::string& member, const Places& places, Expect expect,
                  const std::function<void(const std::string&)>& call) {
    Each(member, expect, places.OtherKindURLs(), Checked(places, call));
    return Each(member, expect, places.FileURLs(), Checked(places, call));
  }
  // The paths as folder items, for members that take one; a folder item
  // holds no NUL (the framework refuses one), so that case has no row.
  Table& Items(const std::string& member, const Places& places, Expect expect,
               const std::function<void(const fw::Ref<fw::FolderItem>&)>& call) {
    std::vector<Case<std::string>> paths = places.OtherKinds();
    for (const Case<std::string>& each : places.Paths())
      if (each.value.find('\0') == std::string::npos) paths.push_back(each);
    return Each(member, expect, paths,
                Checked<std::string>(places, [call](const std::string& path) { call(fw::FolderItem::FromNativePath(path)); }));
  }

  // The ordinary twins of a member's odd rows: each way a caller writes the
  // path, folder item or URL of the places' Ordinary(name), run from the
  // places' folder as the working folder. The call asserts what the member
  // read there, or wrote: where nothing lay before a row (a write's
  // target), what the row left is removed after it.
  Table& OrdinaryPaths(const std::string& member, const Places& places, const std::string& name,
                       const std::function<void(const std::string&)>& call) {
    return Each(member, Expect::AnswersDefault, places.OrdinaryPaths(name), Ordinary(places, name, call));
  }
  Table& OrdinaryItems(const std::string& member, const Places& places, const std::string& name,
                       const std::function<void(const fw::Ref<fw::FolderItem>&)>& call) {
    return Each(member, Expect::AnswersDefault, places.OrdinaryPaths(name),
                Ordinary<std::string>(places, name,
                                      [call](const std::string& path) { call(fw::FolderItem::FromNativePath(path)); }));
  }
  Table& OrdinaryURLs(const std::string& member, const Places& places, const std::string& name,
                      const std::function<void(const URLText&)>& call) {
    return Each(member, Expect::AnswersDefault, places.OrdinaryURLs(name), Ordinary(places, name, call));
  }

  // A row: the member called kSwapAttempts times on the path of the name
  // over which a file holding the bytes and a fifo take turns
  // (Places::Swap), `call(path, false)` each time: it answers what the file
  // holds or its failure, and never waits (a row that waits ends by the
  // bound). Then, the turns over and the file lying there, once more as
  // `call(path, true)`, which must succeed.
  static constexpr int kSwapAttempts = 200;
  Table& Swapped(const std::string& member, const Places& places, const std::string& name, const std::string& bytes,
                 const std::function<void(const std::string& path, bool standing)>& call) {
    return Row(member + "(file and fifo taking turns)", Expect::AnswersDefault,
               [path = places.Swapped(name), bytes, call] {
                 {
                   Places::Swap swap(path, bytes);
                   for (int attempt = 0; attempt < kSwapAttempts && !::testing::Test::HasFailure(); ++attempt)
                     call(path, false);
                 }
                 call(path, true);
               });
  }
  // A Swapped row of a reader: `read(path)` answers what it read, told as a
  // text, or none; what it reads is `expected`, and once the file stands it
  // reads it.
  Table& SwappedReads(const std::string& member, const Places& places, const std::string& name,
                      const std::string& bytes, const std::string& expected,
                      const std::function<std::optional<std::string>(const std::string& path)>& read) {
    return Swapped(member, places, name, bytes, [read, expected](const std::string& path, bool standing) {
      const std::optional<std::string> answer = read(path);
      if (answer || standing) { EXPECT_EQ(answer, expected) << (standing ? "the file standing" : "taking turns"); }
    });
  }
  // Rows of a writer at a path ending in links that lead nowhere, each made
  // anew for its row: the places' LinkLoops, and for a writer that follows
  // links LinkThroughNowhere (one that puts its file in a link's place does
  // so there as at any link). `write(path)` answers false, and nothing under
  // the places changes: nothing is written through the links, beside them or
  // in their place, and no temporary file is left.
  Table& DeadEndLinks(const std::string& member, const Places& places, Link how,
                      const std::function<bool(const std::string& path)>& write) {
    const auto writeNowhere = [&places, write](const std::function<std::string()>& make) {
      const std::string path = make();
      const std::vector<std::string> before = places.Listed();
      EXPECT_FALSE(write(path));
      EXPECT_EQ(places.Listed(), before) << "a write through links that lead nowhere left a file";
      places.ExpectUntouched();
    };
    const auto loops = places.LinkLoops();
    for (size_t index = 0; index < loops.size(); ++index)
      Row(member + "(" + loops[index].label + ")", Expect::AnswersDefault,
          [&places, writeNowhere, index] { writeNowhere([&] { return places.LinkLoops()[index].value; }); });
    if (how == Link::Followed)
      Row(member + "(a link through a missing folder)", Expect::AnswersDefault,
          [&places, writeNowhere] { writeNowhere([&] { return places.LinkThroughNowhere(); }); });
    return *this;
  }
  // The ordinary twin of DeadEndLinks: `write(path)` at a link in the ordinary
  // folder to the file `name` there (which the test makes) answers true,
  // and the bytes written, at the file (Followed) or in the link's place
  // (Replaced), hold `written`.
  Table& OrdinaryLink(const std::string& member, const Places& places, const std::string& name, Link how,
                      const std::string& written, const std::function<bool(const std::string& path)>& write) {
    return Row(member + "(a link to a file)", Expect::AnswersDefault, [&places, name, how, written, write] {
      const std::string before = places.OrdinaryBytes(name), link = places.OrdinaryLink(name);
      EXPECT_TRUE(write(link));
      EXPECT_EQ(std::filesystem::is_symlink(link), how == Link::Followed);
      const std::string after = places.OrdinaryBytes(how == Link::Followed ? name : "linked");
      EXPECT_NE(after.find(written), std::string::npos) << after;
      if (how == Link::Replaced) {
        EXPECT_EQ(places.OrdinaryBytes(name), before);
      }
      std::filesystem::remove(link);
    });
  }

  // A row: the member writes a folder at the path of Places::FolderLinkingOut
  // whose children of these names are links out of it, to a file or to a
  // folder; what they lead to must be as it was.
  Table& LinkingOut(const std::string& member, const Places& places, const std::vector<std::string>& files,
                    const std::vector<std::string>& folders, const std::function<void(const std::string& folder)>& call) {
    return Row(member + "(children linking out)", Expect::AnswersDefault, [&places, files, folders, call] {
      call(places.FolderLinkingOut(files, folders));
      places.ExpectOutsideUntouched();
    });
  }

  void Run() const {
    for (const Entry& row : mRows) {
      SCOPED_TRACE(row.member);
      Watchdog watchdog(row.member, mRowBound);
      switch (row.expect) {
      case Expect::NilObject:
        EXPECT_THROW(row.call(), fw::NilObjectException);
        break;
      case Expect::OutOfBounds:
        EXPECT_THROW(row.call(), fw::OutOfBoundsException);
        break;
      case Expect::TypeMismatch:
        EXPECT_THROW(row.call(), fw::TypeMismatchException);
        break;
      case Expect::Raises:
        EXPECT_THROW(row.call(), fw::RuntimeException);
        break;
      case Expect::AnswersDefault:
        EXPECT_NO_THROW(row.call());
        break;
      case Expect::SendsNilOn:
        try {
          row.call();
        } catch (const fw::RuntimeException&) {
        }
        break;
      }
    }
  }

private:
  struct Entry {
    std::string member;
    Expect expect;
    std::function<void()> call;
  };

  // Ends the process, naming the row, when the row outlives its bound: a
  // call blocked in the kit cannot be taken back, and a test that hangs
  // would hold the whole run until its timeout without saying where.
  class Watchdog {
  public:
    Watchdog(std::string member, std::chrono::seconds bound)
        : mThread([this, member = std::move(member), bound] {
            std::unique_lock lock(mMutex);
            if (!mEnded.wait_for(lock, bound, [this] { return mDone; })) {
              std::fprintf(stderr, "Sweep row %s did not return within %lld s\n", member.c_str(),
                           static_cast<long long>(bound.count()));
              std::fflush(stderr);
              std::_Exit(EXIT_FAILURE);
            }
          }) {}
    ~Watchdog() {
      {
        std::lock_guard lock(mMutex);
        mDone = true;
      }
      mEnded.notify_one();
      mThread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    std::mutex mMutex;
    std::condition_variable mEnded;
    bool mDone = false;
    std::thread mThread;
  };

  template <typename Value>
  static std::function<void(const Value&)> Checked(const Places& places, const std::function<void(const Value&)>& call) {
    return [&places, call](const Value& value) {
      try {
        call(value);
      } catch (...) {
        places.ExpectUntouched();
        throw;
      }
      places.ExpectUntouched();
    };
  }

  template <typename Value>
  static std::function<void(const Value&)> Ordinary(const Places& places, const std::string& name,
                                                    const std::function<void(const Value&)>& call) {
    const auto checked = Checked(places, call);
    return [&places, name, checked](const Value& value) {
      const std::string target = places.Ordinary(name);
      const bool nothingLay = !std::filesystem::exists(std::filesystem::symlink_status(target));
      {
        fw::testing_support::WorkingFolder in(places.Folder());
        checked(value);
      }
      std::error_code ignored;
      if (nothingLay) std::filesystem::remove_all(target, ignored);
    };
  }

  std::chrono::seconds mRowBound;
  std::vector<Entry> mRows;
};

} // namespace Cocoa::Sweep

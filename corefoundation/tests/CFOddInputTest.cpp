// What a caller actually hands the wrappers: each table's rows are inputs on
// which GNUstep raises, crashes or answers wrongly, and each asserts the
// wrapper's answer for them. None may end the process.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "bridge/Exceptions.h"
#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFBundle.h"
#include "corefoundation/CFDate.h"
#include "corefoundation/CFDictionary.h"
#include "corefoundation/CFRunLoop.h"
#include "corefoundation/CFString.h"
#include "corefoundation/CFURL.h"
#include "corefoundation/tests/ScopedTemporaryFolder.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"

namespace CoreFoundation {
namespace {

class CFOddInputTest : public Cocoa::PooledTest {
protected:
  testing::ScopedTemporaryFolder mFolder;
};

// The eight bytes of a double, most significant first, as a binary property list stores them.
std::string BigEndianBytes(double value) {
  uint64_t bits = std::bit_cast<uint64_t>(value);
  std::string bytes;
  for (int shift = 56; shift >= 0; shift -= 8) bytes += char((bits >> shift) & 0xFF);
  return bytes;
}

// A binary property list whose one object is a date.
std::string DatePropertyList(double absoluteTime) {
  std::string data = "bplist00";
  data += "\x33" + BigEndianBytes(absoluteTime); // at 8
  data += "\x08";                                // the offset table, at 17
  data += std::string(6, '\0') + "\x01\x01" + std::string(7, '\0') + "\x01" + std::string(8, '\0') +
          std::string(7, '\0') + "\x11";
  return data;
}

TEST_F(CFOddInputTest, DatesOfNoMomentAreNil) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Row {
    double at;
    bool made;
  } const rows[] = {{nan, false}, {-nan, false}, {inf, true}, {-inf, true}, {12.5, true}, {-3061152000.0, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.at);
    CFDate date(row.at);
    EXPECT_EQ(bool(date), row.made);
    auto read = CFDate::CreateFromPListString(DatePropertyList(row.at));
    EXPECT_EQ(bool(read), row.made);
    if (row.made) {
      EXPECT_EQ(date.AbsoluteTime(), row.at);
      EXPECT_EQ(read->AbsoluteTime(), row.at);
    }
  }
}

// A bookmark stores the values it was asked for by the system's key; a date made NaN is tampered data.
TEST_F(CFOddInputTest, BookmarkHoldingADateOfNoMomentIsNoBookmark) {
  mFolder.WriteFile("notes.txt", "x");
  std::string data = CFURL::CreateBookmarkData(mFolder.Item("notes.txt"), 0, {"NSURLContentModificationDateKey"}, nullptr)
                         ->Data()
                         ->ToString();
  auto resolve = [](const std::string& bytes) {
    return CFURL::CreateByResolvingBookmarkData(fw::New<CFData>(fw::New<fw::MemoryBlock>(bytes)), 0, {}, nullptr);
  };
  ASSERT_EQ(resolve(data)->Path(true), mFolder.Path("notes.txt"));
  size_t at = 8;
  auto isDate = [&](size_t i) {
    if (uint8_t(data[i]) != 0x33 || i + 9 > data.size()) return false;
    uint64_t bits = 0;
    for (size_t b = 1; b <= 8; ++b) bits = bits << 8 | uint8_t(data[i + b]);
    const double seconds = std::bit_cast<double>(bits);
    return seconds > 7e8 && seconds < 2e9; // a moment of this century
  };
  while (at < data.size() && !isDate(at)) ++at;
  ASSERT_LT(at, data.size());
  data.replace(at + 1, 8, BigEndianBytes(std::numeric_limits<double>::quiet_NaN()));
  try {
    resolve(data);
    ADD_FAILURE() << "resolved";
  } catch (const MacOSError& error) {
    EXPECT_EQ(error.ErrorNumber(), 259);
  }
}

// The system's dictionaries copy their keys; a key that cannot be copied is refused, the dictionary unchanged.
TEST_F(CFOddInputTest, DictionaryKeysThatCannotBeCopiedAreRefused) {
  const fw::Ref<CFType> value = fw::New<CFString>("v");
  struct Row {
    const char* name;
    fw::Ref<CFType> key;
    bool held;
  } const rows[] = {
      {"string", fw::New<CFString>("k"), true},
      {"URL", fw::New<CFURL>("http://example.org/"), true},
      {"run loop", CFRunLoop::Current(), false},
      {"bundle", CFBundle::Application(), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(row.key && *row.key);
    CFMutableDictionary dictionary;
    if (row.held) {
      dictionary.SetValue(row.key, value);
      EXPECT_EQ(dictionary.Count(), 1);
      EXPECT_TRUE(dictionary.HasKey(row.key));
      EXPECT_EQ(CFDictionary({row.key}, {value}).Count(), 1);
    } else {
      EXPECT_THROW(dictionary.SetValue(row.key, value), fw::InvalidArgumentException);
      EXPECT_EQ(dictionary.Count(), 0);
      EXPECT_THROW(CFDictionary({row.key}, {value}), fw::InvalidArgumentException);
    }
  }
}

// A text with a scheme needs no base, whatever the base.
TEST_F(CFOddInputTest, TextWithASchemeOverASchemelessBaseIsItself) {
  for (const char* base : {"dir/", "/abs/", "?q", "//h/", ""})
    for (const char* text : {"http://other/", "mailto:y", "x:y"}) {
      SCOPED_TRACE(std::string(base) + " + " + text);
      auto url = fw::New<CFURL>(fw::New<CFURL>(base), text);
      EXPECT_EQ(url->StringValue(), text);
    }
  EXPECT_EQ(fw::New<CFURL>(fw::New<CFURL>("http://example.org/a/"), "b")->StringValue(), "http://example.org/a/b");
}

TEST_F(CFOddInputTest, ComponentsAsWritten) {
  struct Row {
    const char* text;
    const char* netLocation;
    int64_t port;
    const char* appended; // "" for no URL
  } const rows[] = {
      {"http://[::1]:8080/x", "[::1]:8080", 8080, "http://[::1]:8080/x/a%20b"},
      {"http://[::1]/", "[::1]", -1, "http://[::1]/a%20b"},
      {"http://a%40b:p%3Aw@h.org:81/x", "a%40b:p%3Aw@h.org:81", 81, "http://a%40b:p%3Aw@h.org:81/x/a%20b"},
      {"http://h:99999999999/", "h:99999999999", -1, "http://h:99999999999/a%20b"},
      {"http://h:65535/", "h:65535", 65535, "http://h:65535/a%20b"},
      {"http://h:65536/", "h:65536", -1, "http://h:65536/a%20b"},
      {"http://h/d?q=1#f", "h", -1, "http://h/d/a%20b?q=1#f"},
      {"file:", "", -1, "file:/a%20b"},
      {"file://", "", -1, "file:///a%20b"},
      {"file:///tmp/", "", -1, "file:///tmp/a%20b"},
      {"mailto:someone@example.org", "", -1, ""},
      {"urn:isbn:0451450523", "", -1, ""},
      {"data:,hello", "", -1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    auto url = fw::New<CFURL>(row.text);
    ASSERT_TRUE(*url);
    EXPECT_EQ(url->NetLocation(), row.netLocation);
    EXPECT_EQ(url->Port(), row.port);
    auto appended = url->AppendComponent("a b", false);
    EXPECT_EQ(bool(*appended), *row.appended != '\0');
    EXPECT_EQ(appended->StringValue(), row.appended);
  }
  EXPECT_EQ(fw::New<CFURL>("http://h/dir")->AppendComponent("sub", true)->StringValue(), "http://h/dir/sub/");
}

// GNUstep reads "%00" as the end of the path: such a URL would name the file before it.
TEST_F(CFOddInputTest, FilePathHoldingANulNamesNoFile) {
  mFolder.WriteFile("a", "twelve bytes");
  for (const char* tail : {"a%00b", "a%00", "a%00/"}) {
    SCOPED_TRACE(tail);
    auto url = fw::New<CFURL>("file://" + mFolder.Path(tail));
    ASSERT_TRUE(*url);
    EXPECT_EQ(url->Path(true), "");
    EXPECT_FALSE(url->Exists());
    EXPECT_EQ(url->FileSize(), nullptr);
    EXPECT_EQ(url->Name(), nullptr);
  }
  auto plain = fw::New<CFURL>("file://" + mFolder.Path("a"));
  EXPECT_EQ(plain->Path(true), mFolder.Path("a"));
  EXPECT_TRUE(plain->Exists());
}

} // namespace
} // namespace CoreFoundation

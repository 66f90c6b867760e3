#pragma once
// The framework date with the text forms the log and file names need.
#include "framework/Date.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace NativeSubclass {

class DateExtended : public fw::Date {
public:
  using fw::Date::Date;

  // YYYY-MM-DD_HH-MM-SS: no colon, so it can stand in a file name.
  std::string FileTimeStamp() const;

  // YYYY-MM-DDTHH:MM:SS followed by Z or ±hh:mm. The setter also takes a
  // year (YYYY), a month (YYYY-MM) or a day (YYYY-M-D); any other length than
  // those or 22 and more raises fw::UnsupportedFormatException and changes
  // nothing.
  std::string ISO8601() const;
  void SetISO8601(std::string_view text);

  // Ddd, D Mon YYYY HH:MM:SS ±hhmm
  std::string RFC2822() const;

  // HH:MM:SS. The setter assigns the pieces it finds, in order, then raises
  // fw::OutOfBoundsException for the first missing one.
  std::string SQLTime() const;
  void SetSQLTime(std::string_view text);

  // Seconds since 1970-01-01 00:00:00.
  double UnixEpoch() const;
  void SetUnixEpoch(double seconds);

  // YYYYMMDD and YYYYMMDDHHMMSS.
  std::string YMD() const;
  void SetYMD(std::string_view text);
  std::string YMDHMS() const;
  void SetYMDHMS(std::string_view text);

  // The text without its last `count` characters; all of it for a count of 0 or less.
  static std::string Chop(std::string_view text, int64_t count);

protected:
  // Zero-filled to at least `width` digits.
  static std::string Digits(int64_t value, int width);
  // A piece of text as a whole number, cut toward zero and held to int's range.
  static int Number(std::string_view piece);
};

} // namespace NativeSubclass

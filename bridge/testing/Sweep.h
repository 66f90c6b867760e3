#pragma once
// A sweep of a wrapper library's edges: a table of rows, each a member called
// on a real native object with Nil for an object parameter, or with -1 and a
// number past 32 bits for an index or count. Each row says what the member
// does then; a crash or a sanitizer report fails the run by itself.
//   Cocoa::Sweep::Table table;
//   table.Row("NSMenu::AddItem", Expect::NilObject, [&] { menu->AddItem(nullptr); });
//   table.Index("NSMenu::ItemAtIndex", Expect::AnswersDefault, [&](int64_t i) { EXPECT_FALSE(menu->ItemAtIndex(i)); });
//   table.Run();
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/Exceptions.h"

namespace Cocoa::Sweep {

inline constexpr int64_t kMinusOne = -1;
inline constexpr int64_t kPast32Bits = (int64_t{1} << 32) + 3;

enum class Expect {
  NilObject,      // raises fw::NilObjectException
  OutOfBounds,    // raises fw::OutOfBoundsException
  TypeMismatch,   // raises fw::TypeMismatchException
  Raises,         // raises a framework exception (a native one arrives as one too)
  AnswersDefault, // returns; the call checks the default it answered
  SendsNilOn,     // nil goes on to the native object: returns (the call checks what that did), or
                  // raises what the kit raises for nil as a framework exception
};

class Table {
public:
  // A row: a call with Nil (or an empty wrapper) for an object, or another
  // number a member must survive.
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

  void Run() const {
    for (const Entry& row : mRows) {
      SCOPED_TRACE(row.member);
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
  std::vector<Entry> mRows;
};

} // namespace Cocoa::Sweep

#pragma once
// The sweep tests' table: each row names a wrapper member, calls it on a real
// native object with an absent object or an index no native parameter holds,
// and says what the member must do then.
//   RunSweep({
//       Raises<fw::OutOfBoundsException>("CFArray::Value(-1)", [&] { array->Value(-1); }),
//       Answers("NSString::HasPrefix(Nil)", [&] { EXPECT_FALSE(text->HasPrefix(nullptr)); }),
//       SendsNil("NSSet(Nil array)", [&] { EXPECT_EQ(NSSet(fw::Ref<NSArray>()).Count(), 0u); }),
//   });
// An Answers or SendsNil row checks the answer itself; a row that raises
// something else, or anything that is no framework exception, fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/Exceptions.h"

namespace Cocoa {

// The index values every index, count and length parameter is swept with.
inline constexpr int64_t kMinusOne = -1;
inline constexpr int64_t kPast32Bits = (int64_t(1) << 32) + 3;
inline constexpr int64_t kSweptIndexes[] = {kMinusOne, kPast32Bits};

struct SweepRow {
  std::string member;
  std::function<void(const std::string& member)> run;
};

namespace detail {
inline void ExpectNoException(const std::string& member, const std::function<void()>& call) {
  try {
    call();
  } catch (const fw::RuntimeException& e) {
    ADD_FAILURE() << member << " raised " << e.TypeName() << ": " << e.what();
  } catch (const std::exception& e) {
    ADD_FAILURE() << member << " raised a non-framework " << typeid(e).name() << ": " << e.what();
  } catch (...) {
    ADD_FAILURE() << member << " raised something that is no exception class of ours";
  }
}
} // namespace detail

// The member refuses with the framework exception E.
template <class E> SweepRow Raises(std::string member, std::function<void()> call) {
  return {std::move(member), [call = std::move(call)](const std::string& name) {
            try {
              call();
              ADD_FAILURE() << name << " raised nothing, expected " << typeid(E).name();
            } catch (const E&) {
            } catch (const fw::RuntimeException& e) {
              ADD_FAILURE() << name << " raised " << e.TypeName() << " (" << e.what() << "), expected "
                            << typeid(E).name();
            } catch (const std::exception& e) {
              ADD_FAILURE() << name << " raised a non-framework " << typeid(e).name() << ": " << e.what();
            } catch (...) {
              ADD_FAILURE() << name << " raised something that is no exception class of ours";
            }
          }};
}

// The member answers its default (the call checks it).
inline SweepRow Answers(std::string member, std::function<void()> call) {
  return {std::move(member),
          [call = std::move(call)](const std::string& name) { detail::ExpectNoException(name, call); }};
}

// The member sends the absent object on as nil, as it is meant to (the call
// checks what the native side answered).
inline SweepRow SendsNil(std::string member, std::function<void()> call) {
  return Answers(std::move(member) + " [sends nil on]", std::move(call));
}

inline void RunSweep(const std::vector<SweepRow>& rows) {
  for (const SweepRow& row : rows) {
    SCOPED_TRACE(row.member);
    row.run(row.member);
  }
}

} // namespace Cocoa

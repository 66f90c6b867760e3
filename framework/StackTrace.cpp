/*
 * Turns return addresses into dotted routine names such as "fw.System.Log%%s". Capture only walks
 * the stack and stores addresses; the first call of Names runs NamesOf, which looks them up with
 * libbacktrace, falls back to dynamic symbols and leaves out system, runtime and exception
 * constructor frames. RoutineName rewrites one demangled signature, with DottedName for the name
 * and TypeCode for the parameters, and both cut their text with SplitTopLevel. Copies of a
 * captured stack share one State, so the costly lookup runs once for them together.
 */
#include "framework/StackTrace.h"
#include "framework/TypeNames.h"

#include <backtrace.h>
#include <cxxabi.h>
#include <dlfcn.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace fw {
namespace {

// Libraries whose frames say nothing about our code.
bool IsSystemModule(std::string_view path) {
  auto slash = path.rfind('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Prefixes rather than whole names, because a version usually follows: "libc.so" also matches
  // "libc.so.6".
  static constexpr std::array prefixes{"libc.so", "libc-",   "ld-linux",    "libstdc++", "libgcc_s",
                                       "libm.so", "libobjc", "libgnustep-", "libpthread", "libffi"};
  for (std::string_view prefix : prefixes)
    if (file.starts_with(prefix))
      return true;
  return false;
}

// Inlined pieces of the C++ library inside our own functions, and the C
// start-up code linked into the program.
bool IsRuntimeRoutine(std::string_view routine) {
  // The names tested are already in dotted form, hence "std." and not "std::". The percent sign in
  // "_start%" ends the name, so a routine called "_starter" is kept.
  return routine.starts_with("std.") || routine.starts_with("__gnu_cxx.") ||
         routine.starts_with("__cxa") || routine.starts_with("_start%");
}

void IgnoreError(void *, const char *, int) {}

// Depth of brackets, so separators inside template arguments, parameter
// lists and lambda names are not taken for top-level ones.
int BracketStep(char c) {
  if (c == '<' || c == '(' || c == '{' || c == '[')
    return 1;
  if (c == '>' || c == ')' || c == '}' || c == ']')
    return -1;
  return 0;
}

std::vector<std::string_view> SplitTopLevel(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  int depth = 0;
  size_t begin = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // "operator<" and friends are not brackets.
    bool wordStart =
        i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_');
    if (wordStart && text.substr(i).starts_with("operator")) {
      // Leaves i on the last letter of "operator"; the inner loop then swallows the symbol. In
      // "a::operator<" the '<' so never raises the depth, which would hide every separator after
      // it.
      i += 7;
      while (i + 1 < text.size() &&
             std::string_view("<>()[]=!+-*/&|^~%").find(text[i + 1]) != std::string_view::npos)
        ++i;
      continue;
    }
    depth += BracketStep(text[i]);
    if (depth == 0 && text.substr(i).starts_with(separator)) {
      parts.push_back(text.substr(begin, i - begin));
      // The loop's own step adds the last one: for "a::b" the match at 1 moves i to 2, and both
      // begin and the next i are 3.
      i += separator.size() - 1;
      begin = i + 1;
    }
  }
  // The last piece is added even when it is empty, so the result has at least one element; callers
  // use front() and back() without a test.
  parts.push_back(text.substr(begin));
  return parts;
}

std::string_view StripTemplateArguments(std::string_view name, std::string_view &arguments) {
  arguments = {};
  // The '>' of "operator>" or "operator->" closes no argument list.
  if (!name.ends_with('>') || name.starts_with("operator"))
    return name;
  int depth = 0;
  // Scans backwards for the '<' that pairs with the final '>', so nested lists stay whole:
  // "Map<int, Set<int>>" gives "Map" and the arguments "int, Set<int>". Without a pair the name
  // comes back unchanged and the arguments stay empty.
  for (size_t i = name.size(); i-- > 0;) {
    depth += BracketStep(name[i]);
    if (depth == 0) {
      arguments = name.substr(i + 1, name.size() - i - 2);
      return name.substr(0, i);
    }
  }
  return name;
}

std::string_view Strip(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

// "a::b::C<int>" -> "a.b.C"; lambdas become "lambda", anonymous namespaces vanish.
std::string DottedName(std::string_view qualified) {
  std::string dotted;
  // For example "f(int)::{lambda()#1}::operator()" has three parts and becomes
  // "f.lambda.operator()".
  for (std::string_view part : SplitTopLevel(qualified, "::")) {
    part = Strip(part);
    if (part == "(anonymous namespace)" || part.empty())
      continue;
    if (part.starts_with("{lambda"))
      part = "lambda";
    // The enclosing function of a local class or lambda: "f(int)" -> "f".
    if (part.ends_with(')') && !part.starts_with("operator"))
      part = part.substr(0, part.find('('));
    std::string_view ignored;
    part = StripTemplateArguments(part, ignored);
    if (!dotted.empty())
      dotted += '.';
    dotted += part;
  }
  return dotted;
}

std::string TypeCode(std::string_view type) {
  type = Strip(type);
  bool byRef = false;
  // Tested before the single '&', which would match as well. An rvalue reference gets the code of
  // a plain value, without the "&" mark.
  if (type.ends_with("&&")) {
    type = Strip(type.substr(0, type.size() - 2));
  } else if (type.ends_with('&')) {
    type = Strip(type.substr(0, type.size() - 1));
    byRef = true;
  }
  // The demangler writes const after the type, so this has to follow the removal of the reference:
  // "int const&" gives "i4", while "int&" gives "&i4".
  if (type.ends_with(" const")) {
    type = Strip(type.substr(0, type.size() - 6));
    byRef = false; // a const reference passes a value
  }
  if (type.starts_with("const "))
    type = Strip(type.substr(6));
  std::string code;
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> builtins{{
      {"bool", "b"},
      {"char", "i1"},
      {"signed char", "i1"},
      {"unsigned char", "u1"},
      {"short", "i2"},
      {"unsigned short", "u2"},
      {"int", "i4"},
      {"unsigned int", "u4"},
      {"long", "i8"},
      {"unsigned long", "u8"},
      {"long long", "i8"},
      {"unsigned long long", "u8"},
      {"float", "f4"},
      {"double", "f8"},
      {"long double", "f8"},
      {"fw::Color", "c"},
  }};
  for (auto [name, builtin] : builtins)
    if (type == name)
      code = builtin;
  std::string_view arguments;
  std::string_view base = StripTemplateArguments(type, arguments);
  // A code from the table is final; the empty branch keeps the class tests below from replacing
  // it.
  if (!code.empty()) {
  } else if (type.ends_with('*') || type.find('(') != std::string_view::npos) {
    // Any type with a parenthesis counts as a pointer, and this test precedes the class tests, so
    // "std::function<void (int)>" gives "p" too.
    code = "p";
  } else if (base == "std::__cxx11::basic_string" || base == "std::basic_string" ||
             base == "std::basic_string_view" || type == "std::string" ||
             type == "std::string_view") {
    code = "s";
  } else if (base == "std::vector") {
    // Only the element type counts; the allocator that the demangler writes after it is dropped. A
    // vector of int gives "A1i4", a vector of such vectors "A1A1i4".
    code = "A1" + TypeCode(SplitTopLevel(arguments, ",").front());
  } else if (base == "std::shared_ptr") {
    // The pointer takes the code of the object it holds: a shared_ptr to fw::Dictionary and a
    // plain fw::Dictionary both give "o<fw.Dictionary>".
    code = "o<" + DottedName(arguments) + ">";
  } else if (type == "...") {
    return {};
  } else {
    code = "o<" + DottedName(type) + ">";
  }
  return byRef ? "&" + code : code;
}

std::string Demangle(const char *symbol) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it must be released with free. A plain C
  // symbol does not demangle and is returned as it came.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(symbol, nullptr, nullptr, &status), &std::free);
  return status == 0 && demangled ? demangled.get() : symbol;
}

} // namespace

std::string DottedTypeName(const std::type_info& type) {
  std::string dotted = DottedName(Demangle(type.name()));
  return dotted.starts_with("fw.") ? dotted.substr(3) : dotted;
}

std::string RoutineName(std::string_view demangled) {
  // ABI tags ("[abi:cxx11]") say nothing to a reader.
  std::string untagged(demangled);
  // Every round erases at least the tag found, so the search from the start ends. A tag without
  // its closing bracket takes the rest of the text with it.
  for (auto tag = untagged.find("[abi:"); tag != std::string::npos; tag = untagged.find("[abi:")) {
    auto close = untagged.find(']', tag);
    untagged.erase(tag, close == std::string::npos ? std::string::npos : close - tag + 1);
  }
  // Only a view into untagged, which therefore must not change from here on.
  std::string_view text = Strip(untagged);
  // Has to go before the parenthesis tests: "f(int) [clone .cold]" ends in a bracket that belongs
  // to no signature.
  if (auto clone = text.find(" [clone"); clone != std::string_view::npos)
    text = text.substr(0, clone);
  // C symbols come without a parameter list.
  if (!text.ends_with(')') && text.find('(') == std::string_view::npos)
    return text.empty() ? std::string() : std::string(text) + "%%";
  // Cut qualifiers after the parameter list, then find where it opens.
  size_t close = text.rfind(')');
  if (close == std::string_view::npos)
    return {};
  int depth = 0;
  size_t open = close + 1;
  // Walks back from the last ')' to the '(' that pairs with it, so parentheses inside a parameter
  // do not mislead it: in "g(void (*)(int))" it stops at index 1, not at the inner ones.
  for (size_t i = close + 1; i-- > 0;) {
    depth += BracketStep(text[i]);
    if (depth == 0) {
      open = i;
      break;
    }
  }
  if (open > close || open == 0)
    return {};
  std::string_view name = text.substr(0, open);
  std::string_view parameters = text.substr(open + 1, close - open - 1);
  // A template function's name starts with its result type.
  auto words = SplitTopLevel(name, " ");
  if (words.size() > 1 && !words.back().starts_with("operator") &&
      !words[words.size() - 2].ends_with("operator"))
    name = words.back();
  std::string routine = DottedName(name);
  if (routine.empty())
    return {};
  // The result field between the two signs stays empty. With the codes added, "fw::f(char const*,
  // int&)" becomes "fw.f%%p&i4".
  routine += "%%";
  if (Strip(parameters) != "void")
    for (std::string_view parameter : SplitTopLevel(parameters, ","))
      if (!Strip(parameter).empty())
        routine += TypeCode(parameter);
  return routine;
}

// Lives behind a shared pointer because a once_flag can be neither copied nor moved, while
// captured stacks are copied freely.
struct CapturedStack::State {
  std::vector<uintptr_t> addresses;
  // Applied when the names are made, not at capture: it counts named frames after filtering, and
  // those are unknown until then.
  int skipFrames = 0;
  std::once_flag named;
  std::vector<std::string> names;
};

namespace {

// Names come from the debug information where there is some (it also knows
// local, inlined and split-off cold code), else from the dynamic symbols.
backtrace_state *DebugInformation() {
  // One state for the whole process, as libbacktrace has no call to free one and caches the debug
  // information in it. The argument 1 allows use from several threads.
  static backtrace_state *state = backtrace_create_state(nullptr, 1, &IgnoreError, nullptr);
  return state;
}

// "fw.NilObjectException.RuntimeException%%s" and the like: the constructors
// of an exception being made.
bool IsExceptionConstructor(const std::string &routine) {
  std::string name = routine.substr(0, routine.find('%'));
  auto last = name.rfind('.');
  if (last == std::string::npos)
    return false;
  std::string member = name.substr(last + 1);
  std::string owner = name.substr(0, last);
  // Without a further dot rfind gives npos, and npos + 1 is 0, so the whole owner is kept.
  owner = owner.substr(owner.rfind('.') + 1);
  return owner.ends_with("Exception") && (member == owner || member.ends_with("Exception"));
}

// One name per frame, inlined frames included, innermost first.
std::vector<std::string> NamesOf(const std::vector<uintptr_t> &addresses, int skipFrames) {
  // Carried through libbacktrace's untyped data pointer and shared by all addresses, so the skip
  // count runs on from one address to the next.
  struct Walk {
    std::vector<std::string> names;
    int skip;
    bool systemModule = false;
  } walk{{}, skipFrames};
  // Called for each function at an address, inlined ones before the function that holds them.
  // Returning 0 continues the walk, so a frame left out does not end it.
  auto frame = [](void *data, uintptr_t pc, const char *, int, const char *function) -> int {
    auto &walk = *static_cast<Walk *>(data);
    // A return address points after the call; look up the call itself.
    auto address = reinterpret_cast<void *>(pc - 1);
    Dl_info info{};
    bool found = dladdr(address, &info) != 0;
    if (found && info.dli_fname && IsSystemModule(info.dli_fname))
      return 0;
    if (!function)
      function = found ? info.dli_sname : nullptr;
    if (!function)
      return 0;
    std::string name = RoutineName(Demangle(function));
    if (name.empty() || IsRuntimeRoutine(name))
      return 0;
    // Applies only once skipping is over and before the first name is kept. CaptureStack's own
    // frame must be gone before the constructors are innermost; further out, such a frame is an
    // ordinary caller.
    if (walk.names.empty() && walk.skip == 0 && IsExceptionConstructor(name))
      return 0;
    if (walk.skip > 0)
      --walk.skip;
    else
      walk.names.push_back(std::move(name));
    return 0;
  };
  backtrace_state *state = DebugInformation();
  if (!state)
    return {};
  for (uintptr_t pc : addresses)
    backtrace_pcinfo(state, pc, frame, &IgnoreError, &walk);
  return walk.names;
}

} // namespace

// Kept out of line: the frame skipped below must be this function's own.
[[gnu::noinline]] CapturedStack CapturedStack::Capture(int skipFrames) {
  CapturedStack stack;
  stack.mState = std::make_shared<State>();
  stack.mState->skipFrames = skipFrames;
  auto add = [](void *data, uintptr_t pc) -> int {
    static_cast<std::vector<uintptr_t> *>(data)->push_back(pc);
    return 0;
  };
  if (backtrace_state *state = DebugInformation())
    backtrace_simple(state, 1, add, &IgnoreError, &stack.mState->addresses); // 1: this function
  return stack;
}

const std::vector<std::string> &CapturedStack::Names() const {
  static const std::vector<std::string> none;
  if (!mState)
    return none;
  // Threads that arrive together wait until the names are complete. They are not written again, so
  // the returned reference holds as long as some copy keeps the State.
  std::call_once(mState->named,
                 [this] { mState->names = NamesOf(mState->addresses, mState->skipFrames); });
  return mState->names;
}

// Returns a copy, because the captured stack that owns the names is a temporary.
std::vector<std::string> CaptureStack(int skipFrames) {
  // One more: this function.
  return CapturedStack::Capture(skipFrames + 1).Names();
}

} // namespace fw

/*
 * Answers text for a key in a language. Localized passes each request to a replaceable lookup,
 * which starts out as one that asks the shared store. The store is filled entry by entry or from
 * parsed ".strings" text, and falls back from a regional language to its parent, then to the
 * caller's default. With no language given, the store takes it from the environment.
 */
#include "framework/Localization.h"

#include "framework/Exceptions.h"
#include "framework/FolderItem.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace fw {

namespace {

// "pt-BR" and "pt_BR" name the same language.
std::string LanguageCode(std::string_view language) {
  std::string code(language);
  // Letter case is kept, so "pt-br" and "pt_BR" stay different languages.
  for (char& c : code)
    if (c == '-') c = '_';
  return code;
}

// Reads the entries of a ".strings" text: "key" = "text"; with C comments.
class StringsReader {
public:
  explicit StringsReader(std::string_view text) : mText(text) {
    // A UTF-8 byte order mark would otherwise fail as the first key's opening quote. Byte
    // positions in errors count from after it.
    if (mText.starts_with("\xEF\xBB\xBF")) mText.remove_prefix(3);
  }

  std::vector<std::pair<std::string, std::string>> Entries() {
    std::vector<std::pair<std::string, std::string>> entries;
    for (SkipBlanks(); mPosition < mText.size(); SkipBlanks()) {
      std::string key = Quoted();
      Expect('=');
      std::string text = Quoted();
      Expect(';');
      entries.emplace_back(std::move(key), std::move(text));
    }
    return entries;
  }

private:
  [[noreturn]] void Fail() const {
    throw UnsupportedFormatException("Malformed strings entry at byte " + std::to_string(mPosition) + ".");
  }

  void SkipBlanks() {
    while (mPosition < mText.size()) {
      const std::string_view rest = mText.substr(mPosition);
      if (rest.starts_with("/*")) {
        const size_t end = mText.find("*/", mPosition + 2);
        if (end == std::string_view::npos) Fail();
        mPosition = end + 2;
      } else if (rest.starts_with("//")) {
        const size_t end = mText.find('\n', mPosition);
        mPosition = end == std::string_view::npos ? mText.size() : end + 1;
      } else if (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r' || rest.front() == '\n') {
        ++mPosition;
      } else {
        return;
      }
    }
  }

  // Blanks and comments may precede any token, because they are skipped here first.
  void Expect(char c) {
    SkipBlanks();
    if (mPosition >= mText.size() || mText[mPosition] != c) Fail();
    ++mPosition;
  }

  std::string Quoted() {
    Expect('"');
    std::string value;
    while (mPosition < mText.size() && mText[mPosition] != '"') {
      char c = mText[mPosition++];
      if (c == '\\') {
        if (mPosition >= mText.size()) Fail();
        c = mText[mPosition++];
        // Any other escaped character stands for itself. An escaped quote is consumed here, so the
        // loop never takes it for the end.
        if (c == 'n') c = '\n';
        else if (c == 't') c = '\t';
        else if (c == 'r') c = '\r';
      }
      value += c;
    }
    if (mPosition >= mText.size()) Fail();
    ++mPosition;
    return value;
  }

  std::string_view mText;
  size_t mPosition = 0;
};

std::string StoreLookup(std::string_view key, std::string_view defaultText, std::string_view language) {
  return LocalizedStrings().Lookup(key, defaultText, language);
}

LocalizedLookup& CurrentLookup() {
  static LocalizedLookup lookup = StoreLookup;
  return lookup;
}

} // namespace

void LocalizedStringStore::Set(std::string_view language, std::string_view key, std::string_view text) {
  mTexts[LanguageCode(language)].insert_or_assign(std::string(key), std::string(text));
}

void LocalizedStringStore::LoadStrings(std::string_view language, std::string_view contents) {
  // The whole text is parsed before the first Set, so a malformed entry throws with the store
  // unchanged. Of duplicate keys, the last wins.
  for (auto& [key, text] : StringsReader(contents).Entries()) Set(language, key, text);
}

void LocalizedStringStore::LoadStringsFile(std::string_view language, const FolderItem& file) {
  LoadStrings(language, file.ReadAllText());
}

void LocalizedStringStore::Clear() { mTexts.clear(); }

std::string LocalizedStringStore::Lookup(std::string_view key, std::string_view defaultText,
                                         std::string_view language) const {
  std::string code = LanguageCode(language.empty() ? UILanguage() : language);
  // Each pass drops the last "_" part: "zh_Hant_TW", "zh_Hant", "zh", then the default. The
  // fallback is per key, so a regional table may hold only its differences.
  for (;;) {
    if (auto texts = mTexts.find(code); texts != mTexts.end())
      if (auto text = texts->second.find(key); text != texts->second.end()) return text->second;
    const size_t region = code.rfind('_');
    if (region == std::string::npos) return std::string(defaultText);
    code.resize(region);
  }
}

LocalizedStringStore& LocalizedStrings() {
  static LocalizedStringStore store;
  return store;
}

std::string UILanguage() {
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string code(value);
    // "de_AT.UTF-8:en" becomes "de_AT.UTF-8", then "de_AT"; a missing separator leaves the code
    // whole.
    code = code.substr(0, code.find(':'));
    code = code.substr(0, code.find('.'));
    code = code.substr(0, code.find('@'));
    if (code.empty()) continue;
    // Ends the search with "en", even when a later variable names a language.
    if (code == "C" || code == "POSIX") break;
    return LanguageCode(code);
  }
  return "en";
}

std::string Localized(std::string_view key, std::string_view defaultText, std::string_view language) {
  return CurrentLookup()(key, defaultText, language);
}

LocalizedLookup SetLocalizedLookup(LocalizedLookup lookup) {
  // An empty lookup restores the store's, so Localized has one to call. The former lookup is
  // returned, letting a caller put it back.
  if (!lookup) lookup = StoreLookup;
  return std::exchange(CurrentLookup(), std::move(lookup));
}

} // namespace fw

#pragma once
// Localised texts. Every translatable word of the application is a
// LocalizedConstant: a key and an English default, looked up afresh on each
// call through the one replaceable lookup. The default lookup reads the
// process-wide store, which holds texts per language and key, set directly or
// loaded from UTF-8 ".strings" files ("key" = "text"; per line).
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace fw {

class FolderItem;

class LocalizedStringStore {
public:
  // Stores the text of `key` for `language` ("de", "pt_BR"; "pt-BR" is the same code).
  void Set(std::string_view language, std::string_view key, std::string_view text);
  // Adds the entries of a ".strings" text for `language`; raises
  // UnsupportedFormatException for a malformed entry (nothing is added then).
  void LoadStrings(std::string_view language, std::string_view contents);
  // The same for a file; its read errors pass on.
  void LoadStringsFile(std::string_view language, const FolderItem& file);
  void Clear();

  // The text stored for `key` in `language` (the empty code: UILanguage()),
  // trying the exact code, then its language part ("pt" for "pt_BR"); else
  // `defaultText` unchanged.
  std::string Lookup(std::string_view key, std::string_view defaultText, std::string_view language) const;

private:
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> mTexts;
};

// The process-wide store of the default lookup.
LocalizedStringStore& LocalizedStrings();

// The language of the user interface: the first of LANGUAGE (its first
// entry), LC_ALL, LC_MESSAGES and LANG that is set, without encoding or
// modifier ("de_DE.UTF-8" gives "de_DE"); "C", "POSIX" and nothing give "en".
std::string UILanguage();

// The lookup every localised constant goes through: key, default text,
// language code (empty for the user interface's).
using LocalizedLookup =
    std::function<std::string(std::string_view key, std::string_view defaultText, std::string_view language)>;
std::string Localized(std::string_view key, std::string_view defaultText, std::string_view language);
// Installs a lookup (an empty one restores the store's); returns the previous one.
LocalizedLookup SetLocalizedLookup(LocalizedLookup lookup);

// A named translatable text: its key is the declaring module's, class's or
// window's own name, ".", and the constant's name.
struct LocalizedConstant {
  std::string_view Key;
  std::string_view DefaultText;

  // Nothing is cached: every call asks the lookup again.
  std::string operator()(std::string_view language = {}) const { return Localized(Key, DefaultText, language); }
};

} // namespace fw

/*
 * Checks how a user-interface language is picked from the environment and how texts are then found
 * for it. Tests fill one shared string table, by hand or from strings text, and read it back
 * through Localized, which falls back to the text passed in. Constants take another route, through
 * a lookup that can be replaced. Environment, table and lookup all outlive a single test, so
 * whatever a test changes has to be put back.
 */
#include "framework/Localization.h"

#include <gtest/gtest.h>

#include "framework/Exceptions.h"
#include "framework/FolderItem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fw {
namespace {

// Sets or clears the locale variables for one test, then restores them.
class ScopedLocale {
public:
  explicit ScopedLocale(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      // getenv points into the environment itself, so the value is copied into a string before
      // unsetenv removes the variable.
      const char* old = std::getenv(name);
      mSaved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(name);
    }
    // All four variables are cleared by now, so the test sees exactly these values and nothing
    // from the machine it runs on.
    for (auto [name, value] : values) setenv(name, value, 1);
  }
  ~ScopedLocale() {
    // An empty optional means the variable was not set at all, which differs from being set to
    // empty text; the first is unset again, the second restored as "".
    for (auto& [name, value] : mSaved) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }

private:
  std::vector<std::pair<const char*, std::optional<std::string>>> mSaved;
};

class LocalizationTest : public ::testing::Test {
protected:
  // The table is shared by the whole process; strings left in it would answer lookups in later
  // tests that expect the default.
  void TearDown() override { LocalizedStrings().Clear(); }
};

TEST_F(LocalizationTest, UILanguageFollowsTheLocaleVariablesInOrder) {
  struct Case {
    std::initializer_list<std::pair<const char*, const char*>> variables;
    const char* language;
  };
  // Precedence runs LANGUAGE, LC_ALL, LC_MESSAGES, LANG. Anything from "." or "@" on is dropped, a
  // LANGUAGE list gives its first entry, and an empty LANGUAGE counts as unset.
  const Case cases[] = {
      {{}, "en"},
      {{{"LANG", "C.UTF-8"}}, "en"},
      {{{"LANG", "de_DE.UTF-8"}}, "de_DE"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR@euro"}}, "fr_FR"},
      {{{"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "es_ES.UTF-8"}}, "es_ES"},
      {{{"LC_ALL", "es_ES.UTF-8"}, {"LANGUAGE", "pt_BR:pt:en"}}, "pt_BR"},
      {{{"LANGUAGE", ""}, {"LANG", "it_IT"}}, "it_IT"},
  };
  for (const Case& c : cases) {
    ScopedLocale locale(c.variables);
    EXPECT_EQ(UILanguage(), c.language);
  }
}

TEST_F(LocalizationTest, LookupFindsTheLanguageThenItsBaseElseTheDefault) {
  // No "de_AT" strings are set, so a lookup with an empty language goes from de_AT to its base
  // "de".
  ScopedLocale locale({{"LANG", "de_AT.UTF-8"}});
  LocalizedStrings().Set("de", "Buttons.kSave", "Sichern");
  LocalizedStrings().Set("fr", "Buttons.kSave", "Enregistrer");
  LocalizedStrings().Set("pt-BR", "Buttons.kSave", "Salvar");
  EXPECT_EQ(Localized("Buttons.kSave", "Save", ""), "Sichern");
  EXPECT_EQ(Localized("Buttons.kSave", "Save", "fr"), "Enregistrer");
  EXPECT_EQ(Localized("Buttons.kSave", "Save", "fr_CA"), "Enregistrer");
  // The underscore form finds strings stored under "pt-BR", but plain "pt" below does not reach
  // out to a regional variant.
  EXPECT_EQ(Localized("Buttons.kSave", "Save", "pt_BR"), "Salvar");
  EXPECT_EQ(Localized("Buttons.kSave", "Save", "pt"), "Save");
  EXPECT_EQ(Localized("Buttons.kSave", "Save", "default"), "Save");
  EXPECT_EQ(Localized("Buttons.kOK", "OK", "de"), "OK");
}

TEST_F(LocalizationTest, StringsFilesAreReadAsUTF8WithCommentsAndEscapes) {
  auto folder = std::filesystem::temp_directory_path() / ("lw-strings-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "de.strings");
    // The file starts with a UTF-8 byte order mark. The doubled backslashes put \" and \n into it
    // as two characters each, so it is the loader that must turn them into a quote and a line
    // feed.
    out << "\xEF\xBB\xBF/* Buttons */\n\"Buttons.kCancel\" = \"Abbrechen\";\n"
           "// a line comment\n\"wndAbout.kVersion\"=\"Version \\\"%1\\\"\\n\";\n"
           "\"TimesAndDates.monthMarchLong\" = \"M\xC3\xA4rz\";\n";
  }
  LocalizedStrings().LoadStringsFile("de", FolderItem((folder / "de.strings").string()));
  EXPECT_EQ(Localized("Buttons.kCancel", "Cancel", "de"), "Abbrechen");
  EXPECT_EQ(Localized("wndAbout.kVersion", "Version", "de"), "Version \"%1\"\n");
  EXPECT_EQ(Localized("TimesAndDates.monthMarchLong", "March", "de"), "M\xC3\xA4rz");
  std::filesystem::remove_all(folder);
}

TEST_F(LocalizationTest, MalformedStringsAddNothing) {
  // In turn: no semicolon, no equals sign, an unclosed quote, an unclosed comment, an unquoted
  // key. Each follows a valid "x" entry, which must not be stored either: loading is all or
  // nothing.
  for (const char* text : {"\"a\" = \"b\"", "\"a\" \"b\";", "\"a\" = \"b;", "/* open", "a = \"b\";"}) {
    EXPECT_THROW(LocalizedStrings().LoadStrings("en", std::string("\"x\" = \"y\";\n") + text),
                 UnsupportedFormatException)
        << text;
    EXPECT_EQ(Localized("x", "default", "en"), "default") << text;
  }
}

TEST_F(LocalizationTest, ConstantsAskTheInstalledLookupEveryTimeAndPassItsFailures) {
  constexpr LocalizedConstant kSave{"Buttons.kSave", "Save"};
  int calls = 0;
  auto previous = SetLocalizedLookup([&](std::string_view key, std::string_view text, std::string_view language) {
    // Counted before the throw, so the failing call is included in the three expected below.
    ++calls;
    if (language == "xx") throw IOException("no texts");
    return std::string(key) + "|" + std::string(text) + "|" + std::string(language);
  });
  EXPECT_EQ(kSave("en"), "Buttons.kSave|Save|en");
  EXPECT_EQ(kSave(), "Buttons.kSave|Save|");
  EXPECT_THROW(kSave("xx"), IOException);
  EXPECT_EQ(calls, 3);
  // The lambda refers to the local calls, so it must be uninstalled before the test returns.
  SetLocalizedLookup(previous);
  EXPECT_EQ(kSave("en"), "Save");
}

} // namespace
} // namespace fw

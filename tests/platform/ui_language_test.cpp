// The user's UI language and the resource the loader chooses by it: locale
// settings as the environment gives them, against resources in U.S.
// English, German and French (the launcher's three); the order among
// sublanguages, neutral, U.S. English and any language; and the Win32
// surface over the process's own environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "module_table.h"
#include "res_writer.h"
#include "ui_language.h"
#include "windows.h"

namespace {

using testing_res::Id;
using testing_res::ResWriter;

// The three resource languages the loader chooses among here; kUs is also the result whenever
// nothing preferred is carried.
constexpr std::uint16_t kUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr std::uint16_t kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
constexpr std::uint16_t kFrench = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);

// The environment a case gives, through getenv's contract.
const std::map<std::string, std::string>* g_environment = nullptr;
// A getenv-shaped callback over g_environment, which LanguagesOf points at the current case's map.
// An absent name yields null, just as getenv does for an unset variable.
const char* Lookup(const char* name) {
    const auto it = g_environment->find(name);
    return it == g_environment->end() ? nullptr : it->second.c_str();
}

// Parses `environment` through Lookup. The map is read during the `from` call, so it must be alive
// for that call.
kernel::UiLanguages LanguagesOf(const std::map<std::string, std::string>& environment) {
    g_environment = &environment;
    return kernel::UiLanguages::from(Lookup);
}

// A two-byte payload holding the language id itself (copied in host byte order), so each stored
// entry carries its own language.
std::vector<std::byte> Data(std::uint16_t language) {
    std::vector<std::byte> out(2);
    std::memcpy(out.data(), &language, 2);
    return out;
}

// The language of the resource the loader's neutral request picks among
// `present`, for the given preference list; -1 for none.
int Chosen(const std::vector<std::uint16_t>& present, std::span<const std::uint16_t> preferences) {
    // Builds a resource directory with type 2, name 1 in every language of `present`. It then
    // makes a language-0 (neutral) request with the given preferences and reports the language of
    // the entry found. `miss` is filled by `find` but not examined.
    ResWriter writer;
    for (std::uint16_t language : present) writer.add(Id{2u}, Id{1u}, language, Data(language));
    const auto bytes = writer.bytes();
    const kernel::ResourceDirectory directory = kernel::ResourceDirectory::parse(bytes);
    kernel::LookupMiss miss{};
    const kernel::ResourceEntry* entry =
        directory.find(kernel::ResourceId::from_ordinal(2), kernel::ResourceId::from_ordinal(1), 0, preferences, miss);
    return entry ? entry->language : -1;
}

TEST(UiLanguage, LocaleSettingsChooseAmongUsEnglishGermanAndFrench) {
    // 300 'd' characters, used below as both an overlong LANG and an overlong LANGUAGE; neither
    // may name a language.
    const std::string long_value(300, 'd');
    struct Case {
        const char* what;
        std::map<std::string, std::string> environment;
        // The first entry of the preference list. It can be a language that is not carried, as
        // ja_JP gives its own id while the resource chosen is kUs.
        std::uint16_t first;  // GetUserDefaultUILanguage
        std::uint16_t chosen;
    };
    const Case cases[] = {
        {"nothing set", {}, kUs, kUs},
        {"de_DE", {{"LANG", "de_DE.UTF-8"}}, kGerman, kGerman},
        {"de_AT: the primary language's default", {{"LANG", "de_AT.UTF-8"}}, 0x0C07, kGerman},
        {"de_CH in LC_MESSAGES", {{"LC_MESSAGES", "de_CH.UTF-8"}}, 0x0807, kGerman},
        {"fr_CA", {{"LANG", "fr_CA.UTF-8"}}, 0x0C0C, kFrench},
        {"pt_BR: not carried", {{"LANG", "pt_BR.UTF-8"}}, 0x0416, kUs},
        {"ja_JP: not carried", {{"LANG", "ja_JP.UTF-8"}}, 0x0411, kUs},
        {"C", {{"LANG", "C"}}, kUs, kUs},
        {"C.UTF-8", {{"LANG", "C.UTF-8"}}, kUs, kUs},
        {"POSIX", {{"LC_ALL", "POSIX"}, {"LANG", "de_DE"}}, kUs, kUs},
        {"LC_ALL before LANG", {{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, kFrench, kFrench},
        {"LC_ALL before LC_MESSAGES", {{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "fr_FR"}}, kGerman, kGerman},
        {"an empty LC_ALL is not set", {{"LC_ALL", ""}, {"LANG", "fr_FR.UTF-8"}}, kFrench, kFrench},
        {"LANGUAGE before the locale", {{"LANGUAGE", "de"}, {"LANG", "fr_FR.UTF-8"}}, kGerman, kGerman},
        {"LANGUAGE beside an English locale", {{"LANGUAGE", "de"}, {"LANG", "en_US.UTF-8"}}, kGerman, kGerman},
        {"a LANGUAGE list: its first", {{"LANGUAGE", "fr:de"}, {"LANG", "en_GB.UTF-8"}}, kFrench, kFrench},
        {"a LANGUAGE list: the first carried",
         {{"LANGUAGE", "ja:pt_BR:de_AT:fr"}, {"LANG", "en_US.UTF-8"}},
         0x0411,
         kGerman},
        // gettext reads LANGUAGE only beside a locale other than C and POSIX.
        {"LANGUAGE alone: the C locale", {{"LANGUAGE", "de"}}, kUs, kUs},
        {"LANGUAGE under LC_ALL=C", {{"LANGUAGE", "fr"}, {"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, kUs, kUs},
        {"LANGUAGE under LANG=POSIX", {{"LANGUAGE", "fr:de"}, {"LANG", "POSIX"}}, kUs, kUs},
        {"LANGUAGE under LC_MESSAGES=C", {{"LANGUAGE", "de"}, {"LC_MESSAGES", "C"}}, kUs, kUs},
        {"LANGUAGE beside C.UTF-8, a locale of its own", {{"LANGUAGE", "fr"}, {"LANG", "C.UTF-8"}}, kFrench, kFrench},
        {"LANGUAGE beside LANG under an empty LC_ALL",
         {{"LANGUAGE", "fr"}, {"LC_ALL", ""}, {"LANG", "de_DE"}},
         kFrench,
         kFrench},
        {"LANGUAGE names, then the locale", {{"LANGUAGE", "ja"}, {"LANG", "fr_FR.UTF-8"}}, 0x0411, kFrench},
        {"an empty LANGUAGE", {{"LANGUAGE", ""}, {"LANG", "de_DE.UTF-8"}}, kGerman, kGerman},
        {"a LANGUAGE of colons", {{"LANGUAGE", ":::"}, {"LANG", "en_US"}}, kUs, kUs},
        {"de_DE@euro", {{"LANG", "de_DE@euro"}}, kGerman, kGerman},
        {"de_DE.ISO-8859-15@euro", {{"LANG", "de_DE.ISO-8859-15@euro"}}, kGerman, kGerman},
        {"an unknown territory: the language", {{"LANG", "fr_XX.UTF-8"}}, kFrench, kFrench},
        {"xx", {{"LANG", "xx"}}, kUs, kUs},
        {"xx_YY.UTF-8", {{"LANG", "xx_YY.UTF-8"}}, kUs, kUs},
        {"digits", {{"LANG", "12_34"}}, kUs, kUs},
        {"one letter", {{"LANG", "d"}}, kUs, kUs},
        {"a 300-character LANG", {{"LANG", long_value}}, kUs, kUs},
        {"a 300-character LANGUAGE", {{"LANGUAGE", long_value}, {"LANG", "fr_FR"}}, kFrench, kFrench},
        {"a long LANGUAGE list ending in German",
         {{"LANGUAGE",
           [] {
               // 100 "xx" entries and then "de". Because first is kGerman, unrecognised names take
               // no place in the list, and the parser must walk past all of them to reach German.
               std::string list;
               for (int i = 0; i < 100; ++i) list += "xx:";
               return list + "de";
           }()},
          {"LANG", "en_US.UTF-8"}},
         kGerman,
         kGerman},
    };
    // Every case chooses among the same three resources, so `chosen` shows how the list falls back
    // when its first entry is not carried.
    const std::vector<std::uint16_t> present = {kUs, kGerman, kFrench};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kernel::UiLanguages languages = LanguagesOf(c.environment);
        EXPECT_EQ(languages.first(), c.first);
        EXPECT_EQ(Chosen(present, languages.list()), c.chosen);
    }
}

// 19 names are given, but "de" and "de_DE" map to the same kGerman, so the duplicate is kept once
// and "fr" is second. The list is capped at sixteen, so counting de, fr, it, es, nl, sv, da, fi,
// pl, cs, hu, el, tr, ru, ja and ko makes Korean the last, and zh and pt are dropped.
TEST(UiLanguage, ManyNamedLanguagesKeepTheFirstSixteenOnce) {
    const std::map<std::string, std::string> environment = {
        {"LANGUAGE", "de:de_DE:fr:it:es:nl:sv:da:fi:pl:cs:hu:el:tr:ru:ja:ko:zh:pt"}, {"LANG", "en_US.UTF-8"}};
    const kernel::UiLanguages languages = LanguagesOf(environment);
    ASSERT_EQ(languages.list().size(), 16u);
    EXPECT_EQ(languages.list()[0], kGerman);
    EXPECT_EQ(languages.list()[1], kFrench);
    EXPECT_EQ(languages.list()[15], MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN));
}

TEST(UiLanguage, TheOrderAmongSublanguagesNeutralUsEnglishAndTheRest) {
    const std::uint16_t austrian = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_AUSTRIAN);
    const std::uint16_t swiss = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_SWISS);
    const std::uint16_t japanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
    const std::uint16_t british = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK);
    struct Case {
        const char* what;
        std::vector<std::uint16_t> preferences;
        std::vector<std::uint16_t> present;
        int chosen;
    };
    // `present` is ordered differently from the expected answer in most cases, so a pick of the
    // first or last entry present would fail. The rank runs: exact language, its primary's
    // default, any sublanguage, neutral 0x0000 above all of these, the user-default form, U.S.
    // English, any English, then the first entry present.
    const Case cases[] = {
        {"the UI language itself", {austrian}, {kGerman, austrian, kUs}, austrian},
        {"then its primary language's default", {austrian}, {swiss, kGerman, kUs}, kGerman},
        {"then any sublanguage of it", {austrian}, {kUs, swiss}, swiss},
        {"the neutral resource before all", {kGerman}, {kGerman, 0x0000, kUs}, 0x0000},
        {"the user-default form after the UI language", {kGerman}, {0x0400, kGerman}, kGerman},
        {"the user-default form before U.S. English", {japanese}, {kUs, 0x0400}, 0x0400},
        {"U.S. English for a language not carried", {japanese}, {kGerman, kUs, kFrench}, kUs},
        {"then any English", {japanese}, {kGerman, british}, british},
        {"then the first there is", {japanese}, {kFrench, kGerman}, kFrench},
        {"the second UI language before U.S. English", {japanese, kFrench}, {kUs, kGerman, kFrench}, kFrench},
        {"the first UI language before the second", {kFrench, kGerman}, {kGerman, kFrench}, kFrench},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Chosen(c.present, c.preferences), c.chosen);
    }
}

// The Win32 surface reads the process's environment: LoadString,
// FindResource and the UI language follow it once it is read again.
TEST(UiLanguage, TheProcessEnvironmentChoosesTheStringsAndTheResources) {
    // A module with string 1 in the three languages.
    auto block = [](const std::u16string& text) {
        std::vector<std::byte> out;
        for (unsigned i = 0; i < 16; ++i) {
            const std::u16string s = i == 1 ? text : u"";
            ResWriter::put16(out, static_cast<std::uint16_t>(s.size()));
            for (char16_t ch : s) ResWriter::put16(out, ch);
        }
        return out;
    };
    const auto bytes = ResWriter()
                           .add(Id{6u}, Id{1u}, kUs, block(u"Exit"))
                           .add(Id{6u}, Id{1u}, kGerman, block(u"Beenden"))
                           .add(Id{6u}, Id{1u}, kFrench, block(u"Quitter"))
                           .bytes();
    const kernel::ResourceModule module(bytes);
    const char* const variables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // Records each of the four variables (nullopt when unset) so the loop after the cases can
    // restore the process environment exactly.
    std::map<std::string, std::optional<std::string>> saved;
    for (const char* v : variables)
        saved[v] = std::getenv(v) ? std::optional<std::string>(std::getenv(v)) : std::nullopt;
    struct Case {
        const char* lang;
        const char* text;
        LANGID language;
    };
    const Case cases[] = {{"de_DE.UTF-8", "Beenden", kGerman},
                          {"fr_CA.UTF-8", "Quitter", 0x0C0C},
                          {"C", "Exit", kUs},
                          {"ja_JP.UTF-8", "Exit", 0x0411}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        // All four variables are cleared so that LANG alone decides. The Win32 calls follow the
        // change only after reread_ui_languages.
        for (const char* v : variables) unsetenv(v);
        setenv("LANG", c.lang, 1);
        kernel::reread_ui_languages();
        EXPECT_EQ(GetUserDefaultUILanguage(), c.language);
        EXPECT_EQ(GetThreadUILanguage(), c.language);
        char text[32] = {};
        // LoadStringA returns the number of characters copied, not counting the terminator.
        EXPECT_EQ(LoadStringA(module.handle(), 1, text, sizeof text), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(text, c.text);
        // FindResourceExA names its language and ignores the user's.
        HRSRC us = FindResourceExA(module.handle(), RT_STRING, MAKEINTRESOURCEA(1), kUs);
        ASSERT_NE(us, nullptr);
        EXPECT_EQ(std::memcmp(LockResource(LoadResource(module.handle(), us)), "\x00\x00\x04\x00", 4), 0);
    }
    for (const char* v : variables) {
        if (saved[v]) setenv(v, saved[v]->c_str(), 1);
        else unsetenv(v);
    }
    // Read again after restoring, so later tests see the process's real languages.
    kernel::reread_ui_languages();
}

}  // namespace

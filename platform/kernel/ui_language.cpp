// The user's UI languages from the environment, the one table from locale
// names to language identifiers, and their Win32 surface:
// GetUserDefaultUILanguage and GetThreadUILanguage.
#include "ui_language.h"

#include <cstdlib>

#include "drive_map.h"
#include "winnls.h"

namespace kernel {
namespace {

// A language of the locale names ("de", ISO 639), with a territory (ISO
// 3166, "AT") or with none for the language's default identifier.
struct LocaleLanguage {
    std::string_view language;
    std::string_view territory;
    std::uint16_t id;
};

// Packs the sublanguage above the ten bits of the primary language, the same layout
// ResourceDirectory::find splits with & 0x3FF and << 10; for example primary 5 with sublanguage 2
// gives 2 << 10 | 5 = 0x805.
constexpr std::uint16_t id(unsigned primary, unsigned sub) { return static_cast<std::uint16_t>(sub << 10 | primary); }

// Searched linearly and without regard to case: a row whose territory matches wins wherever it
// stands, and otherwise the language's row with an empty territory is the fallback, so each
// language needs exactly one such row.
constexpr LocaleLanguage kLocaleLanguages[] = {
    {"ar", "", id(LANG_ARABIC, SUBLANG_DEFAULT)},
    {"be", "", id(LANG_BELARUSIAN, SUBLANG_DEFAULT)},
    {"bg", "", id(LANG_BULGARIAN, SUBLANG_DEFAULT)},
    {"ca", "", id(LANG_CATALAN, SUBLANG_DEFAULT)},
    {"cs", "", id(LANG_CZECH, SUBLANG_DEFAULT)},
    {"da", "", id(LANG_DANISH, SUBLANG_DEFAULT)},
    {"de", "", id(LANG_GERMAN, SUBLANG_GERMAN)},
    {"de", "AT", id(LANG_GERMAN, SUBLANG_GERMAN_AUSTRIAN)},
    {"de", "CH", id(LANG_GERMAN, SUBLANG_GERMAN_SWISS)},
    {"de", "LI", id(LANG_GERMAN, SUBLANG_GERMAN_LIECHTENSTEIN)},
    {"de", "LU", id(LANG_GERMAN, SUBLANG_GERMAN_LUXEMBOURG)},
    {"el", "", id(LANG_GREEK, SUBLANG_DEFAULT)},
    {"en", "", id(LANG_ENGLISH, SUBLANG_ENGLISH_US)},
    {"en", "AU", id(LANG_ENGLISH, SUBLANG_ENGLISH_AUS)},
    {"en", "CA", id(LANG_ENGLISH, SUBLANG_ENGLISH_CAN)},
    {"en", "GB", id(LANG_ENGLISH, SUBLANG_ENGLISH_UK)},
    {"en", "IE", id(LANG_ENGLISH, SUBLANG_ENGLISH_EIRE)},
    {"en", "NZ", id(LANG_ENGLISH, SUBLANG_ENGLISH_NZ)},
    {"en", "ZA", id(LANG_ENGLISH, SUBLANG_ENGLISH_SOUTH_AFRICA)},
    {"es", "", id(LANG_SPANISH, SUBLANG_SPANISH_MODERN)},
    {"es", "MX", id(LANG_SPANISH, SUBLANG_SPANISH_MEXICAN)},
    {"et", "", id(LANG_ESTONIAN, SUBLANG_DEFAULT)},
    {"fi", "", id(LANG_FINNISH, SUBLANG_DEFAULT)},
    {"fr", "", id(LANG_FRENCH, SUBLANG_FRENCH)},
    {"fr", "BE", id(LANG_FRENCH, SUBLANG_FRENCH_BELGIAN)},
    {"fr", "CA", id(LANG_FRENCH, SUBLANG_FRENCH_CANADIAN)},
    {"fr", "CH", id(LANG_FRENCH, SUBLANG_FRENCH_SWISS)},
    {"fr", "LU", id(LANG_FRENCH, SUBLANG_FRENCH_LUXEMBOURG)},
    {"fr", "MC", id(LANG_FRENCH, SUBLANG_FRENCH_MONACO)},
    {"he", "", id(LANG_HEBREW, SUBLANG_DEFAULT)},
    {"hr", "", id(LANG_CROATIAN, SUBLANG_DEFAULT)},
    {"hu", "", id(LANG_HUNGARIAN, SUBLANG_DEFAULT)},
    {"id", "", id(LANG_INDONESIAN, SUBLANG_DEFAULT)},
    {"is", "", id(LANG_ICELANDIC, SUBLANG_DEFAULT)},
    {"it", "", id(LANG_ITALIAN, SUBLANG_ITALIAN)},
    {"it", "CH", id(LANG_ITALIAN, SUBLANG_ITALIAN_SWISS)},
    {"ja", "", id(LANG_JAPANESE, SUBLANG_DEFAULT)},
    {"ko", "", id(LANG_KOREAN, SUBLANG_KOREAN)},
    {"lt", "", id(LANG_LITHUANIAN, SUBLANG_DEFAULT)},
    {"lv", "", id(LANG_LATVIAN, SUBLANG_DEFAULT)},
    {"nb", "", id(LANG_NORWEGIAN, SUBLANG_NORWEGIAN_BOKMAL)},
    {"nl", "", id(LANG_DUTCH, SUBLANG_DUTCH)},
    {"nl", "BE", id(LANG_DUTCH, SUBLANG_DUTCH_BELGIAN)},
    {"nn", "", id(LANG_NORWEGIAN, SUBLANG_NORWEGIAN_NYNORSK)},
    {"no", "", id(LANG_NORWEGIAN, SUBLANG_NORWEGIAN_BOKMAL)},
    {"pl", "", id(LANG_POLISH, SUBLANG_DEFAULT)},
    {"pt", "", id(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN)},
    {"pt", "PT", id(LANG_PORTUGUESE, SUBLANG_PORTUGUESE)},
    {"ro", "", id(LANG_ROMANIAN, SUBLANG_DEFAULT)},
    {"ru", "", id(LANG_RUSSIAN, SUBLANG_DEFAULT)},
    {"sk", "", id(LANG_SLOVAK, SUBLANG_DEFAULT)},
    {"sl", "", id(LANG_SLOVENIAN, SUBLANG_DEFAULT)},
    {"sq", "", id(LANG_ALBANIAN, SUBLANG_DEFAULT)},
    {"sv", "", id(LANG_SWEDISH, SUBLANG_SWEDISH)},
    {"sv", "FI", id(LANG_SWEDISH, SUBLANG_SWEDISH_FINLAND)},
    {"th", "", id(LANG_THAI, SUBLANG_DEFAULT)},
    {"tr", "", id(LANG_TURKISH, SUBLANG_DEFAULT)},
    {"uk", "", id(LANG_UKRAINIAN, SUBLANG_DEFAULT)},
    {"vi", "", id(LANG_VIETNAMESE, SUBLANG_DEFAULT)},
    {"zh", "", id(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)},
    {"zh", "HK", id(LANG_CHINESE, SUBLANG_CHINESE_HONGKONG)},
    {"zh", "SG", id(LANG_CHINESE, SUBLANG_CHINESE_SINGAPORE)},
    {"zh", "TW", id(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL)},
};

// The "C" and "POSIX" locales, the last resort of UiLanguages::from and the English step of the
// resource lookup all rely on kUsEnglish being this identifier; the build stops if they drift
// apart.
static_assert(kUsEnglish == id(LANG_ENGLISH, SUBLANG_ENGLISH_US));

// True for an empty view as well; language_of_locale rules that out by checking the length first.
bool letters(std::string_view s) {
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// The environment is read through a plain function pointer so that UiLanguages::from can be given
// any other lookup, such as a test's own table.
const char* process_environment(const char* name) { return std::getenv(name); }

// Built from the environment on first use; reread_ui_languages assigns into this same object, so
// callers of ui_languages() see the new list through the reference they already hold.
UiLanguages& process_languages() {
    static UiLanguages languages = UiLanguages::from(process_environment);
    return languages;
}

}  // namespace

// For example "de_AT.UTF-8@euro" is cut to "de_AT" and gives the AT row; "de_BE" has no BE row and
// falls back to the plain "de" row; "english" is too long and gives nullopt.
std::optional<std::uint16_t> language_of_locale(std::string_view name) {
    // language[_territory][.codeset][@modifier]
    name = name.substr(0, name.find_first_of(".@"));
    // Checked after the cut, so "C.UTF-8" also gives U.S. English.
    if (name == "C" || name == "POSIX") return kUsEnglish;
    const std::size_t underscore = name.find('_');
    const std::string_view language = name.substr(0, underscore);
    const std::string_view territory = underscore == std::string_view::npos ? "" : name.substr(underscore + 1);
    if (language.size() < 2 || language.size() > 3 || !letters(language)) return std::nullopt;
    const LocaleLanguage* fallback = nullptr;
    for (const LocaleLanguage& row : kLocaleLanguages) {
        if (!host::EqualsIgnoringCase(row.language, language)) continue;
        if (row.territory.empty()) fallback = &row;
        else if (host::EqualsIgnoringCase(row.territory, territory)) return row.id;
    }
    if (!fallback) return std::nullopt;
    return fallback->id;
}

// Keeps the first place of a language and drops repeats; once the list is full, further languages
// are dropped without notice.
void UiLanguages::add(std::uint16_t language) {
    for (std::size_t i = 0; i < count_; ++i)
        if (ids_[i] == language) return;
    if (count_ < ids_.size()) ids_[count_++] = language;
}

// The LANGUAGE entries come first in their own order, then the messages locale; with
// LANGUAGE="fr:de" and LANG="en_GB.UTF-8" the list is French, German, British English. An empty
// segment, as in "fr::de", names no language and is skipped.
UiLanguages UiLanguages::from(const char* (*lookup)(const char*)) {
    UiLanguages out;
    if (const char* list = lookup("LANGUAGE")) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            if (auto language = language_of_locale(rest.substr(0, colon))) out.add(*language);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    // The locale of messages: the first of these that is set and not empty.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(variable);
        // The first variable that is set ends the search even when its value names no known
        // language, so LC_ALL=xx hides LANG.
        if (!value || !*value) continue;
        if (auto language = language_of_locale(value)) out.add(*language);
        break;
    }
    // The list is never empty, so first() always has a language to give.
    if (out.count_ == 0) out.add(kUsEnglish);
    return out;
}

const UiLanguages& ui_languages() { return process_languages(); }

void reread_ui_languages() { process_languages() = UiLanguages::from(process_environment); }

}  // namespace kernel

extern "C" {

// Both return the same value: the first entry of the process-wide list, which holds no per-thread
// choice.
LANGID WINAPI GetUserDefaultUILanguage(void) { return kernel::ui_languages().first(); }

LANGID WINAPI GetThreadUILanguage(void) { return kernel::ui_languages().first(); }

}  // extern "C"

// The user's UI languages: the languages the user reads, in order of
// preference, as language identifiers. They come from the environment as
// desktop programs read it: the list in LANGUAGE ("fr:de"), then the locale
// of messages (the first set of LC_ALL, LC_MESSAGES and LANG), each name
// ("de_AT.UTF-8@euro") mapped to an identifier by one table. "C" and
// "POSIX" mean U.S. English; a name the table does not know is passed over.
// Internal to the layer; the Win32 surface over it is
// GetUserDefaultUILanguage and GetThreadUILanguage, and the resource loader
// orders its choice by it.
#ifndef KERNEL_UI_LANGUAGE_H
#define KERNEL_UI_LANGUAGE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kernel {

// U.S. English (LANG_ENGLISH, SUBLANG_ENGLISH_US): the language
// of "C" and "POSIX", and of the reference resource set the loader falls
// back on.
inline constexpr std::uint16_t kUsEnglish = 0x0409;

// The identifier of a locale name ("de", "de_AT", "fr_CA.UTF-8",
// "de_DE@euro", "C", "POSIX"), nullopt for a name the table does not know.
// A known language with a territory the table does not list gets that
// language's default identifier.
std::optional<std::uint16_t> language_of_locale(std::string_view name);

// The preference list: at most kMaxUiLanguages distinct identifiers, U.S.
// English alone when the environment names no language the table knows.
class UiLanguages {
public:
    static constexpr std::size_t kMaxUiLanguages = 16;

    // Reads the variables through `lookup` (getenv's contract: the value,
    // or nullptr when unset).
    static UiLanguages from(const char* (*lookup)(const char*));

    std::span<const std::uint16_t> list() const { return {ids_.data(), count_}; }
    std::uint16_t first() const { return ids_[0]; }

private:
    void add(std::uint16_t id);
    std::array<std::uint16_t, kMaxUiLanguages> ids_{};
    std::size_t count_ = 0;
};

// The process's preference list, read from its environment when first asked.
const UiLanguages& ui_languages();

// Reads the environment again, for a process that changed it (tests).
void reread_ui_languages();

}  // namespace kernel

#endif

// Fuzzes the reading of the user's UI languages from the environment: the
// input is the values of LANGUAGE, LC_ALL, LC_MESSAGES and LANG, split at
// zero bytes (a value missing at the end is unset). The list must hold at
// least one and at most kMaxUiLanguages identifiers, each once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui_language.h"

namespace {

std::string g_values[4];
std::size_t g_count = 0;

const char* Lookup(const char* name) {
    static const char* const kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    for (std::size_t i = 0; i < g_count; ++i)
        if (std::strcmp(name, kNames[i]) == 0) return g_values[i].c_str();
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_count = 0;
    const char* text = reinterpret_cast<const char*>(data);
    std::size_t at = 0;
    while (g_count < 4 && at < size) {
        const char* end = static_cast<const char*>(std::memchr(text + at, '\0', size - at));
        const std::size_t length = end ? static_cast<std::size_t>(end - (text + at)) : size - at;
        g_values[g_count++].assign(text + at, length);
        at += length + 1;
    }
    const kernel::UiLanguages languages = kernel::UiLanguages::from(Lookup);
    const auto list = languages.list();
    if (list.empty() || list.size() > kernel::UiLanguages::kMaxUiLanguages) std::abort();
    if (languages.first() != list[0]) std::abort();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (std::count(list.begin(), list.end(), list[i]) != 1) std::abort();
    return 0;
}

// FindResource and its companions, and LoadString, over the module's
// resource directory. A resource handle (HRSRC) is the address of its entry
// in the directory; the loaded handle (HGLOBAL) is the address of its data,
// so LockResource returns it unchanged, as Win32 does.
#include <algorithm>
#include <cstring>
#include <string>

#include "api_guard.h"
#include "code_page.h"
#include "module_table.h"
#include "ui_language.h"
#include "winbase.h"

namespace kernel {
namespace {

// A type or name as a caller passes it: an ordinal, "#123", or a string in
// the ANSI code page.
ResourceId to_resource_id(LPCSTR id) {
    if (IS_INTRESOURCE(id))
        return ResourceId::from_ordinal(static_cast<std::uint16_t>(reinterpret_cast<ULONG_PTR>(id)));
    if (id[0] == '#' && id[1] != '\0') {
        unsigned long value = 0;
        const char* p = id + 1;
        while (*p >= '0' && *p <= '9' && value <= 0xFFFF) value = value * 10 + static_cast<unsigned>(*p++ - '0');
        if (*p == '\0' && value <= 0xFFFF) return ResourceId::from_ordinal(static_cast<std::uint16_t>(value));
    }
    return ResourceId::from_name(decode(ansi_code_page(), id));
}

DWORD error_for(LookupMiss miss) {
    switch (miss) {
    case LookupMiss::no_resources: return ERROR_RESOURCE_DATA_NOT_FOUND;
    case LookupMiss::type: return ERROR_RESOURCE_TYPE_NOT_FOUND;
    case LookupMiss::name: return ERROR_RESOURCE_NAME_NOT_FOUND;
    case LookupMiss::language: return ERROR_RESOURCE_LANG_NOT_FOUND;
    }
    return ERROR_RESOURCE_DATA_NOT_FOUND;
}

HRSRC find(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
    const ResourceDirectory* directory = module_directory(module);
    if (!directory) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!type || !name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LookupMiss miss{};
    const ResourceEntry* entry =
        directory->find(to_resource_id(type), to_resource_id(name), language, ui_languages().list(), miss);
    if (!entry) {
        SetLastError(error_for(miss));
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
}

const ResourceEntry* entry_of(HRSRC resource) { return reinterpret_cast<const ResourceEntry*>(resource); }

// The text of string `id`, read in place from its block; nullopt where the
// block is missing or cut short (the last error then says why).
std::optional<std::u16string_view> load_string(HINSTANCE instance, UINT id) {
    HRSRC block = find(instance, RT_STRING, MAKEINTRESOURCEA(string_block_of(id)), 0);
    if (!block) return std::nullopt;
    return string_in_block(entry_of(block)->data, string_index_of(id));
}

}  // namespace
}  // namespace kernel

extern "C" {

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) try {
    return kernel::find(hModule, lpType, lpName, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HRSRC>(nullptr); }

HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage) try {
    return kernel::find(hModule, lpType, lpName, wLanguage);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<HRSRC>(nullptr); }

HGLOBAL WINAPI LoadResource(HMODULE /*hModule*/, HRSRC hResInfo) {
    if (!hResInfo) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return const_cast<std::byte*>(kernel::entry_of(hResInfo)->data.data());
}

LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

DWORD WINAPI SizeofResource(HMODULE /*hModule*/, HRSRC hResInfo) {
    if (!hResInfo) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(kernel::entry_of(hResInfo)->data.size());
}

// Resources live as long as their module; there is nothing to free.
BOOL WINAPI FreeResource(HGLOBAL /*hResData*/) { return TRUE; }

int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) try {
    if (!lpBuffer || cchBufferMax < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto text = kernel::load_string(hInstance, uID);
    if (cchBufferMax == 0) {
        // The caller asks for a read-only pointer to the text in the
        // resource (not terminated) instead of a copy.
        *reinterpret_cast<LPCWSTR*>(lpBuffer) = text && !text->empty() ? text->data() : nullptr;
        return text ? static_cast<int>(text->size()) : 0;
    }
    const std::size_t count = text ? std::min(text->size(), static_cast<std::size_t>(cchBufferMax - 1)) : 0;
    if (count) text->copy(lpBuffer, count);
    lpBuffer[count] = u'\0';
    return static_cast<int>(count);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<int>(0); }

int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) try {
    if (!lpBuffer || cchBufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto text = kernel::load_string(hInstance, uID);
    const unsigned page = kernel::ansi_code_page();
    const std::string bytes = text ? kernel::encode(page, *text, "?", nullptr) : std::string();
    // Cut to the buffer at a character boundary, so that no lead byte is
    // left without its trail byte.
    const std::size_t room = static_cast<std::size_t>(cchBufferMax - 1);
    std::size_t count = 0;
    while (count < bytes.size()) {
        const std::size_t next = count + kernel::char_length(page, bytes.c_str() + count);
        if (next > room) break;
        count = next;
    }
    std::memcpy(lpBuffer, bytes.data(), count);
    lpBuffer[count] = '\0';
    return static_cast<int>(count);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<int>(0); }

}  // extern "C"

// Fuzzes the resource directory with arbitrary .res bytes: parsing, then
// every lookup the loader offers on what was found (FindResourceA with
// each entry's type and name, its data, and LoadStringA, with room and cut
// short, for every string of every string-table block), under the code
// page the process runs with (WINLAYER_ACP).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "module_table.h"
#include "windows.h"

namespace {

// An entry's type or name as FindResourceA takes it.
std::string NameOf(const kernel::ResourceId& id) {
    if (id.is_ordinal) return {};
    std::string name;
    for (char16_t c : id.name) name.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return name;
}

LPCSTR Arg(const kernel::ResourceId& id, const std::string& name) {
    return id.is_ordinal ? MAKEINTRESOURCEA(id.ordinal) : name.c_str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A module's bytes start on a four-byte boundary, as a .res read into
    // memory does; the copy also ends exactly at the input's end.
    const std::vector<std::byte> bytes(reinterpret_cast<const std::byte*>(data),
                                       reinterpret_cast<const std::byte*>(data) + size);
    const kernel::ResourceModule module(bytes);
    const HMODULE handle = module.handle();
    std::uint32_t sum = 0;
    for (const kernel::ResourceEntry& e : module.directory().entries()) {
        const std::string type = NameOf(e.type), name = NameOf(e.name);
        if (HRSRC found = FindResourceA(handle, Arg(e.name, name), Arg(e.type, type))) {
            const auto* p = static_cast<const std::uint8_t*>(LockResource(LoadResource(handle, found)));
            const DWORD n = SizeofResource(handle, found);
            for (DWORD i = 0; p && i < n; ++i) sum += p[i];
        }
        if (e.type.is_ordinal && e.type.ordinal == 6 && e.name.is_ordinal && e.name.ordinal > 0) {
            const unsigned first = (e.name.ordinal - 1u) * 16u;
            for (unsigned id = first; id < first + 16; ++id) {
                // A roomy buffer and one that cuts most strings.
                char text[64], cut[4];
                sum += static_cast<std::uint32_t>(LoadStringA(handle, id, text, sizeof text));
                sum += static_cast<std::uint32_t>(LoadStringA(handle, id, cut, sizeof cut));
            }
        }
    }
    volatile std::uint32_t keep = sum;  // the reads are not optimised away
    (void)keep;
    return 0;
}

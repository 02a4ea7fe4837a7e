// Fuzzes icon and cursor resources: the input holds a group directory
// and an image, which the harness stores in a module as RT_GROUP_ICON 1
// and RT_ICON 1 (or the cursor types) and under every id the group names;
// then LoadIconA or LoadCursorA, GetIconInfo and DrawIconEx into a memory
// DC, and the module goes (taking the shared handle with it).
//
// Input: one byte (bit 0: cursor), two bytes of group length (little
// endian), the group, the image.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "module_table.h"
#include "res_writer.h"
#include "windows.h"

using testing_res::Id;
using testing_res::ResWriter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const bool cursor = (data[0] & 1) != 0;
    const std::size_t group_size = std::min<std::size_t>(data[1] | (data[2] << 8), size - 3);
    const std::vector<std::byte> group(reinterpret_cast<const std::byte*>(data + 3),
                                       reinterpret_cast<const std::byte*>(data + 3 + group_size));
    const std::vector<std::byte> image(reinterpret_cast<const std::byte*>(data + 3 + group_size),
                                       reinterpret_cast<const std::byte*>(data + size));
    const unsigned group_type = cursor ? 12 : 14;  // RT_GROUP_CURSOR, RT_GROUP_ICON
    const unsigned image_type = cursor ? 1 : 3;    // RT_CURSOR, RT_ICON
    std::set<unsigned> ids = {1};
    // The ids the group's entries name (the last word of each 14 bytes).
    for (std::size_t at = 6 + 12; at + 2 <= group.size() && ids.size() < 8; at += 14)
        ids.insert(std::to_integer<unsigned>(group[at]) | (std::to_integer<unsigned>(group[at + 1]) << 8));
    ResWriter res;
    res.add(Id{group_type}, Id{1u}, 1033, group);
    for (unsigned id : ids) res.add(Id{image_type}, Id{id}, 1033, image);
    const std::vector<std::byte> bytes = res.bytes();

    const kernel::ResourceModule module(bytes);
    HICON icon =
        cursor ? LoadCursorA(module.handle(), MAKEINTRESOURCEA(1)) : LoadIconA(module.handle(), MAKEINTRESOURCEA(1));
    if (!icon) return 0;
    ICONINFO info{};
    if (GetIconInfo(icon, &info)) {
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateCompatibleBitmap(dc, 48, 48);
    HGDIOBJ old = SelectObject(dc, canvas);
    DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    DrawIconEx(dc, 4, 4, icon, 40, 24, 0, nullptr, DI_NORMAL);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    return 0;
}

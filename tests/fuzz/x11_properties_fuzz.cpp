// Fuzzes the reading of window properties that other programs set: a
// property reply as Xlib hands it over (type, format and items from the
// input; 32-bit items widened to longs with sign extension, as Xlib does),
// decoded as 32-bit items and as bytes, then read as the work area of a
// current desktop and as a WM_CLASS value; and the same bytes as the raw
// GetProperty and QueryTree replies of the look at other windows and of
// the desktop's properties.
#include <fuzzer/FuzzedDataProvider.h>

#include <X11/Xatom.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "x11_property_values.h"
#include "x11_window_replies.h"

namespace {

using namespace display::x11;

constexpr Atom kTypes[] = {XA_CARDINAL, XA_WINDOW, XA_STRING, XA_ATOM, None};
constexpr int kFormats[] = {8, 16, 32, 0, 7};

// Xlib's layout of `bytes` as items of `format`.
std::vector<unsigned char> XlibItems(const std::vector<std::uint8_t>& bytes, int format, unsigned long* items) {
    std::vector<unsigned char> out;
    if (format == 32) {
        *items = bytes.size() / 4;
        out.resize(*items * sizeof(long));
        for (unsigned long i = 0; i < *items; ++i) {
            std::int32_t v;
            std::memcpy(&v, bytes.data() + i * 4, 4);
            const long widened = v;
            std::memcpy(out.data() + i * sizeof(long), &widened, sizeof widened);
        }
    } else if (format == 16) {
        *items = bytes.size() / 2;
        out.resize(*items * sizeof(short));
        if (*items > 0) std::memcpy(out.data(), bytes.data(), *items * 2);
    } else {
        *items = bytes.size();
        out.assign(bytes.begin(), bytes.end());
    }
    return out;
}

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const Atom type = in.PickValueInArray(kTypes);
    const Atom asked = in.PickValueInArray(kTypes);
    const int format = in.PickValueInArray(kFormats);
    const std::size_t most = in.ConsumeIntegralInRange<std::size_t>(0, 4096);
    const std::vector<std::uint8_t> desktop_bytes = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange(0, 8));
    const std::vector<std::uint8_t> bytes = in.ConsumeRemainingBytes<std::uint8_t>();

    unsigned long items = 0;
    const std::vector<unsigned char> stored = XlibItems(bytes, format, &items);
    // An item count beyond the data is not what Xlib gives, but is read no further than `most`.
    const PropertyReply reply{type, format, items, stored.empty() ? nullptr : stored.data()};
    const std::vector<std::uint32_t> card32 = Card32Items(reply, asked, most);
    Check(card32.size() <= std::min<std::size_t>(items, most));
    const std::string text = ByteItems(reply, asked, most);
    Check(text.size() <= most);

    unsigned long desktop_items = 0;
    const std::vector<unsigned char> desktop_stored = XlibItems(desktop_bytes, 32, &desktop_items);
    const PropertyReply desktop_reply{XA_CARDINAL, 32, desktop_items,
                                      desktop_stored.empty() ? nullptr : desktop_stored.data()};
    if (const auto area = WorkAreaOf(card32, Card32Items(desktop_reply, XA_CARDINAL, 1))) {
        Check(area->left >= 0 && area->right >= area->left && area->right <= 2 * 0xFFFF);
        Check(area->top >= 0 && area->bottom >= area->top && area->bottom <= 2 * 0xFFFF);
    }
    if (const auto cls = WmClassOf(text)) Check(cls->size() < text.size());

    const ReplyBytes raw(bytes.begin(), bytes.end());
    if (const auto cls = WmClassReply(raw)) Check(cls->size() + 32 <= raw.size());
    (void)PropertyTypeIs(raw, asked);
    Check(TreeReplyChildren(raw, most).size() <= std::min<std::size_t>(most, raw.size() / 4));
    Check(Card32Reply(raw, asked, most).size() <= std::min<std::size_t>(most, raw.size() / 4));
    return 0;
}

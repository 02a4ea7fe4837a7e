// Fuzzes the dialog template reader with arbitrary bytes, in both forms,
// and reads every field of what it accepts.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly size bytes, so that a read past the input goes past the end of its own
    // allocation.
    const std::vector<std::byte> bytes(reinterpret_cast<const std::byte*>(data),
                                       reinterpret_cast<const std::byte*>(data) + size);
    const auto tmpl = user::ParseDialogTemplate(bytes);
    // Rejected bytes end the run here; only the fields of an accepted template are read.
    if (!tmpl) return 0;
    std::size_t sum = tmpl->title.size() + tmpl->menu.name.size() + tmpl->window_class.name.size();
    if (tmpl->font) sum += tmpl->font->face.size() + tmpl->font->point_size;
    for (const user::DialogItem& item : tmpl->items) {
        sum += item.window_class.name.size() + item.text.name.size();
        for (std::byte b : item.creation_data) sum += std::to_integer<unsigned>(b);
        // Each item's class given as an ordinal is looked up, so the mapping sees every ordinal
        // the reader lets through.
        if (item.window_class.is_ordinal && user::SystemClassForOrdinal(item.window_class.ordinal)) sum += 1;
    }
    // The volatile store keeps the sum alive, so the reads that built it are not optimised away.
    volatile std::size_t keep = sum;
    (void)keep;
    return 0;
}

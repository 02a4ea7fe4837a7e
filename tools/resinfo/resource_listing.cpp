// Formatting of the resource listing.
#include "resource_listing.h"

#include <array>
#include <cstdio>
#include <utility>

namespace resinfo {
namespace {

// The standard resource type ordinals; any other ordinal prints as its number.
constexpr std::array<std::pair<std::uint16_t, const char*>, 12> kTypeNames = {{
    {1, "CURSOR"},
    {2, "BITMAP"},
    {3, "ICON"},
    {4, "MENU"},
    {5, "DIALOG"},
    {6, "STRING"},
    {9, "ACCELERATOR"},
    {10, "RCDATA"},
    {12, "GROUP_CURSOR"},
    {14, "GROUP_ICON"},
    {16, "VERSION"},
    {24, "MANIFEST"},
}};

std::string id_text(const kernel::ResourceId& id) {
    // Ordinals print in decimal; string names go through kernel::ResourceIdText.
    return id.is_ordinal ? std::to_string(id.ordinal) : kernel::ResourceIdText(id);
}

}  // namespace

std::string type_name(const kernel::ResourceId& type) {
    if (type.is_ordinal)
        for (const auto& [ordinal, name] : kTypeNames)
            if (ordinal == type.ordinal) return name;
    return id_text(type);
}

void write_listing(std::ostream& out, const kernel::ResourceDirectory& directory) {
    for (const kernel::ResourceEntry& e : directory.entries()) {
        // A fixed 160-byte line: snprintf cuts a longer line short, dropping its newline.
        std::array<char, 160> line{};
        // Columns: type left-aligned in 12, name left-aligned in 8, language right-aligned in 5,
        // size right-aligned in 8.
        std::snprintf(line.data(), line.size(), "%-12s %-8s %5u %8zu\n", type_name(e.type).c_str(),
                      id_text(e.name).c_str(), static_cast<unsigned>(e.language), e.data.size());
        out << line.data();
    }
}

}  // namespace resinfo

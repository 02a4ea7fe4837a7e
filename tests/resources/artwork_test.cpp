// The launcher's artwork as compiled into the executable, judged on its
// decoded pixels. The rules every artwork must follow (ArtworkRules): four
// pictures of the window's size that the layer decodes, each lit picture
// changing only its own button, inside that button's hotspot, an icon and a
// hand cursor with its hotspot on the hand. The demo artwork's own design
// (DemoArtwork): the plain panel, the photograph beside it, the silver
// pills and their blue lit labels, the shape of the hand and of the icon;
// those run only while res/ holds the demo artwork (demo_artwork.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "demo_artwork.h"
#include "dib.h"
#include "resource.h"
#include "windows.h"

namespace {

using Bytes = std::span<const BYTE>;

Bytes resource(LPCSTR type, unsigned id) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (!info) return {};
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, info)));
    return Bytes(data, SizeofResource(module, info));
}

unsigned long u32(Bytes b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<unsigned long>(b[at + 3]) << 24;
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
    int spread() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

std::string str(Rgb c) {
    std::string out = "(";
    out += std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
    return out;
}
void PrintTo(const Rgb& c, std::ostream* os) { *os << str(c); }

constexpr Rgb kPanel{252, 252, 252};
constexpr int kWidth = 480, kHeight = 360;

// A 480 x 360 bitmap resource as the layer decodes it, addressed as
// displayed: y 0 is the top row.
class Picture {
public:
    explicit Picture(unsigned id) {
        const Bytes bytes = resource(RT_BITMAP, id);
        auto image = gdi::DecodePackedDib(bytes.data(), bytes.size());
        EXPECT_TRUE(image) << "bitmap " << id << " does not decode";
        if (!image) return;
        EXPECT_EQ(image->width, kWidth) << "bitmap " << id;
        EXPECT_EQ(image->height, kHeight) << "bitmap " << id;
        if (image->width == kWidth && image->height == kHeight) image_ = std::move(image);
    }
    bool valid() const { return image_.has_value(); }
    Rgb at(int x, int y) const {
        const std::uint32_t p = image_->pixels[static_cast<std::size_t>(y) * kWidth + x];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }

private:
    std::optional<gdi::DecodedImage> image_;
};

struct Rect {
    int left, top, right, bottom;  // inclusive
    bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct Button {
    const char* name;
    unsigned lit_picture;
    Rect pill;
};

// The buttons as the generator paints them (BUTTONS in tools/artgen/menu.py,
// made into this list when the build is configured).
const Button kButtons[] = {
#include "artwork_buttons.inc"
};

constexpr unsigned kPictures[] = {IDB_MENU_NORMAL, IDB_MENU_INSTALL, IDB_MENU_EXIT, IDB_MENU_BROWSE};

int difference(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// A change this large is a repaint, not a palette's rounding.
constexpr int kStrongChange = 64;

TEST(ArtworkRules, EachPictureIsOfTheWindowsSizeWithEightBitsAndAPalette) {
    for (unsigned id : kPictures) {
        SCOPED_TRACE("bitmap " + std::to_string(id));
        const Bytes bytes = resource(RT_BITMAP, id);
        ASSERT_GE(bytes.size(), 40u);
        EXPECT_EQ(bytes[14] | bytes[15] << 8, 8) << "bits per pixel";
        EXPECT_TRUE(u32(bytes, 16) == BI_RGB || u32(bytes, 16) == BI_RLE8) << "compression " << u32(bytes, 16);
        EXPECT_TRUE(Picture(id).valid());
    }
}

// A button lights inside its hotspot (the painted pill, rim included) and
// nowhere else: a lit picture that repainted the picture elsewhere (a button
// drawn away from its hotspot, another button lit) would flash that part as
// the pointer crosses the button. A few scattered pixels, one in a thousand,
// may differ strongly where each picture was given its own 256 colours.
TEST(ArtworkRules, EachLitPictureChangesOnlyItsOwnButton) {
    const Picture plain(IDB_MENU_NORMAL);
    ASSERT_TRUE(plain.valid());
    for (const Button& b : kButtons) {
        SCOPED_TRACE(b.name);
        const Picture lit(b.lit_picture);
        ASSERT_TRUE(lit.valid());
        int changed_inside = 0, strong_outside = 0;
        std::pair<int, int> first_outside;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int d = difference(plain.at(x, y), lit.at(x, y));
                if (b.pill.holds(x, y)) {
                    changed_inside += d > 0;
                } else if (d > kStrongChange && strong_outside++ == 0) {
                    first_outside = {x, y};
                }
            }
        EXPECT_LE(strong_outside, kWidth * kHeight / 1000)
            << "the lit picture changes " << strong_outside << " pixels outside its button, the first at "
            << first_outside.first << "," << first_outside.second;
        const int area = (b.pill.right - b.pill.left + 1) * (b.pill.bottom - b.pill.top + 1);
        EXPECT_GT(changed_inside * 10, area) << "the lit picture hardly changes its button";
    }
}

TEST(DemoArtwork, PanelIsPlainWhereNothingIsDrawn) {
    SKIP_UNLESS_DEMO_ARTWORK();
    // Above the logo, between logo and pills, between the pills and their
    // shadows, between the pills and the maker's marks, below the marks,
    // and the strip right of everything.
    const Rect plain[] = {
        {319, 0, 479, 12},    {319, 101, 479, 115}, {319, 166, 479, 173}, {319, 224, 479, 230},
        {319, 281, 479, 296}, {319, 348, 479, 359}, {472, 100, 479, 359},
    };
    for (unsigned id : kPictures) {
        const Picture pic(id);
        ASSERT_TRUE(pic.valid());
        for (const Rect& r : plain) {
            int wrong = 0;
            for (int y = r.top; y <= r.bottom; ++y)
                for (int x = r.left; x <= r.right; ++x)
                    if (!(pic.at(x, y) == kPanel) && wrong++ == 0)
                        ADD_FAILURE() << "bitmap " << id << ": " << str(pic.at(x, y)) << " at " << x << "," << y;
            EXPECT_EQ(wrong, 0) << "bitmap " << id << ", area from " << r.left << "," << r.top;
        }
    }
}

TEST(DemoArtwork, PhotographEndsAtColumn318) {
    SKIP_UNLESS_DEMO_ARTWORK();
    for (unsigned id : kPictures) {
        const Picture pic(id);
        ASSERT_TRUE(pic.valid());
        std::set<std::array<int, 3>> entries;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x <= 318; ++x) entries.insert({pic.at(x, y).r, pic.at(x, y).g, pic.at(x, y).b});
        EXPECT_GE(entries.size(), 150u) << "bitmap " << id << ": a photograph needs many colours";
        // Below the logo the photograph's last column is never the panel,
        // and where the panel is plain it starts right after it.
        for (int y = 100; y < kHeight; ++y) EXPECT_FALSE(pic.at(318, y) == kPanel) << "bitmap " << id << ", row " << y;
        for (int y : {105, 170, 228, 290, 355}) EXPECT_EQ(pic.at(319, y), kPanel) << "bitmap " << id << ", row " << y;
    }
}

TEST(DemoArtwork, PillsStandWhereTheHotspotsExpectThem) {
    SKIP_UNLESS_DEMO_ARTWORK();
    const Picture pic(IDB_MENU_NORMAL);
    ASSERT_TRUE(pic.valid());
    for (const Button& b : kButtons) {
        SCOPED_TRACE(b.name);
        const Rect& p = b.pill;
        // Left and right of the label the pill fills its rows exactly: the
        // panel is plain just above it, and silver from its top to its bottom row.
        for (int x : {330, 440}) {
            EXPECT_EQ(pic.at(x, p.top - 1), kPanel) << "above the pill at column " << x;
            for (int y = p.top; y <= p.bottom; ++y) {
                const Rgb c = pic.at(x, y);
                EXPECT_FALSE(c == kPanel) << x << "," << y;
                EXPECT_LE(c.spread(), 24) << "silver is nearly neutral at " << x << "," << y << ": " << str(c);
            }
        }
        // Its rounded ends reach columns left and right on the middle row:
        // grey rim there, the coloured photograph before it, the lighter shadow after.
        const int mid = (p.top + p.bottom) / 2;
        const Rgb left_rim = pic.at(p.left, mid), cloth = pic.at(p.left - 1, mid);
        const Rgb right_rim = pic.at(p.right, mid), shadow = pic.at(p.right + 1, mid);
        EXPECT_LE(left_rim.spread(), 24) << str(left_rim);
        EXPECT_GT(cloth.spread(), 40) << "photograph left of the pill: " << str(cloth);
        EXPECT_GT(difference(cloth, left_rim), 40) << str(cloth) << " beside rim " << str(left_rim);
        EXPECT_LE(right_rim.spread(), 24) << str(right_rim);
        EXPECT_GT(shadow.g, right_rim.g + 24) << "shadow " << str(shadow) << " beside rim " << str(right_rim);
        // The label: black capitals in the middle of the pill.
        int black = 0;
        for (int y = p.top + 10; y <= p.bottom - 10; ++y)
            for (int x = p.left + 40; x <= p.right - 40; ++x)
                black += std::max({pic.at(x, y).r, pic.at(x, y).g, pic.at(x, y).b}) < 48;
        EXPECT_GT(black, 150) << "label pixels";
    }
}

TEST(DemoArtwork, EachLitPictureTurnsItsLabelPaleBlueAndItsSilverBluer) {
    SKIP_UNLESS_DEMO_ARTWORK();
    const Picture plain(IDB_MENU_NORMAL);
    ASSERT_TRUE(plain.valid());
    for (const Button& b : kButtons) {
        SCOPED_TRACE(b.name);
        const Picture lit(b.lit_picture);
        ASSERT_TRUE(lit.valid());
        int strong_inside = 0, label = 0, label_blue = 0;
        long blue_shift = 0, metal = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgb before = plain.at(x, y), after = lit.at(x, y);
                if (!b.pill.holds(x, y)) continue;
                strong_inside += difference(before, after) > kStrongChange;
                const bool label_area = x >= b.pill.left + 40 && x <= b.pill.right - 40;
                if (label_area && std::max({before.r, before.g, before.b}) < 48) {
                    // A black letter turns pale blue.
                    ++label;
                    label_blue += after.b >= 200 && after.b > after.r + 16;
                } else if (x >= 322 && x <= 442 && before.spread() <= 24) {
                    ++metal;
                    blue_shift += (after.b - after.r) - (before.b - before.r);
                }
            }
        EXPECT_GT(strong_inside, 200) << "the lit label repaints its letters";
        ASSERT_GT(label, 0);
        EXPECT_GT(label_blue * 10, label * 9) << label_blue << " of " << label << " letter pixels pale blue";
        ASSERT_GT(metal, 0);
        EXPECT_GE(static_cast<double>(blue_shift) / metal, 8.0) << "the lit pill's silver turns bluer";
    }
}

TEST(DemoArtwork, OutsideTheLitButtonOnlyQuantisationDiffers) {
    SKIP_UNLESS_DEMO_ARTWORK();
    const Picture plain(IDB_MENU_NORMAL);
    ASSERT_TRUE(plain.valid());
    for (const Button& b : kButtons) {
        const Picture lit(b.lit_picture);
        ASSERT_TRUE(lit.valid());
        long sum = 0, count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (b.pill.holds(x, y)) continue;
                const Rgb p = plain.at(x, y), l = lit.at(x, y);
                sum += std::abs(p.r - l.r) + std::abs(p.g - l.g) + std::abs(p.b - l.b);
                count += 3;
            }
        const double mean = static_cast<double>(sum) / static_cast<double>(count);
        ::testing::Test::RecordProperty(std::string("mean_difference_") + b.name, std::to_string(mean));
        EXPECT_LT(mean, 2.0) << b.name << ": mean difference per channel outside the pill";
    }
}

// ---- Icon and cursor ------------------------------------------------------

// A 32 x 32 4-bit icon or cursor image (header, 16 colours, colour nibbles,
// AND mask), addressed as displayed.
class SmallImage {
public:
    SmallImage(Bytes image, std::size_t header_at) : bytes_(image.subspan(header_at)) {}
    Rgb at(int x, int y) const {
        const BYTE pair = bytes_[40 + 64 + (31 - y) * 16 + x / 2];
        const int entry = x % 2 ? pair & 0x0F : pair >> 4;
        return {bytes_[40 + 4 * entry + 2], bytes_[40 + 4 * entry + 1], bytes_[40 + 4 * entry]};
    }
    bool opaque(int x, int y) const {
        const BYTE bits = bytes_[40 + 64 + 512 + (31 - y) * 4 + x / 8];
        return !(bits & (0x80 >> (x % 8)));
    }

private:
    Bytes bytes_;
};

Bytes group_image(LPCSTR group_type, unsigned id, LPCSTR image_type, std::size_t size) {
    const Bytes group = resource(group_type, id);
    EXPECT_EQ(group.size(), 20u);
    if (group.size() != 20u) return {};
    const Bytes image = resource(image_type, group[6 + 12] | group[6 + 13] << 8);
    EXPECT_EQ(image.size(), size);
    return image.size() == size ? image : Bytes{};
}

TEST(DemoArtwork, CursorIsAGreyShadedWhiteHandPointingFromItsHotspot) {
    SKIP_UNLESS_DEMO_ARTWORK();
    const Bytes image = group_image(RT_GROUP_CURSOR, IDC_POINTER_HAND, RT_CURSOR, 748);
    ASSERT_FALSE(image.empty());
    const int hot_x = image[0] | image[1] << 8, hot_y = image[2] | image[3] << 8;
    const SmallImage hand(image, 4);
    const std::array<Rgb, 4> allowed = {Rgb{0, 0, 0}, Rgb{128, 128, 128}, Rgb{192, 192, 192}, Rgb{255, 255, 255}};
    std::array<int, 4> used{};
    int opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (!hand.opaque(x, y)) continue;
            ++opaque;
            const auto it = std::find(allowed.begin(), allowed.end(), hand.at(x, y));
            ASSERT_NE(it, allowed.end()) << str(hand.at(x, y)) << " at " << x << "," << y;
            ++used[static_cast<std::size_t>(it - allowed.begin())];
        }
    for (std::size_t i = 0; i < used.size(); ++i) EXPECT_GT(used[i], 0) << "colour " << str(allowed[i]);
    EXPECT_GT(used[3], used[0]) << "a white hand, outlined";
    EXPECT_GT(opaque, 150);
    EXPECT_LT(opaque, 600) << "transparent around the hand";
    // The fingertip: the hotspot is the topmost opaque pixel of its column,
    // nothing is higher anywhere, and the finger rises straight above the fist.
    EXPECT_TRUE(hand.opaque(hot_x, hot_y));
    for (int y = 0; y < hot_y; ++y)
        for (int x = 0; x < 32; ++x) EXPECT_FALSE(hand.opaque(x, y)) << x << "," << y;
    for (int y = hot_y; y < hot_y + 7; ++y) {
        EXPECT_TRUE(hand.opaque(hot_x, y)) << "finger at row " << y;
        EXPECT_FALSE(hand.opaque(hot_x - 4, y)) << "finger is narrow at row " << y;
        EXPECT_FALSE(hand.opaque(hot_x + 5, y)) << "finger is narrow at row " << y;
    }
}

TEST(DemoArtwork, IconIsOpaqueInTheMiddleAndTransparentInItsCorners) {
    SKIP_UNLESS_DEMO_ARTWORK();
    const Bytes image = group_image(RT_GROUP_ICON, IDI_LAUNCHER, RT_ICON, 744);
    ASSERT_FALSE(image.empty());
    const SmallImage icon(image, 0);
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) EXPECT_FALSE(icon.opaque(x, y)) << x << "," << y;
    std::set<std::array<int, 3>> colours;
    int opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (icon.opaque(x, y)) ++opaque, colours.insert({icon.at(x, y).r, icon.at(x, y).g, icon.at(x, y).b});
    EXPECT_GT(opaque, 500);
    EXPECT_GE(colours.size(), 6u) << "a coloured picture, not a silhouette";
    for (auto [x, y] : {std::pair{10, 10}, {22, 10}, {22, 24}, {8, 22}})
        EXPECT_TRUE(icon.opaque(x, y)) << x << "," << y;
}

}  // namespace

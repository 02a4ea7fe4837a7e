// Dialog units: the launcher's real template read from the embedded
// resources and converted with the template font's base units, the
// reader's bounds checks, and the live dialog at 96 DPI and at another DPI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <vector>

#include "dialog_template.h"
#include "dialog_units.h"
#include "headless_fixture.h"
#include "launcher_size.h"
#include "resource.h"
#include "windows.h"

// The largest single allocation while `g_watch_allocations` is set: this
// test program's operator new records it.
namespace {
// Gates the recording so that only allocations made between the set and the clear around one parse
// call are counted; everything else the test program allocates is ignored.
bool g_watch_allocations = false;
// Byte count of the largest request seen while watching; reset to 0 before each watched call.
std::size_t g_largest_allocation = 0;
}  // namespace

// Replaces the global new for this test program: it records the request size when watching, asks
// malloc for at least 1 byte so a zero-size new still gets its own pointer, and throws bad_alloc
// on failure as a replaced new must.
[[gnu::noinline]] void* operator new(std::size_t n) {
    if (g_watch_allocations) g_largest_allocation = std::max(g_largest_allocation, n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Out of line, so that the compiler does not pair the free() here with the
// allocation it sees inlined elsewhere.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
// The sized form also goes to free, so every delete matches the malloc above whichever form the
// compiler picks.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Finds IDD_LAUNCHER among this program's own dialog resources (a null module) and returns its
// bytes as a span; when the resource is missing the span is empty, so the callers' size assertions
// fail.
std::span<const std::byte> LauncherTemplate() {
    HRSRC info = FindResourceA(nullptr, MAKEINTRESOURCEA(IDD_LAUNCHER), RT_DIALOG);
    if (!info) return {};
    return {static_cast<const std::byte*>(LockResource(LoadResource(nullptr, info))), SizeofResource(nullptr, info)};
}

// Pairs a control ID with the pixel rectangle its template item converts to; rows follow the
// template's item order, and the tests index both by position.
struct ItemRow {
    int id;
    RECT pixels;  // as created at base units 6 by 13
};

// Worked row: the first hotspot's 303 and 117 are x*6/4 and y*13/8, as 202 dialog units times 6/4
// gives 303 and 72 times 13/8 gives 117. The live test checks only rows 1 to 3, because row 0, the
// picture, takes its bitmap's size.
const ItemRow kLauncherItems[] = {
    {IDC_PICTURE, {0, 0, 485, 361}},
    {IDC_HOT_INSTALL, {303, 117, 462, 156}},
    {IDC_HOT_BROWSE, {303, 176, 462, 215}},
    {IDC_HOT_EXIT, {305, 232, 467, 271}},
};

// Compares edge by edge, so a failure names the edge that differs, tagged with `what`.
void ExpectRect(const RECT& want, const RECT& got, const char* what) {
    EXPECT_EQ(want.left, got.left) << what;
    EXPECT_EQ(want.top, got.top) << what;
    EXPECT_EQ(want.right, got.right) << what;
    EXPECT_EQ(want.bottom, got.bottom) << what;
}

TEST(DialogTemplate, LauncherTemplateReadsAsWritten) {
    const auto bytes = LauncherTemplate();
    // Pins the resource at 200 bytes, so the truncation test below covers every shorter prefix of
    // a template known to parse.
    ASSERT_EQ(bytes.size(), 200u);
    const auto t = user::ParseDialogTemplate(bytes);
    ASSERT_TRUE(t);
    // Extended means the template uses the extended layout; the plain layout is built by hand
    // further down.
    EXPECT_TRUE(t->extended);
    EXPECT_EQ(t->style, 0x90800040u);
    EXPECT_EQ(t->ex_style, static_cast<DWORD>(WS_EX_APPWINDOW));
    EXPECT_TRUE(t->window_class.empty());
    EXPECT_TRUE(t->menu.empty());
    EXPECT_EQ(t->title, "");
    ASSERT_TRUE(t->font);
    EXPECT_EQ(t->font->point_size, 8);
    EXPECT_EQ(t->font->weight, 0);
    EXPECT_FALSE(t->font->italic);
    EXPECT_EQ(t->font->charset, 1);
    EXPECT_EQ(t->font->face, "MS Sans Serif");
    ASSERT_EQ(t->items.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const user::DialogItem& item = t->items[i];
        EXPECT_EQ(item.id, static_cast<DWORD>(kLauncherItems[i].id));
        // Every launcher item names its class by ordinal, and 0x0082 maps to the "Static" system
        // class.
        EXPECT_TRUE(item.window_class.is_ordinal);
        EXPECT_EQ(item.window_class.ordinal, 0x0082);
        EXPECT_STREQ(user::SystemClassForOrdinal(item.window_class.ordinal), "Static");
        EXPECT_TRUE(item.creation_data.empty());
    }
    // The picture's text is an ordinal that names the bitmap resource IDB_MENU_NORMAL, not a
    // string.
    EXPECT_TRUE(t->items[0].text.is_ordinal);
    EXPECT_EQ(t->items[0].text.ordinal, IDB_MENU_NORMAL);
    EXPECT_EQ(t->items[0].style, 0x5000000Eu);
    EXPECT_EQ(t->items[0].ex_style, static_cast<DWORD>(WS_EX_TRANSPARENT));
    EXPECT_TRUE(t->items[1].text.empty());
    EXPECT_EQ(t->items[1].style, 0x50030000u);
}

// Every prefix of 0 to 199 bytes must be refused, so no field, down to the last item's last word,
// may be read past the end.
TEST(DialogTemplate, EveryTruncationIsRefused) {
    const auto bytes = LauncherTemplate();
    ASSERT_EQ(bytes.size(), 200u);
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(user::ParseDialogTemplate(bytes.first(n))) << "cut at " << n;
}

// A template's item count is a claim: the reader allocates for the items
// it reads, not for the count before the bytes run out.
TEST(DialogTemplate, AnItemCountBeyondTheBytesAllocatesNothingForIt) {
    // Twelve words: style WS_POPUP as low and high word, extended style 0, an item count of 0xFFFF
    // (65535), x and y 0, cx 100, cy 50, then empty menu, class and title; there is no font and
    // not a byte of item data.
    std::vector<WORD> w = {LOWORD(WS_POPUP), HIWORD(WS_POPUP), 0, 0, 0xFFFF, 0, 0, 100, 50, 0, 0, 0};
    ASSERT_EQ(w.size() * 2, 24u);
    g_largest_allocation = 0;
    g_watch_allocations = true;
    // The parse is the only code inside the watched window, so only its allocations are counted.
    const bool parsed = user::ParseDialogTemplate(std::as_bytes(std::span(w))).has_value();
    g_watch_allocations = false;
    EXPECT_FALSE(parsed);
    // 65535 items of even one byte each would exceed 4096, so passing shows the count was not
    // reserved up front.
    EXPECT_LT(g_largest_allocation, 4096u);
}

// A plain DLGTEMPLATE, as a program builds one in memory: a string class,
// a title, a font without weight, one button with creation data.
TEST(DialogTemplate, PlainFormWithStringsAndCreationData) {
    std::vector<WORD> w;
    // DWORD fields go in as the low word first, then the high word, as the template lays them out.
    auto dword = [&](DWORD v) {
        w.push_back(LOWORD(v));
        w.push_back(HIWORD(v));
    };
    // Writes each ASCII character as one UTF-16 word, then the terminating zero word.
    auto str = [&](const char* s) {
        while (*s) w.push_back(static_cast<WORD>(*s++));
        w.push_back(0);
    };
    // DS_SETFONT is what makes the point size and face follow the title; without it, 9 and
    // "Tahoma" would not be read as a font.
    dword(WS_POPUP | DS_SETFONT);
    dword(0);
    w.push_back(1);  // one item
    for (short v : {10, 20, 100, 50}) w.push_back(static_cast<WORD>(v));
    // 0xFFFF followed by a word marks the menu as an ordinal rather than a string.
    w.push_back(0xFFFF);
    w.push_back(7);  // menu 7
    str("MyDialog");
    str("Title");
    w.push_back(9);
    str("Tahoma");
    // Items must start on a DWORD boundary. Here the count is 2+2+1+4+2+9+6+1+7 = 34 words, which
    // is even, so no padding word is added.
    if (w.size() % 2) w.push_back(0);  // DWORD alignment
    dword(WS_CHILD | BS_DEFPUSHBUTTON);
    dword(0);
    for (short v : {5, 6, 50, 14}) w.push_back(static_cast<WORD>(v));
    w.push_back(IDOK);
    // 0xFFFF then 0x0080 gives the item's class by ordinal, the system button class.
    w.push_back(0xFFFF);
    w.push_back(0x0080);
    str("OK");
    // The size word counts itself: 4 bytes is this word plus 0xBEEF, and the reader keeps only the
    // 2 data bytes, low byte 0xEF first.
    w.push_back(4);  // creation data: its size word and one more word
    w.push_back(0xBEEF);

    const auto bytes = std::as_bytes(std::span(w));
    const auto t = user::ParseDialogTemplate(bytes);
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->extended);
    EXPECT_EQ(t->menu.ordinal, 7);
    EXPECT_EQ(user::AnsiName(t->window_class), "MyDialog");
    EXPECT_EQ(t->title, "Title");
    ASSERT_TRUE(t->font);
    EXPECT_EQ(t->font->point_size, 9);
    EXPECT_EQ(t->font->face, "Tahoma");
    ASSERT_EQ(t->items.size(), 1u);
    EXPECT_EQ(t->items[0].id, static_cast<DWORD>(IDOK));
    EXPECT_EQ(user::AnsiName(t->items[0].text), "OK");
    ASSERT_EQ(t->items[0].creation_data.size(), 2u);
    EXPECT_EQ(std::to_integer<int>(t->items[0].creation_data[0]), 0xEF);
    // Dropping the last byte cuts the creation data in half, and the template must then be
    // refused.
    EXPECT_FALSE(user::ParseDialogTemplate(bytes.first(bytes.size() - 1)));
}

// Conversion is x*u.x/4 and y*u.y/8. The client's 320 by 222 units give 320*6/4 = 480 and 222*13/8
// = 360.75, which rounds to 361.
TEST(DialogUnits, BaseUnitsAndConversionGiveTheLauncherTable) {
    // 52 letters of 303 pixels: (303 / 26 + 1) / 2 = 6.
    const user::BaseUnits u = user::BaseUnitsFromMetrics(303, 13);
    EXPECT_EQ(u.x, 6);
    EXPECT_EQ(u.y, 13);
    const auto t = user::ParseDialogTemplate(LauncherTemplate());
    ASSERT_TRUE(t);
    ExpectRect({0, 0, 480, 361}, user::DialogUnitsToPixels(u, 0, 0, t->cx, t->cy), "client");
    for (std::size_t i = 0; i < 4; ++i) {
        const user::DialogItem& item = t->items[i];
        ExpectRect(kLauncherItems[i].pixels, user::DialogUnitsToPixels(u, item.x, item.y, item.cx, item.cy), "item");
    }
}

// ---- The live dialog -------------------------------------------------------

INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// Creates the launcher dialog on the headless desktop that HeadlessTest provides; a test may call
// UseDesktop with another config before Create.
class LauncherDialogUnits : public HeadlessTest {
protected:
    // No owner; PlainDialogProc returns TRUE only for WM_INITDIALOG and leaves every other message
    // unhandled.
    HWND Create() {
        return CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_LAUNCHER), nullptr, PlainDialogProc,
                                  0);
    }
    static SIZE Size(const RECT& r) { return {r.right - r.left, r.bottom - r.top}; }
    // A control's rectangle in the dialog's client pixels.
    static RECT ClientRectOf(HWND dialog, int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(dialog, id), &r);
        // GetWindowRect gives screen coordinates; mapping both corners from the screen (null) to
        // the dialog turns them into client pixels.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
};

TEST_F(LauncherDialogUnits, At96DpiTheTemplateGivesTheTable) {
    HWND dialog = Create();
    ASSERT_TRUE(dialog);
    RECT client, window;
    GetClientRect(dialog, &client);
    GetWindowRect(dialog, &window);
    EXPECT_EQ(Size(client).cx, 480);
    EXPECT_EQ(Size(client).cy, 361);
    // The window size adds the frame to the 480 by 361 client and must match the launcher's shared
    // size constants.
    EXPECT_EQ(Size(window).cx, test_support::kLauncherWidth);
    EXPECT_EQ(Size(window).cy, test_support::kLauncherHeight);
    // The template converts the picture to 485 by 361, but it is created at its bitmap's 480 by
    // 360, so only the hotspots are checked against the table.
    ExpectRect({0, 0, 480, 360}, ClientRectOf(dialog, IDC_PICTURE), "picture, sized to its bitmap");
    for (std::size_t i = 1; i < 4; ++i)
        ExpectRect(kLauncherItems[i].pixels, ClientRectOf(dialog, kLauncherItems[i].id), "hotspot");
    // The system's own conversion of the client's dialog units must agree with
    // DialogUnitsToPixels.
    RECT units{0, 0, 320, 222};
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    ExpectRect({0, 0, 480, 361}, units, "MapDialogRect");
    auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    // Measuring the dialog's real font must give the same 6 by 13 that the metrics gave.
    const user::BaseUnits u = user::MeasureBaseUnits(font);
    EXPECT_EQ(u.x, 6);
    EXPECT_EQ(u.y, 13);
}

TEST_F(LauncherDialogUnits, AtAnotherDpiEverythingScalesButThePicture) {
    display::headless::Config config;
    config.dpi = 144;
    // The desktop changes before Create, so the dialog and its font are made at 144 DPI.
    UseDesktop(config);
    HWND dialog = Create();
    ASSERT_TRUE(dialog);
    auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    const user::BaseUnits u = user::MeasureBaseUnits(font);
    // Only the direction is checked; the exact units depend on how the font renders at this DPI.
    EXPECT_GT(u.x, 6);
    EXPECT_GT(u.y, 13);
    RECT client;
    GetClientRect(dialog, &client);
    // The client follows the measured units by the same formula: 320 units times u.x/4, and 222
    // units times u.y/8.
    EXPECT_EQ(Size(client).cx, MulDiv(320, u.x, 4));
    EXPECT_EQ(Size(client).cy, MulDiv(222, u.y, 8));
    const auto t = user::ParseDialogTemplate(LauncherTemplate());
    ASSERT_TRUE(t);
    for (std::size_t i = 1; i < 4; ++i) {
        const user::DialogItem& item = t->items[i];
        ExpectRect(user::DialogUnitsToPixels(u, item.x, item.y, item.cx, item.cy),
                   ClientRectOf(dialog, kLauncherItems[i].id), "hotspot");
    }
    // The bitmap does not scale with DPI, so the picture stays 480 by 360 while the hotspots grow.
    ExpectRect({0, 0, 480, 360}, ClientRectOf(dialog, IDC_PICTURE), "picture keeps its size");
}

}  // namespace

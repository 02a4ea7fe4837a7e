// Where CDialog puts its window: centred in the work area after
// OnInitDialog and moved back inside it, over an owner near the edge, not
// where OnInitDialog placed or showed the window, and only for a template
// at (0, 0) without placement styles; a missing or truncated template
// gives -1.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

#include "module_table.h"

#include "mfc_dialog_fixture.h"

namespace {

struct CentringCase {
    const char* what;
    display::Rect workArea;
    POINT expected;
};

TEST_F(DialogTest, CentresInTheWorkAreaAndMovesBackInside) {
    const CentringCase cases[] = {
        {"default work area", {0, 0, 1024, 728}, {271, 183}},
        {"work area off the origin", {100, 50, 1024, 728}, {321, 208}},
        {"work area smaller than the window", {300, 200, 700, 500}, {300, 200}},
        // The halves truncate toward zero: 1023 / 2 is 511, -1001 / 2 is -500
        // (not -501), -201 / 2 is -100.
        {"odd sums", {0, 0, 1023, 727}, {270, 182}},
        {"negative odd sums", {-1001, -601, 0, 400}, {-741, -281}},
        {"negative even sums", {-1000, -600, 0, 400}, {-741, -281}},
    };
    for (const CentringCase& c : cases) {
        SCOPED_TRACE(c.what);
        display::headless::Config config;
        config.work_area = c.workArea;
        StartDesktop(config);
        TestDlg dlg;
        RECT shown{};
        bool visible = false;
        During([&] {
            shown = WindowRect(dlg.m_hWnd);
            visible = ::IsWindowVisible(dlg.m_hWnd);
        });
        desktop().press(VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_FALSE(dlg.visibleDuringInit);
        EXPECT_TRUE(visible);
        EXPECT_EQ(shown.left, c.expected.x);
        EXPECT_EQ(shown.top, c.expected.y);
        EXPECT_EQ(shown.right - shown.left, kWidth);
        EXPECT_EQ(shown.bottom - shown.top, kHeight);
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
}

TEST_F(DialogTest, CentreWindowOverAnOwnerNearTheEdgeEndsAtTheWorkAreasEdge) {
    TestDlg dlg;
    RECT placed{};
    During([&] {
        HWND owner = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 900, 100, 120, 100, nullptr, nullptr,
                                     nullptr, nullptr);
        CWnd* ownerWnd = CWnd::FromHandle(owner);
        dlg.CenterWindow(ownerWnd);
        placed = WindowRect(dlg.m_hWnd);
        DestroyWindow(owner);
    });
    desktop().press(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Centred on x 960 it would end at 1201: it ends at 1024 instead; its
    // top would be -31: it starts at 0.
    EXPECT_EQ(placed.left, 1024 - kWidth);
    EXPECT_EQ(placed.top, 0);
}

TEST_F(DialogTest, AParentsTopLevelWindowOwnsTheDialogIsDisabledMeanwhileAndCentresIt) {
    CWnd parent;
    ASSERT_TRUE(parent.Attach(CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 300, 200, 400, 300, nullptr,
                                              nullptr, nullptr, nullptr)));
    CWnd child;
    ASSERT_TRUE(child.Attach(CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, parent.m_hWnd,
                                             nullptr, nullptr, nullptr)));
    for (CWnd* given : {&parent, &child}) {
        SCOPED_TRACE(given == &parent ? "the pop-up itself" : "a child of the pop-up");
        TestDlg dlg;
        dlg.m_pParentWnd = given;
        BOOL parentEnabled = TRUE;
        HWND owner = nullptr;
        RECT shown{};
        During([&] {
            parentEnabled = parent.IsWindowEnabled();
            owner = GetWindow(dlg.m_hWnd, GW_OWNER);
            shown = WindowRect(dlg.m_hWnd);
        });
        desktop().press(VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_FALSE(parentEnabled);
        EXPECT_TRUE(parent.IsWindowEnabled());
        EXPECT_EQ(owner, parent.m_hWnd);
        // Over the owner's centre (500, 350).
        EXPECT_EQ(shown.left, 500 - kWidth / 2);
        EXPECT_EQ(shown.top, 350 - kHeight / 2);
    }
    child.DestroyWindow();
    parent.DestroyWindow();
    EXPECT_EQ(parent.m_hWnd, nullptr);
}

TEST_F(DialogTest, NoCentringWhereOnInitDialogPlacedOrShowedTheWindow) {
    struct Case {
        const char* what;
        std::function<void(TestDlg&)> init;
        POINT expected;
    };
    const Case cases[] = {
        {"moved", [](TestDlg& d) { d.SetWindowPos(nullptr, 5, 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, {5, 7}},
        // The template places the client area at 0, 0: the border lies outside it.
        {"shown", [](TestDlg& d) { d.ShowWindow(SW_SHOWNORMAL); }, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDlg dlg;
        dlg.onInit = c.init;
        RECT shown{};
        During([&] { shown = WindowRect(dlg.m_hWnd); });
        desktop().press(VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(shown.left, c.expected.x);
        EXPECT_EQ(shown.top, c.expected.y);
    }
}

// A .res image holding one dialog template (no controls), numbered 500,
// in the standard or the extended form.
std::vector<std::uint32_t> DialogResource(DWORD style, short x, short y, bool extended) {
    std::vector<BYTE> data;
    auto word = [&data](unsigned w) {
        data.push_back(static_cast<BYTE>(w & 0xFF));
        data.push_back(static_cast<BYTE>(w >> 8));
    };
    auto dword = [&word](DWORD d) {
        word(d & 0xFFFF);
        word(d >> 16);
    };
    if (extended) {
        word(1);
        word(0xFFFF);
        dword(0);  // help id
        dword(0);  // extended style
        dword(style);
    } else {
        dword(style);
        dword(0);
    }
    word(0);  // no controls
    word(static_cast<WORD>(x));
    word(static_cast<WORD>(y));
    word(200);
    word(100);
    word(0);  // no menu
    word(0);  // the dialog class
    word(0);  // no title
    word(8);  // font size
    if (extended) {
        word(400);  // weight
        word(0);    // italic, character set
    }
    for (const char* c = "MS Sans Serif";; ++c) {
        word(static_cast<unsigned char>(*c));
        if (!*c) break;
    }
    while (data.size() % 4) data.push_back(0);

    std::vector<std::uint32_t> res = {0, 32, 0x0000FFFF, 0x0000FFFF, 0, 0, 0, 0};  // the empty first entry
    const std::uint32_t header[] = {
        static_cast<std::uint32_t>(data.size()), 32, 0x0005FFFF, 0x01F4FFFF, 0, 0x04091030u, 0, 0};
    res.insert(res.end(), std::begin(header), std::end(header));
    const std::size_t at = res.size();
    res.resize(at + data.size() / 4);
    std::memcpy(&res[at], data.data(), data.size());
    return res;
}

class PlacementDlg : public CDialog {
public:
    PlacementDlg() : CDialog(500) {}
    RECT duringInit{};
    BOOL OnInitDialog() override {
        ::GetWindowRect(m_hWnd, &duringInit);
        return CDialog::OnInitDialog();
    }
};

TEST_F(DialogTest, OnlyATemplateAtZeroWithoutPlacementStylesIsCentred) {
    constexpr DWORD kBase = DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_BORDER;
    struct Case {
        const char* what;
        DWORD style;
        short x, y;
        bool extended;
        bool centred;
    };
    const Case cases[] = {
        {"at 0, 0", kBase, 0, 0, false, true},
        {"extended, at 0, 0", kBase, 0, 0, true, true},
        {"at 10, 10", kBase, 10, 10, false, false},
        {"extended, at 10, 10", kBase, 10, 10, true, false},
        {"at 0, 0 with DS_CENTER", kBase | DS_CENTER, 0, 0, false, false},
        {"at 0, 0 with DS_ABSALIGN", kBase | DS_ABSALIGN, 0, 0, true, false},
        {"at 0, 0 with DS_CENTERMOUSE", kBase | DS_CENTERMOUSE, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint32_t> res = DialogResource(c.style, c.x, c.y, c.extended);
        kernel::ResourceModule module(std::as_bytes(std::span(res)));
        AfxSetResourceHandle(module.handle());
        PlacementDlg dlg;
        RECT shown{};
        During([&] { shown = WindowRect(dlg.m_hWnd); });
        desktop().press(VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        AfxSetResourceHandle(GetModuleHandleA(nullptr));
        const int width = shown.right - shown.left;
        const int height = shown.bottom - shown.top;
        ASSERT_GT(width, 0);
        if (c.centred) {
            EXPECT_EQ(shown.left, 512 - width / 2);
            EXPECT_EQ(shown.top, 364 - height / 2);
        } else {
            EXPECT_EQ(shown.left, dlg.duringInit.left);
            EXPECT_EQ(shown.top, dlg.duringInit.top);
        }
    }
}

TEST_F(DialogTest, MissingTemplateGivesMinusOne) {
    CDialog dlg(9999);
    EXPECT_EQ(dlg.DoModal(), -1);
}

// A template cut short after 12 bytes, the last bytes of its module: the
// look at its placement reads nothing past them, and the dialog is refused.
TEST_F(DialogTest, TruncatedTemplateGivesMinusOne) {
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "plain");
        const std::vector<std::uint32_t> whole = DialogResource(WS_POPUP, 0, 0, extended);
        constexpr std::size_t kDataAt = 16;  // the empty entry and the dialog's header, in words
        std::vector<std::uint32_t> cut(whole.begin(), whole.begin() + kDataAt + 3);
        cut[8] = 12;  // the dialog's data size
        kernel::ResourceModule module(std::as_bytes(std::span(cut)));
        AfxSetResourceHandle(module.handle());
        PlacementDlg dlg;
        EXPECT_EQ(dlg.DoModal(), -1);
        AfxSetResourceHandle(GetModuleHandleA(nullptr));
    }
}

}  // namespace

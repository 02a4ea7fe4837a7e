// Accessibility objects on the headless desktop: the standard objects of
// the layer's controls, dialogs and message boxes; handing objects through
// WM_GETOBJECT; the class library's accessibility members; and the events
// of top-level windows.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <string>
#include <vector>

#include "accessibility_client.h"
#include "afxwin.h"
#include "headless_fixture.h"

namespace {

// What an object says of itself.
struct Said {
    // Each field keeps its zero or empty value when the object is missing or does not answer that
    // property with S_OK, so a case that wants an empty shortcut or action also passes when the
    // getter fails.
    LONG role = 0;
    LONG state = 0;
    std::string name;
    std::string shortcut;
    std::string action;
};

// Reads one object's properties. The default CHILDID_SELF reads the window's own object, and
// another id reads that child element of it. A window with no object gives an all-default Said.
// The reference ObjectOf hands out is released before returning, so each call takes a fresh object
// that shows the window as it is now.
Said Read(HWND hwnd, LONG child = CHILDID_SELF) {
    Said s;
    IAccessible* acc = ObjectOf(hwnd);
    if (!acc) return s;
    VARIANT v;
    if (acc->get_accRole(Child(child), &v) == S_OK) s.role = v.lVal;
    if (acc->get_accState(Child(child), &v) == S_OK) s.state = v.lVal;
    BSTR text = nullptr;
    if (acc->get_accName(Child(child), &text) == S_OK) s.name = Narrow(text);
    if (acc->get_accKeyboardShortcut(Child(child), &text) == S_OK) s.shortcut = Narrow(text);
    if (acc->get_accDefaultAction(Child(child), &text) == S_OK) s.action = Narrow(text);
    acc->Release();
    return s;
}

// Filled by ParentProc and cleared in the fixture's constructor, so each test starts with no
// commands heard.
std::vector<UINT> g_commands;  // WM_COMMAND ids the parent heard

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Only button clicks are kept, by the control id in the low word of wParam. A click on the
    // button made with id 102 adds 102.
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) g_commands.push_back(LOWORD(wParam));
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Each test gets a visible popup of class AccParent at screen position (10, 20), 300 by 200, whose
// procedure records button clicks. The destructor destroys the window before unregistering the
// class, because a class cannot be unregistered while a window of it exists.
class AccessibilityTest : public HeadlessTest {
protected:
    AccessibilityTest() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "AccParent";
        RegisterClassA(&wc);
        parent_ = CreateWindowExA(0, "AccParent", "Parent", WS_POPUP | WS_VISIBLE, 10, 20, 300, 200, nullptr, nullptr,
                                  nullptr, nullptr);
        g_commands.clear();
    }
    ~AccessibilityTest() override {
        DestroyWindow(parent_);
        UnregisterClassA("AccParent", nullptr);
    }
    // Makes a visible child of parent_ at (5, 6), 70 by 20. The id is passed in the HMENU
    // argument, as child windows take it, and defaults to 100.
    HWND Control(const char* cls, const char* text, DWORD style, int id = 100) {
        return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 5, 6, 70, 20, parent_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    HWND parent_ = nullptr;
};

TEST_F(AccessibilityTest, ControlsDescribeThemselvesByClassStyleAndText) {
    // In each case the name drops the mnemonic ampersand and the shortcut is Alt plus the letter
    // after it: "&OK" gives "OK" and "Alt+O". "&&" is a literal ampersand with no shortcut, and
    // SS_NOPREFIX keeps a single one literal. Disabling a button adds STATE_SYSTEM_UNAVAILABLE but
    // keeps it focusable. A window of the fixture's own class is a plain client.
    struct Case {
        const char* cls;
        const char* text;
        DWORD style;
        Said want;
    } cases[] = {
        {"Static", "&Name", SS_LEFT, {ROLE_SYSTEM_STATICTEXT, 0, "Name", "Alt+N", ""}},
        {"Static", "A&&B", SS_LEFT, {ROLE_SYSTEM_STATICTEXT, 0, "A&B", "", ""}},
        {"Static", "A&B", SS_LEFT | SS_NOPREFIX, {ROLE_SYSTEM_STATICTEXT, 0, "A&B", "", ""}},
        {"Static", "", SS_BITMAP, {ROLE_SYSTEM_GRAPHIC, 0, "", "", ""}},
        {"Button",
         "&OK",
         BS_DEFPUSHBUTTON,
         {ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_DEFAULT, "OK", "Alt+O", "Press"}},
        {"Button", "Cancel", BS_PUSHBUTTON, {ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE, "Cancel", "", "Press"}},
        {"Button",
         "Off",
         BS_PUSHBUTTON | WS_DISABLED,
         {ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE, "Off", "", "Press"}},
        {"AccParent", "Plain", 0, {ROLE_SYSTEM_CLIENT, 0, "Plain", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.text);
        HWND control = Control(c.cls, c.text, c.style);
        const Said s = Read(control);
        EXPECT_EQ(s.role, c.want.role);
        EXPECT_EQ(s.state, c.want.state);
        EXPECT_EQ(s.name, c.want.name);
        EXPECT_EQ(s.shortcut, c.want.shortcut);
        EXPECT_EQ(s.action, c.want.action);
        // Hiding must show up in a newly read state as STATE_SYSTEM_INVISIBLE, alongside whatever
        // state bits the control had.
        ShowWindow(control, SW_HIDE);
        EXPECT_TRUE(Read(control).state & STATE_SYSTEM_INVISIBLE);
        DestroyWindow(control);
    }
}

// Children are numbered from 1 to the count. Each comes back as an IDispatch, which is turned into
// an IAccessible and then mapped to its window, so the order checked is the order the two controls
// were created in.
TEST_F(AccessibilityTest, AWindowsChildrenAreItsChildWindowsAndAButtonsActionClicksIt) {
    HWND label = Control("Static", "Label", SS_LEFT, 101);
    HWND button = Control("Button", "Go", BS_PUSHBUTTON, 102);
    IAccessible* acc = ObjectOf(parent_);
    ASSERT_NE(acc, nullptr);
    long count = 0;
    EXPECT_EQ(acc->get_accChildCount(&count), S_OK);
    ASSERT_EQ(count, 2);
    std::vector<HWND> windows;
    for (LONG id = 1; id <= count; ++id) {
        IDispatch* dispatch = nullptr;
        ASSERT_EQ(acc->get_accChild(Child(id), &dispatch), S_OK);
        IAccessible* child = nullptr;
        ASSERT_EQ(dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&child)), S_OK);
        HWND hwnd = nullptr;
        EXPECT_EQ(WindowFromAccessibleObject(child, &hwnd), S_OK);
        windows.push_back(hwnd);
        child->Release();
        dispatch->Release();
    }
    EXPECT_EQ(windows, (std::vector<HWND>{label, button}));
    IDispatch* none = nullptr;
    // Id 3 lies past the two children, and a null out-pointer is refused with E_POINTER.
    EXPECT_EQ(acc->get_accChild(Child(3), &none), E_INVALIDARG);
    EXPECT_EQ(acc->get_accName(Child(1), nullptr), E_POINTER);

    // The location is the window rectangle on the screen.
    long x = 0, y = 0, cx = 0, cy = 0;
    EXPECT_EQ(acc->accLocation(&x, &y, &cx, &cy, Child(CHILDID_SELF)), S_OK);
    // These are the fixture's CreateWindowExA arguments. A popup without a parent is placed in
    // screen coordinates, so its window rectangle on the screen is exactly those numbers.
    EXPECT_EQ(std::vector<long>({x, y, cx, cy}), std::vector<long>({10, 20, 300, 200}));
    acc->Release();

    IAccessible* go = ObjectOf(button);
    ASSERT_NE(go, nullptr);
    // The messages are pumped before the check, so a click that reaches the parent through the
    // message queue is still counted as 102.
    EXPECT_EQ(go->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
    go->Release();
    Pump();
    EXPECT_EQ(g_commands, std::vector<UINT>{102});
    IAccessible* text = ObjectOf(label);
    ASSERT_NE(text, nullptr);
    // Static text has no default action, so the call reports DISP_E_MEMBERNOTFOUND rather than
    // failing silently.
    EXPECT_EQ(text->accDoDefaultAction(Child(CHILDID_SELF)), DISP_E_MEMBERNOTFOUND);
    text->Release();
}

TEST_F(AccessibilityTest, AMessageBoxIsAnAlertWithItsTextAndOkButton) {
    Said box, text, ok;
    HRESULT pressed = E_FAIL;
    // The callback is handed over before MessageBoxA because the box's modal loop does not return
    // until the box ends. While the box is shown, the callback reads its three objects and presses
    // OK, which ends the loop so MessageBoxA returns IDOK. An ASSERT inside it leaves only the
    // lambda, and the results are checked after the box has gone.
    desktop().run([&] {
        HWND hwnd = FindWindowA("#32770", "Caption");
        ASSERT_NE(hwnd, nullptr);
        box = Read(hwnd);
        text = Read(GetDlgItem(hwnd, 0xFFFF));
        ok = Read(GetDlgItem(hwnd, IDOK));
        IAccessible* acc = ObjectOf(GetDlgItem(hwnd, IDOK));
        ASSERT_NE(acc, nullptr);
        pressed = acc->accDoDefaultAction(Child(CHILDID_SELF));
        acc->Release();
    });
    EXPECT_EQ(MessageBoxA(parent_, "Not found.", "Caption", MB_OK), IDOK);
    EXPECT_EQ(box.role, ROLE_SYSTEM_ALERT);
    EXPECT_EQ(box.name, "Caption");
    EXPECT_EQ(text.role, ROLE_SYSTEM_STATICTEXT);
    EXPECT_EQ(text.name, "Not found.");
    EXPECT_EQ(ok.role, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(ok.name, "OK");
    EXPECT_TRUE(ok.state & STATE_SYSTEM_DEFAULT);
    EXPECT_EQ(pressed, S_OK);
    // A dialog of the program's own is a dialog, not an alert.
    EXPECT_EQ(Read(parent_).role, ROLE_SYSTEM_CLIENT);
}

// An object that counts its references.
class Counted final : public IAccessible {
public:
    // The count starts at 1 for the global's own reference. AddRef and Release only count and
    // never free anything, so the tests can read how many references a call took or gave back.
    ULONG refs = 1;
    // Only IAccessible and IUnknown are answered, each adding a reference. Any other interface
    // gets a null pointer and E_NOINTERFACE without touching the count.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!IsEqualIID(riid, IID_IAccessible) && !IsEqualIID(riid, IID_IUnknown)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    // Seven children lets the test tell that this object, not a standard one, answered.
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* p) override {
        *p = 7;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(long*, long*, long*, long*, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return E_NOTIMPL; }
};

Counted g_counted;

// Only client-object requests are answered with g_counted, packed by LresultFromObject; every
// other object id goes to the default procedure.
LRESULT CALLBACK AnsweringProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT)
        return LresultFromObject(IID_IAccessible, wParam, &g_counted);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST_F(AccessibilityTest, AWindowThatAnswersWmGetObjectHandsOverOneReference) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = AnsweringProc;
    wc.lpszClassName = "AccAnswering";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, "AccAnswering", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The client receives the very object the window answered with, and releasing it brings the
    // count back to the global's own 1, so exactly one reference crossed over.
    IAccessible* acc = ObjectOf(hwnd);
    ASSERT_EQ(acc, &g_counted);
    EXPECT_EQ(g_counted.refs, 2u);  // the client's
    long count = 0;
    acc->get_accChildCount(&count);
    EXPECT_EQ(count, 7);
    acc->Release();
    EXPECT_EQ(g_counted.refs, 1u);
    // LresultFromObject asks the object for the interface it is given; Counted refuses IDispatch,
    // so the call fails and no reference is left behind.
    EXPECT_EQ(LresultFromObject(IID_IDispatch, 0, &g_counted), E_NOINTERFACE);
    EXPECT_EQ(g_counted.refs, 1u);
    DestroyWindow(hwnd);
    UnregisterClassA("AccAnswering", nullptr);
}

// A window of the class library that describes two windowless parts.
class CPartsWnd : public CWnd {
public:
    // Describes two windowless children. get_accChild returns S_FALSE with a null pointer for ids
    // 1 and 2, marking them as elements without objects of their own, and E_INVALIDARG for any
    // other id. get_accName leaves the window's own name to CWnd and calls child 1 "Left" and any
    // other id "Right".
    HRESULT get_accChildCount(long* p) override {
        *p = 2;
        return S_OK;
    }
    HRESULT get_accChild(VARIANT v, IDispatch** pp) override {
        *pp = nullptr;
        return v.lVal == 1 || v.lVal == 2 ? S_FALSE : E_INVALIDARG;
    }
    HRESULT get_accName(VARIANT v, BSTR* p) override {
        if (v.lVal == CHILDID_SELF) return CWnd::get_accName(v, p);
        *p = CString(v.lVal == 1 ? "Left" : "Right").AllocSysString();
        return S_OK;
    }
};

TEST_F(AccessibilityTest, TheClassLibrarysMembersAnswerOnceEnabledAndLetGoOfTheWindowObject) {
    HWND hwnd = CreateWindowExA(0, "AccParent", "Parts", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The CWnd is created on the heap and attached to an existing window. It is deleted only after
    // DestroyWindow, while the object taken from it is still held.
    auto* wnd = new CPartsWnd;
    ASSERT_TRUE(wnd->SubclassWindow(hwnd));
    // Not enabled: the window leaves WM_GETOBJECT to the system.
    EXPECT_EQ(SendMessageA(hwnd, WM_GETOBJECT, 0, OBJID_CLIENT), 0);
    long count = 0;
    // Before accessibility is enabled, the standard object is used, and the window has no child
    // windows, so it reports 0 children.
    IAccessible* standard = ObjectOf(hwnd);
    ASSERT_NE(standard, nullptr);
    standard->get_accChildCount(&count);
    EXPECT_EQ(count, 0);
    standard->Release();

    // Once enabled, the client object comes from the class, so the count is the overridden 2.
    wnd->EnableActiveAccessibility();
    EXPECT_EQ(SendMessageA(hwnd, WM_GETOBJECT, 0, OBJID_WINDOW), 0);  // only the client object is its own
    IAccessible* acc = ObjectOf(hwnd);
    ASSERT_NE(acc, nullptr);
    EXPECT_EQ(acc->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    BSTR name = nullptr;
    EXPECT_EQ(acc->get_accName(Child(2), &name), S_OK);
    EXPECT_EQ(Narrow(name), "Right");
    // What the class does not override comes from the standard object.
    EXPECT_EQ(acc->get_accName(Child(CHILDID_SELF), &name), S_OK);
    EXPECT_EQ(Narrow(name), "Parts");
    VARIANT role;
    EXPECT_EQ(acc->get_accRole(Child(CHILDID_SELF), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_CLIENT);
    HWND owner = nullptr;
    EXPECT_EQ(WindowFromAccessibleObject(acc, &owner), S_OK);
    EXPECT_EQ(owner, hwnd);

    // The object outlives the CWnd: it answers, but no longer for it.
    wnd->DestroyWindow();
    delete wnd;
    // After the window and the CWnd are gone, every call made through the held object fails with
    // E_FAIL, but Release still works on it.
    EXPECT_EQ(acc->get_accChildCount(&count), E_FAIL);
    EXPECT_EQ(acc->accDoDefaultAction(Child(1)), E_FAIL);
    acc->Release();
}

// Pairs of event and window, kept only for window-level events of the window object itself.
std::vector<std::pair<DWORD, HWND>> g_events;

void CALLBACK Recorder(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild, DWORD, DWORD) {
    if (idObject == OBJID_WINDOW && idChild == CHILDID_SELF) g_events.emplace_back(event, hwnd);
}

TEST_F(AccessibilityTest, TopLevelWindowsRaiseShowForegroundHideAndDestroyEvents) {
    EXPECT_EQ(
        SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_OBJECT_HIDE, nullptr, Recorder, 0, 0, WINEVENT_OUTOFCONTEXT),
        nullptr);  // only in-context hooks
    // The range from EVENT_SYSTEM_FOREGROUND (3) to EVENT_OBJECT_HIDE (0x8003) also takes in the
    // create, destroy and show events.
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_OBJECT_HIDE, nullptr, Recorder, 0, 0, WINEVENT_INCONTEXT);
    ASSERT_NE(hook, nullptr);
    g_events.clear();
    HWND top = CreateWindowExA(0, "AccParent", "Top", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(top, SW_SHOW);
    Pump();
    ShowWindow(top, SW_HIDE);
    DestroyWindow(top);
    // Events for any window other than top are dropped. Showing comes before the foreground event,
    // and hiding before destruction.
    const std::vector<DWORD> seen = [&] {
        std::vector<DWORD> out;
        for (const auto& [event, hwnd] : g_events)
            if (hwnd == top) out.push_back(event);
        return out;
    }();
    EXPECT_EQ(seen, (std::vector<DWORD>{EVENT_OBJECT_SHOW, EVENT_SYSTEM_FOREGROUND, EVENT_OBJECT_HIDE,
                                        EVENT_OBJECT_DESTROY}));
    // A second unhook of the same handle fails. After the unhook, a new window shown and destroyed
    // records nothing.
    EXPECT_TRUE(UnhookWinEvent(hook));
    EXPECT_FALSE(UnhookWinEvent(hook));
    g_events.clear();
    HWND again = CreateWindowExA(0, "AccParent", "Again", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    Pump();
    DestroyWindow(again);
    EXPECT_TRUE(g_events.empty());
}

std::vector<std::pair<DWORD, HWND>> g_focus_events;

// Keeps focus events raised for a control's client object, and foreground events for any child id.
void CALLBACK FocusRecorder(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild, DWORD, DWORD) {
    if ((event == EVENT_OBJECT_FOCUS && idObject == OBJID_CLIENT && idChild == CHILDID_SELF) ||
        (event == EVENT_SYSTEM_FOREGROUND && idObject == OBJID_WINDOW))
        g_focus_events.emplace_back(event, hwnd);
}

TEST_F(AccessibilityTest, TheFocusRaisesAFocusEventAndTheObjectsSayWhereItIs) {
    HWND first = Control("Button", "&One", BS_PUSHBUTTON | WS_TABSTOP, 1);
    HWND second = Control("Button", "&Two", BS_PUSHBUTTON | WS_TABSTOP, 2);
    SetFocus(parent_);
    Pump();
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_OBJECT_STATECHANGE, nullptr, FocusRecorder, 0,
                                         0, WINEVENT_INCONTEXT);
    g_focus_events.clear();
    // Setting the focus twice on the same button must raise only one event, so exactly two are
    // expected, first and then second.
    SetFocus(first);
    SetFocus(first);  // no change, no event
    SetFocus(second);
    EXPECT_EQ(g_focus_events,
              (std::vector<std::pair<DWORD, HWND>>{{EVENT_OBJECT_FOCUS, first}, {EVENT_OBJECT_FOCUS, second}}));
    // The parent's object names the child object that has the focus; the
    // child's own says itself.
    IAccessible* acc = ObjectOf(parent_);
    ASSERT_NE(acc, nullptr);
    VARIANT focus;
    VariantInit(&focus);
    // The parent reports the focused child as an object in VT_DISPATCH. VariantClear releases that
    // dispatch once it has been mapped back to the second button.
    ASSERT_EQ(acc->get_accFocus(&focus), S_OK);
    ASSERT_EQ(focus.vt, VT_DISPATCH);
    IAccessible* child = nullptr;
    ASSERT_EQ(focus.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&child)), S_OK);
    HWND held = nullptr;
    EXPECT_EQ(WindowFromAccessibleObject(child, &held), S_OK);
    EXPECT_EQ(held, second);
    child->Release();
    VariantClear(&focus);
    acc->Release();
    acc = ObjectOf(second);
    ASSERT_NE(acc, nullptr);
    ASSERT_EQ(acc->get_accFocus(&focus), S_OK);
    // The focused control says it has the focus itself, as CHILDID_SELF in a VT_I4. An unfocused
    // one answers S_FALSE with VT_EMPTY.
    EXPECT_EQ(focus.vt, VT_I4);
    EXPECT_EQ(focus.lVal, CHILDID_SELF);
    // The out-pointer is preset to a non-null value so the test proves that S_FALSE sets it to
    // null.
    BSTR description = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(acc->get_accDescription(Child(CHILDID_SELF), &description), S_FALSE);
    EXPECT_EQ(description, nullptr);
    acc->Release();
    acc = ObjectOf(first);
    ASSERT_NE(acc, nullptr);
    EXPECT_EQ(acc->get_accFocus(&focus), S_FALSE);
    EXPECT_EQ(focus.vt, VT_EMPTY);
    acc->Release();
    // The desktop taking the activation away: the foreground is another
    // program's window.
    g_focus_events.clear();
    // Taking the activation from the parent makes another program's window the foreground one. The
    // event therefore carries no window of this process, which is recorded as nullptr.
    desktop().activate(SurfaceOf(parent_), false);
    RunScript();
    EXPECT_EQ(g_focus_events, (std::vector<std::pair<DWORD, HWND>>{{EVENT_SYSTEM_FOREGROUND, nullptr}}));
    UnhookWinEvent(hook);
}

}  // namespace

// The class library's core: the root class CObject and the string class
// CString. Included by afxwin.h; a program includes that instead.
//
// CString holds multibyte text in the ANSI code page (GetACP). Indexes and
// lengths count bytes; the searches (Find, Replace) step over a double-byte
// character (or a UTF-8 sequence) as a whole, so a trail byte that has the
// value of the searched character never matches. The text may be read as a
// zero-terminated LPCTSTR at any time; that pointer stays valid until the
// string is next changed or destroyed.
//
// Memory: when the heap cannot hold a string, the operation throws
// std::bad_alloc and the string keeps its previous value. Nothing else in
// the class throws.
#ifndef AFX_H
#define AFX_H

#include <compare>
#include <string>

#include "oleauto.h"
#include "windows.h"

#define AFXAPI
#define afx_msg

// The root of the library's classes. Objects of the library are not
// copyable unless a class says otherwise.
class CObject {
public:
    virtual ~CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

protected:
    CObject() = default;
};

class CString {
public:
    CString() = default;
    CString(const CString& other) = default;
    // NULL gives the empty string.
    CString(LPCTSTR psz);
    // The first nLength bytes of pch (fewer when nLength < 0: none).
    CString(LPCTSTR pch, int nLength);
    CString(TCHAR ch, int nRepeat = 1);
    ~CString() = default;

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    // The byte at nIndex (0 <= nIndex < GetLength(); the terminator at
    // GetLength()).
    TCHAR GetAt(int nIndex) const;
    TCHAR operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, TCHAR ch);
    operator LPCTSTR() const { return m_text.c_str(); }

    const CString& operator=(const CString& other);
    const CString& operator=(LPCTSTR psz);
    const CString& operator=(TCHAR ch);

    const CString& operator+=(const CString& other);
    const CString& operator+=(LPCTSTR psz);
    const CString& operator+=(TCHAR ch);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCTSTR b);
    friend CString operator+(LPCTSTR a, const CString& b);
    friend CString operator+(const CString& a, TCHAR b);
    friend CString operator+(TCHAR a, const CString& b);

    // Byte-wise comparison: < 0, 0 or > 0. NULL compares as empty.
    int Compare(LPCTSTR psz) const;
    // Comparison with ASCII letters folded to one case.
    int CompareNoCase(LPCTSTR psz) const;
    friend bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
    friend bool operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.Compare(b) <=> 0; }
    friend std::strong_ordering operator<=>(const CString& a, LPCTSTR b) { return a.Compare(b) <=> 0; }

    // The index of the first character equal to ch (a single-byte
    // character), or -1. Never matches a trail byte.
    int Find(TCHAR ch) const;
    // The index of the first occurrence of the text, starting on a character
    // boundary; -1 where there is none. An empty text is found at 0.
    int Find(LPCTSTR pszSub) const;
    // The index of the last single-byte character equal to ch, or -1.
    int ReverseFind(TCHAR ch) const;

    // The first nCount bytes: empty for nCount <= 0, the whole text for
    // nCount >= GetLength().
    CString Left(int nCount) const;
    // From nFirst to the end, or nCount bytes from nFirst; both clamped to
    // the text.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    // The last nCount bytes, clamped like Left.
    CString Right(int nCount) const;

    // Replaces every occurrence of pszOld, left to right and without
    // overlap, starting on character boundaries, by pszNew (NULL or empty:
    // removes it). Returns the number replaced; an empty or NULL pszOld
    // replaces nothing.
    int Replace(LPCTSTR pszOld, LPCTSTR pszNew);

    // printf formatting of any length. The arguments may refer to this
    // string's own text. Pass a CString argument as (LPCTSTR).
    void Format(LPCTSTR pszFormat, ...);

    // The string nID of the current resource handle's string table. When
    // it is missing (or empty) the string becomes empty and the result is
    // FALSE.
    BOOL LoadString(UINT nID);
    // A new BSTR of the text in UTF-16 (from the ANSI code page); the
    // caller frees it (SysFreeString). NULL without memory.
    BSTR AllocSysString() const;

    // A writable buffer of at least nMinBufLength bytes plus a terminator,
    // holding the current text. ReleaseBuffer(n) ends the text after n
    // bytes, ReleaseBuffer() (-1) at the first zero byte of the buffer.
    // Between the two calls the string may not be used otherwise.
    LPTSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);

private:
    std::string m_text;
};

#endif

// CString: construction, assignment, concatenation, comparison, element
// access, extraction (Left, Mid, Right) and the raw buffer.
#include <algorithm>
#include <cassert>
#include <cstring>

#include "afx.h"

CString::CString(LPCTSTR psz) {
    if (psz) m_text = psz;
}

CString::CString(LPCTSTR pch, int nLength) {
    // A null pointer or a length of zero or less leaves the string empty.
    if (pch && nLength > 0) m_text.assign(pch, static_cast<std::size_t>(nLength));
}

CString::CString(TCHAR ch, int nRepeat) {
    if (nRepeat > 0) m_text.assign(static_cast<std::size_t>(nRepeat), ch);
}

TCHAR CString::GetAt(int nIndex) const {
    // An index equal to the length is allowed and reads the terminating zero.
    assert(nIndex >= 0 && nIndex <= GetLength());
    return m_text.c_str()[nIndex];
}

void CString::SetAt(int nIndex, TCHAR ch) {
    assert(nIndex >= 0 && nIndex < GetLength());
    m_text[static_cast<std::size_t>(nIndex)] = ch;
}

// Each assignment builds the new text first, so a failed allocation leaves
// the old value, and an argument that points into this string stays valid.
const CString& CString::operator=(const CString& other) {
    if (this != &other) m_text = std::string(other.m_text);
    return *this;
}

const CString& CString::operator=(LPCTSTR psz) {
    m_text = std::string(psz ? psz : "");
    return *this;
}

const CString& CString::operator=(TCHAR ch) {
    m_text = std::string(1, ch);
    return *this;
}

const CString& CString::operator+=(const CString& other) {
    m_text = m_text + other.m_text;
    return *this;
}

const CString& CString::operator+=(LPCTSTR psz) {
    if (psz) m_text = m_text + psz;
    return *this;
}

const CString& CString::operator+=(TCHAR ch) {
    m_text.push_back(ch);
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, LPCTSTR b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(LPCTSTR a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, TCHAR b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(TCHAR a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}

int CString::Compare(LPCTSTR psz) const { return std::strcmp(m_text.c_str(), psz ? psz : ""); }

// Compares with lstrcmpiA, so case is ignored under the user's locale; a null argument compares as
// the empty string.
int CString::CompareNoCase(LPCTSTR psz) const { return lstrcmpiA(m_text.c_str(), psz ? psz : ""); }

CString CString::Left(int nCount) const {
    // Counts are clamped, so Left(-1) is empty and Left(99) of "hello" is the whole text.
    nCount = std::clamp(nCount, 0, GetLength());
    return CString(m_text.c_str(), nCount);
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const {
    // For "hello", Mid(3, 10) clamps nFirst to 3 and nCount to 5 - 3 = 2, giving "lo"; a start
    // past the end gives an empty string.
    nFirst = std::clamp(nFirst, 0, GetLength());
    nCount = std::clamp(nCount, 0, GetLength() - nFirst);
    return CString(m_text.c_str() + nFirst, nCount);
}

CString CString::Right(int nCount) const {
    nCount = std::clamp(nCount, 0, GetLength());
    // Right(2) of "hello" starts at 5 - 2 = 3 and gives "lo".
    return CString(m_text.c_str() + (GetLength() - nCount), nCount);
}

LPTSTR CString::GetBuffer(int nMinBufLength) {
    // The buffer only grows; a smaller request keeps the current text and length.
    if (nMinBufLength > GetLength()) m_text.resize(static_cast<std::size_t>(nMinBufLength));
    return m_text.data();
}

void CString::ReleaseBuffer(int nNewLength) {
    // A negative length takes the text up to the first zero byte the caller wrote; a given length
    // may not exceed the current length, and the string is cut to it.
    if (nNewLength < 0) nNewLength = static_cast<int>(std::strlen(m_text.c_str()));
    assert(nNewLength <= GetLength());
    m_text.resize(static_cast<std::size_t>(nNewLength));
}

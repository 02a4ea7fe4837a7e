// Conversions between UTF-16 and the multibyte code pages, and their Win32
// surface MultiByteToWideChar and WideCharToMultiByte. 1252 and UTF-8 are
// converted here; 437 and the double-byte pages go through glibc's iconv,
// one character at a time, so that an invalid or unmappable character
// costs only itself.
#include <iconv.h>

#include <array>
#include <cerrno>
#include <map>
#include <memory>

#include "code_page.h"
#include "winbase.h"

namespace kernel {
namespace {

// Windows-1252 0x80..0x9F; the five undefined bytes map to the C1 controls.
constexpr std::array<char16_t, 32> kCp1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Written in place of each malformed UTF-8 sequence in decode_utf8 and of each lone surrogate in
// encode_utf8.
constexpr char16_t kReplacement = 0xFFFD;

// decode and encode send only 437 and the double-byte pages here. 1252 and UTF-8 are converted
// without iconv.
const char* iconv_name(unsigned code_page) {
    switch (code_page) {
    case 437: return "CP437";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    default: return nullptr;
    }
}

// One iconv descriptor per page and direction, per thread (a descriptor
// carries state and is not shared).
struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
// The cache is keyed by page and direction, so decoding and encoding one page use two descriptors.
// A failed iconv_open leaves the slot empty, so it is tried again on the next call. Its
// (iconv_t)-1 is returned unchanged, and iconv_one then reports every character as rejected.
iconv_t converter(unsigned code_page, bool to_unicode) {
    thread_local std::map<std::pair<unsigned, bool>, std::unique_ptr<void, IconvCloser>> cache;
    auto& slot = cache[{code_page, to_unicode}];
    if (!slot) {
        const char* page = iconv_name(code_page);
        iconv_t cd = to_unicode ? iconv_open("UTF-16LE", page) : iconv_open(page, "UTF-16LE");
        if (cd == reinterpret_cast<iconv_t>(-1)) return cd;
        slot.reset(cd);
    }
    return static_cast<iconv_t>(slot.get());
}

// Converts one whole character; false when iconv rejects it.
bool iconv_one(iconv_t cd, const char* in, std::size_t in_size, char* out, std::size_t& out_size) {
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // Resets the descriptor's shift state so that a character left half-done by an earlier call
    // cannot affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    std::size_t src_left = in_size;
    char* dst = out;
    std::size_t dst_left = out_size;
    // The character must be consumed whole. Input left over, such as a lead byte held back as
    // incomplete, counts as a rejection.
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1) || src_left != 0) return false;
    // Flushing with null input writes out any bytes the descriptor still holds for a stateful
    // encoding before the size is taken.
    if (iconv(cd, nullptr, nullptr, &dst, &dst_left) == static_cast<std::size_t>(-1)) return false;
    // On success out_size changes meaning: it holds the number of bytes written, not the room that
    // was left.
    out_size -= dst_left;
    return true;
}

void append_utf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        // Splits a supplementary code point into a surrogate pair. For U+1F600, c becomes 0xF600,
        // giving 0xD83D and 0xDE00.
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

std::u16string decode_utf8(std::string_view in) {
    std::u16string out;
    for (std::size_t i = 0; i < in.size();) {
        const auto b = static_cast<unsigned char>(in[i]);
        // Length 0 marks a byte that can never open a sequence: a stray continuation byte, C0, C1,
        // or F5 and above.
        std::size_t length = b < 0x80                 ? 1
                             : b >= 0xC2 && b <= 0xDF ? 2
                             : b >= 0xE0 && b <= 0xEF ? 3
                             : b >= 0xF0 && b <= 0xF4 ? 4
                                                      : 0;
        if (length == 1) {
            out.push_back(b);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte; the continuation bytes then shift in six bits
        // each.
        char32_t c = length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        std::size_t n = 1;
        for (; length != 0 && n < length && i + n < in.size(); ++n) {
            const auto t = static_cast<unsigned char>(in[i + n]);
            // The second byte's range excludes overlong forms, surrogates and
            // code points past U+10FFFF.
            const unsigned lo = n == 1 && b == 0xE0 ? 0xA0 : n == 1 && b == 0xF0 ? 0x90 : 0x80;
            const unsigned hi = n == 1 && b == 0xED ? 0x9F : n == 1 && b == 0xF4 ? 0x8F : 0xBF;
            if (t < lo || t > hi) break;
            c = c << 6 | (t & 0x3F);
        }
        // n reaches length only when every continuation byte was in range. For E2 82 41, n stops
        // at 2, so one U+FFFD is written and 41 is read again as 'A'.
        if (length != 0 && n == length) {
            append_utf16(out, c);
            i += n;
        } else {
            out.push_back(kReplacement);  // the invalid prefix counts as one character
            // A byte that cannot lead advances by one. An invalid prefix skips the lead and the
            // continuations that were accepted.
            i += length == 0 ? 1 : n;
        }
    }
    return out;
}

std::string encode_utf8(std::u16string_view in) {
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        // A high surrogate followed by a low one is joined into one code point, and both units are
        // consumed. D83D DE00 becomes U+1F600, written below as F0 9F 98 80.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;  // a lone surrogate
        }
        // A joined pair is at most U+10FFFF, so four bytes is the longest form written.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | c >> 6));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | c >> 12));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | c >> 18));
            out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string decode_1252(std::string_view in) {
    std::u16string out;
    for (char ch : in) {
        const auto b = static_cast<unsigned char>(ch);
        // Only 0x80..0x9F differ from Latin-1; every other byte is its own code unit.
        out.push_back(b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : b);
    }
    return out;
}

std::string encode_1252(std::u16string_view in, std::string_view default_char, bool& used_default) {
    std::string out;
    for (char16_t c : in) {
        // Units below 0x80 and from 0xA0 to 0xFF are the same byte in 1252. Units 0x80..0x9F fall
        // through to the table, because each of those bytes holds a different character.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        std::size_t k = 0;
        while (k < kCp1252High.size() && kCp1252High[k] != c) ++k;
        if (k < kCp1252High.size()) {
            out.push_back(static_cast<char>(0x80 + k));
        } else {
            // default_char is appended whole, so a double-byte default adds two bytes for each
            // character the page lacks.
            out += default_char;
            used_default = true;
        }
    }
    return out;
}

std::u16string decode_iconv(unsigned code_page, std::string_view in) {
    iconv_t cd = converter(code_page, true);
    std::u16string out;
    for (std::size_t i = 0; i < in.size();) {
        // A lead byte is tried as a pair only when a byte follows it. A lead byte at the very end
        // is handed to iconv by itself.
        const bool pair = is_lead_byte(code_page, static_cast<unsigned char>(in[i])) && i + 1 < in.size();
        const std::size_t length = pair ? 2 : 1;
        std::array<char, 8> unit{};
        std::size_t unit_size = unit.size();
        // The descriptor writes UTF-16LE, so unit[0] is the low byte of the code unit.
        if (iconv_one(cd, in.data() + i, length, unit.data(), unit_size) && unit_size == 2) {
            out.push_back(
                static_cast<char16_t>(static_cast<unsigned char>(unit[0]) | static_cast<unsigned char>(unit[1]) << 8));
            i += length;
        } else {
            // A lead byte with a trail byte that does not form a character
            // stands alone; the trail byte is read again as a character.
            out.push_back(u'?');
            ++i;
        }
    }
    return out;
}

std::string encode_iconv(unsigned code_page, std::u16string_view in, std::string_view default_char,
                         bool& used_default) {
    iconv_t cd = converter(code_page, false);
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        // A surrogate pair is sent to iconv together, so the page can map the whole code point.
        // Any other unit is sent alone.
        std::size_t units = 1;
        if (in[i] >= 0xD800 && in[i] <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF)
            units = 2;
        std::array<char, 4> src{};
        for (std::size_t u = 0; u < units; ++u) {
            // The units are laid out little-endian to match the UTF-16LE the descriptor was opened
            // with.
            src[2 * u] = static_cast<char>(in[i + u] & 0xFF);
            src[2 * u + 1] = static_cast<char>(in[i + u] >> 8);
        }
        std::array<char, 8> bytes{};
        std::size_t size = bytes.size();
        // A character iconv rejects, whether the page lacks it or the input is malformed, costs
        // one default_char and sets used_default.
        if (iconv_one(cd, src.data(), 2 * units, bytes.data(), size)) {
            out.append(bytes.data(), size);
        } else {
            out += default_char;
            used_default = true;
        }
        // Together with the loop's ++i, this steps past both units of a pair.
        i += units - 1;
    }
    return out;
}

}  // namespace

// Callers pass a resolved page. Any page other than UTF-8 and 1252 is taken to be an iconv page.
std::u16string decode(unsigned code_page, std::string_view bytes) {
    if (code_page == CP_UTF8) return decode_utf8(bytes);
    if (code_page == 1252) return decode_1252(bytes);
    return decode_iconv(code_page, bytes);
}

std::string encode(unsigned code_page, std::u16string_view text, std::string_view default_char, bool* used_default) {
    bool used = false;
    // used stays false for UTF-8, whose encoder never uses the default. used_default is written
    // only when it is non-null.
    std::string out = code_page == CP_UTF8 ? encode_utf8(text)
                      : code_page == 1252  ? encode_1252(text, default_char, used)
                                           : encode_iconv(code_page, text, default_char, used);
    if (used_default) *used_default = used;
    return out;
}

std::string utf16_to_utf8(std::u16string_view text) { return encode_utf8(text); }

}  // namespace kernel

extern "C" {

// A length of -1 means "up to and including the terminator", as Win32 has it.
int WINAPI MultiByteToWideChar(UINT CodePage, DWORD /*dwFlags*/, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar) {
    // dwFlags is ignored, so no flag changes the result. A length of 0 or below -1, or a buffer
    // size given without a buffer, fails before any conversion.
    const auto page = kernel::resolve_code_page(CodePage);
    if (!page || !lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (cchWideChar > 0 && !lpWideCharStr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1 the terminator is converted too, so the count includes it: "ab" gives 3.
    const std::size_t length =
        cbMultiByte == -1 ? std::char_traits<char>::length(lpMultiByteStr) + 1 : static_cast<std::size_t>(cbMultiByte);
    const std::u16string wide = kernel::decode(*page, std::string_view(lpMultiByteStr, length));
    // A zero buffer size asks only for the count needed; nothing is written.
    if (cchWideChar == 0) return static_cast<int>(wide.size());
    // A buffer that is too small gets nothing at all, not a truncated prefix.
    if (wide.size() > static_cast<std::size_t>(cchWideChar)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // No terminator is added. The output ends in zero only when the converted input held one, as
    // it does with -1.
    wide.copy(lpWideCharStr, wide.size());
    return static_cast<int>(wide.size());
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD /*dwFlags*/, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
    const auto page = kernel::resolve_code_page(CodePage);
    // UTF-8 can hold every character, so it takes no default character.
    const bool default_not_allowed = page == CP_UTF8 && (lpDefaultChar || lpUsedDefaultChar);
    if (!page || default_not_allowed || !lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (cbMultiByte > 0 && !lpMultiByteStr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::size_t length = cchWideChar == -1 ? std::char_traits<char16_t>::length(lpWideCharStr) + 1
                                                 : static_cast<std::size_t>(cchWideChar);
    // "?" is used when lpDefaultChar is null or empty. Otherwise only its first character,
    // measured in the target page, is used, so a double-byte default keeps both bytes and anything
    // after it is ignored.
    std::string_view default_char = "?";
    if (lpDefaultChar && *lpDefaultChar)
        default_char = std::string_view(lpDefaultChar, kernel::char_length(*page, lpDefaultChar));
    bool used = false;
    const std::string bytes = kernel::encode(*page, std::u16string_view(lpWideCharStr, length), default_char, &used);
    // The flag is written even when the buffer then proves too small.
    if (lpUsedDefaultChar) *lpUsedDefaultChar = used ? TRUE : FALSE;
    // As in MultiByteToWideChar, a size of 0 returns the byte count, and a short buffer writes
    // nothing.
    if (cbMultiByte == 0) return static_cast<int>(bytes.size());
    if (bytes.size() > static_cast<std::size_t>(cbMultiByte)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    bytes.copy(lpMultiByteStr, bytes.size());
    return static_cast<int>(bytes.size());
}

}  // extern "C"

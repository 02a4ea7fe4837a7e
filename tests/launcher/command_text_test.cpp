// The commands' messages come from the resource set where a string there
// asks for the same arguments as the U.S. English text in the code, and are
// that text otherwise: a missing string, or one with other, more or fewer
// placeholders, never reaches Format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afxwin.h"
#include "command_texts.h"
#include "module_table.h"
#include "res_writer.h"

namespace {

using testing_res::Id;
using testing_res::ResWriter;

TEST(CommandText, TakesTheResourceStringOnlyWithTheSamePlaceholders) {
    struct Case {
        const char* what;
        std::u16string resource;  // string 1 of the module, empty for none
        const char* fallback;
        const char* expected;
    };
    const Case cases[] = {
        {"the same placeholder", u"nicht gefunden in \"%s\"", "not found at \"%s\"", "nicht gefunden in \"%s\""},
        {"no placeholders", u"Explorer nicht gefunden", "Explorer not found", "Explorer nicht gefunden"},
        {"two in order, and a literal percent", u"%s: %s (100%%)", "%s could not: %s.", "%s: %s (100%%)"},
        {"missing", u"", "Explorer not found", "Explorer not found"},
        {"another conversion", u"nicht gefunden: %d", "not found at \"%s\"", "not found at \"%s\""},
        {"one placeholder fewer", u"%s konnte nicht", "%s could not: %s.", "%s could not: %s."},
        {"one placeholder more", u"%s %s %s", "%s could not: %s.", "%s could not: %s."},
        {"a width that reads an argument", u"%*s", "%s", "%s"},
        {"a percent at the end", u"Fehler %", "error %d", "error %d"},
        {"a percent sign for none", u"100%% fertig", "%d done", "%d done"},
    };
    HINSTANCE previous = AfxGetResourceHandle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::byte> block;
        for (unsigned i = 0; i < 16; ++i) {
            const std::u16string s = i == 1 ? c.resource : u"";
            ResWriter::put16(block, static_cast<std::uint16_t>(s.size()));
            for (char16_t ch : s) ResWriter::put16(block, ch);
        }
        const auto bytes = ResWriter().add(Id{6u}, Id{1u}, 0x0409, block).bytes();
        const kernel::ResourceModule module(bytes);
        AfxSetResourceHandle(module.handle());
        EXPECT_EQ(std::string(CommandText(1, c.fallback)), c.expected);
        AfxSetResourceHandle(previous);
    }
}

}  // namespace

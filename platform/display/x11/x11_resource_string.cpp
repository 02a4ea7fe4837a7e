// A reader of resource lines: "name: value", with "." and "*" bindings,
// "?" components, "!" comments, "#" directives and lines continued by a
// backslash before the newline.
#include "x11_resource_string.h"

#include <array>
#include <vector>

namespace display::x11 {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }
// What the resource manager skips before a line's first character.
bool LeadingSpace(char c) { return Blank(c) || c == '\f' || c == '\v' || c == '\r'; }

bool NameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The logical lines of the string: a backslash right before a newline
// joins the next physical line to this one.
std::vector<std::string> LogicalLines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            std::string& line = lines.back();
            if (!line.empty() && line.back() == '\\') {
                line.pop_back();
                continue;
            }
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    return lines;
}

struct Component {
    bool loose = false;  // "*" before it, else "."
    std::string name;    // "?" for any
};

// The resource name of a line, up to the colon; false when the line is no
// resource line.
bool ParseName(std::string_view line, std::vector<Component>* entry_name, std::string_view* value) {
    std::size_t i = 0;
    while (i < line.size() && Blank(line[i])) ++i;
    bool loose = false;
    for (;;) {
        bool bound = false;
        while (i < line.size() && (line[i] == '.' || line[i] == '*')) {
            loose = loose || line[i] == '*';
            bound = true;
            ++i;
        }
        if (!entry_name->empty() && !bound) break;
        const std::size_t from = i;
        if (i < line.size() && line[i] == '?') {
            ++i;
        } else {
            while (i < line.size() && NameChar(line[i])) ++i;
        }
        if (i == from) return false;
        entry_name->push_back({loose, std::string(line.substr(from, i - from))});
        loose = false;
    }
    while (i < line.size() && Blank(line[i])) ++i;
    if (i >= line.size() || line[i] != ':') return false;
    ++i;
    while (i < line.size() && Blank(line[i])) ++i;
    *value = line.substr(i);
    return true;
}

// How well an entry matches one level of the query, compared level by
// level from the left: a component that names the level (3), gives its
// class (2) or is "?" (1) beats a level skipped by a loose binding (0);
// then a tight binding beats a loose one.
struct LevelMatch {
    int kind = 0;
    bool tight = false;
    auto operator<=>(const LevelMatch&) const = default;
};

constexpr std::array<std::string_view, 2> kNames = {"Xft", "dpi"};
constexpr std::array<std::string_view, 2> kClasses = {"Xft", "Dpi"};
using Score = std::array<LevelMatch, 2>;

// The best score with which entry_name[j...] matches the query's levels i...,
// each component taking one level, a loose one also skipping levels.
std::optional<Score> Match(const std::vector<Component>& entry_name, std::size_t j, std::size_t i, Score so_far) {
    if (j == entry_name.size()) return i == kNames.size() ? std::optional<Score>(so_far) : std::nullopt;
    if (i == kNames.size()) return std::nullopt;
    std::optional<Score> best;
    const Component& c = entry_name[j];
    int kind = 0;
    if (c.name == kNames[i]) {
        kind = 3;
    } else if (c.name == kClasses[i]) {
        kind = 2;
    } else if (c.name == "?") {
        kind = 1;
    }
    if (kind > 0) {
        Score s = so_far;
        s[i] = {kind, !c.loose};
        best = Match(entry_name, j + 1, i + 1, s);
    }
    if (c.loose) {
        Score s = so_far;
        s[i] = {0, false};
        // The level is skipped; the component (still loose) tries the next.
        if (auto skipped = Match(entry_name, j, i + 1, s); skipped && (!best || *best < *skipped)) best = skipped;
    }
    return best;
}

// The number a value starts with: digits, optionally a point and more.
std::optional<double> LeadingNumber(std::string_view value) {
    std::size_t i = 0;
    double v = 0;
    bool digits = false;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        v = v * 10 + (value[i] - '0');
        digits = true;
    }
    if (i < value.size() && value[i] == '.') {
        double unit = 0.1;
        for (++i; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
            v += (value[i] - '0') * unit;
            unit /= 10;
            digits = true;
        }
    }
    return digits ? std::optional<double>(v) : std::nullopt;
}

}  // namespace

std::optional<double> XftDpiOf(std::string_view resources) {
    std::optional<Score> best;
    std::optional<double> found;
    for (const std::string& line : LogicalLines(resources)) {
        std::size_t first = 0;
        while (first < line.size() && LeadingSpace(line[first])) ++first;
        if (first < line.size() && (line[first] == '#' || line[first] == '!')) continue;
        std::vector<Component> entry_name;
        std::string_view value;
        if (!ParseName(line, &entry_name, &value) || entry_name.size() > kNames.size()) continue;
        const std::optional<Score> score = Match(entry_name, 0, 0, Score{});
        if (!score || (best && *score < *best)) continue;
        best = score;
        found = LeadingNumber(value);
    }
    return found;
}

std::string WithoutDirectives(std::string_view resources) {
    std::string out;
    out.reserve(resources.size());
    std::size_t at = 0;
    while (at < resources.size()) {
        std::size_t end = resources.find('\n', at);
        end = end == std::string_view::npos ? resources.size() : end + 1;
        const std::string_view line = resources.substr(at, end - at);
        std::size_t first = 0;
        while (first < line.size() && LeadingSpace(line[first])) ++first;
        if (first >= line.size() || line[first] != '#') out.append(line);
        at = end;
    }
    return out;
}

}  // namespace display::x11

// user32's rectangle helpers where a result can be empty: IntersectRect and
// UnionRect then give FALSE and an all-zero rectangle, whatever the inputs
// held, and a destination that is also a source is read before it is
// written.
#include <gtest/gtest.h>

#include <string>

#include "windows.h"

namespace {

using RectOp = BOOL(WINAPI*)(LPRECT, const RECT*, const RECT*);

// One helper call: the operation, its two inputs, the expected return and the expected output
// rectangle.
struct Case {
    const char* what;
    RectOp op;
    RECT a;
    RECT b;
    BOOL ok;
    RECT want;
};

// Formats a rectangle as "left,top,right,bottom" for failure messages.
std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST(RectHelpers, IntersectAndUnionGiveTheirRectangleOrZeros) {
    // Right and bottom edges are exclusive, so "edges touching" meets at {10,0,10,10}, which is
    // empty, and the result is FALSE with zeros. In a union, an empty input is ignored rather than
    // stretching the result: {50,50,50,60} leaves {1,2,3,4}.
    const Case cases[] = {
        {"overlap", IntersectRect, {0, 0, 10, 10}, {5, 5, 20, 20}, TRUE, {5, 5, 10, 10}},
        {"one inside the other", IntersectRect, {0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}},
        {"negative coordinates", IntersectRect, {-10, -10, -2, -2}, {-5, -5, 5, 5}, TRUE, {-5, -5, -2, -2}},
        {"edges touching", IntersectRect, {0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}},
        {"apart", IntersectRect, {0, 0, 10, 10}, {20, 30, 40, 50}, FALSE, {0, 0, 0, 0}},
        {"an empty one inside", IntersectRect, {0, 0, 10, 10}, {5, 5, 5, 8}, FALSE, {0, 0, 0, 0}},
        {"union of two apart", UnionRect, {0, 0, 2, 2}, {5, 6, 7, 8}, TRUE, {0, 0, 7, 8}},
        {"union, the first empty", UnionRect, {50, 50, 50, 60}, {1, 2, 3, 4}, TRUE, {1, 2, 3, 4}},
        {"union, the second empty", UnionRect, {1, 2, 3, 4}, {-9, -9, -9, 0}, TRUE, {1, 2, 3, 4}},
        {"union, both empty", UnionRect, {5, 5, 5, 9}, {7, 7, 9, 7}, FALSE, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Filling with 99s shows that the zeros in failing cases were written by the helper.
        RECT out{99, 99, 99, 99};
        EXPECT_EQ(c.op(&out, &c.a, &c.b), c.ok) << c.what;
        EXPECT_TRUE(EqualRect(&out, &c.want)) << c.what << ": " << Text(out);
        // The output is also aliased to each input in turn; the results match only if the helper
        // reads both inputs before writing. For "overlap", first {0,0,10,10} becomes {5,5,10,10}.
        RECT first = c.a, second = c.b;
        EXPECT_EQ(c.op(&first, &first, &c.b), c.ok) << c.what;
        EXPECT_TRUE(EqualRect(&first, &c.want)) << c.what << ", into the first: " << Text(first);
        EXPECT_EQ(c.op(&second, &c.a, &second), c.ok) << c.what;
        EXPECT_TRUE(EqualRect(&second, &c.want)) << c.what << ", into the second: " << Text(second);
    }
}

TEST(RectHelpers, MissingArgumentsFail) {
    RECT r{0, 0, 1, 1};
    // Any null rectangle pointer makes the helpers return FALSE, and IsRectEmpty treats null as
    // empty.
    EXPECT_FALSE(IntersectRect(nullptr, &r, &r));
    EXPECT_FALSE(IntersectRect(&r, nullptr, &r));
    EXPECT_FALSE(UnionRect(&r, &r, nullptr));
    EXPECT_TRUE(IsRectEmpty(nullptr));
}

}  // namespace

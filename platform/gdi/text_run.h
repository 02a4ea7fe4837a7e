// One line of text: conversion from the ANSI code page, measuring, and
// drawing with the DC's colours and background mode. Shared by TextOutA,
// ExtTextOutA and DrawTextA. Internal to the gdi library.
#ifndef GDI_TEXT_RUN_H
#define GDI_TEXT_RUN_H

#include <string>
#include <string_view>
#include <vector>

#include "dc.h"
#include "font_engine.h"

namespace gdi {

// `count` bytes of ANSI text as code points (count -1: up to the terminator).
std::u32string FromAnsi(const char* text, int count);

// The font selected into `dc`, realised (never nullptr: see Realize).
RealizedFont* FontOf(const DeviceContext& dc);

// The width of `text` in pixels: the sum of its advances.
int Width(RealizedFont& font, std::u32string_view text);

struct RunStyle {
    COLORREF colour = 0;
    bool opaque = false;  // fill the run's cell with `background` first
    COLORREF background = 0;
    bool underline = false;
    bool strikeout = false;
    int underline_char = -1;        // underline this one character (a & prefix)
    const INT* advances = nullptr;  // per character, instead of the font's
};

// Draws `text` with its cell's top-left corner at device (x, y), clipped to
// `clip` (device pixels, within the canvas). Anti-aliased coverage blends
// the colour over what is there.
void DrawRun(const Canvas& canvas, const RECT& clip, RealizedFont& font, int x, int y, std::u32string_view text,
             const RunStyle& style);

}  // namespace gdi

#endif

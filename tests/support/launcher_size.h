// The launcher window's size at 96 DPI: its template's 320 by 222 dialog
// units in the template font's base units, with its one-pixel border; the
// picture inside the border is 480 by 360 pixels.
#ifndef TESTS_SUPPORT_LAUNCHER_SIZE_H
#define TESTS_SUPPORT_LAUNCHER_SIZE_H

namespace test_support {

inline constexpr int kLauncherWidth = 482;
inline constexpr int kLauncherHeight = 363;
inline constexpr int kPictureWidth = 480;
inline constexpr int kPictureHeight = 360;

}  // namespace test_support

#endif

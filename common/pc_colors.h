// PC text colours as ECMA-48 SGR parameters. The PC numbers its colours
// blue-first (1 blue, 4 red); SGR numbers them red-first.
#pragma once

inline constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Foreground 0 to 15: 30-37, then the bright 90-97.
inline int SgrForeground(int color) {
  color &= 15;
  return (color < 8 ? 30 : 90) + kPcToAnsi[color & 7];
}

// Background 0 to 7: 40-47.
inline int SgrBackground(int color) { return 40 + kPcToAnsi[color & 7]; }

// The sixteen PC colours as the VGA text mode shows them, as CSS colours.
inline constexpr const char* kVgaColors[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

// The command line of vornedal-view.
#pragma once

#include <string>
#include <vector>

enum class ViewMode { kTerminal, kHtml, kAnsi, kPng };

struct ViewOptions {
  ViewMode mode = ViewMode::kTerminal;
  std::string file = "-";  // "-" is standard input
  std::string pngFile;     // the picture's name, with --png
  bool sauce = true;       // --ansi ends with a SAUCE record
  bool help = false;
  bool version = false;
};

// Fills out from the arguments after the program's name; returns "" or the
// message for an argument that cannot be taken.
std::string ParseViewOptions(const std::vector<std::string>& args, ViewOptions* out);

extern const char kViewUsage[];
// kViewUsage, without --png for a build that has no pictures.
std::string ViewUsage(bool havePng);

// The command line of vornedal-view.
#pragma once

#include <string>
#include <vector>

enum class ViewMode { kTerminal, kHtml, kAnsi, kPng };

struct ViewOptions {
  ViewMode mode = ViewMode::kTerminal;
  std::string file = "-";  // "-" is standard input
  std::string pngFile;     // the picture's name, with --png
  std::string outputFile;  // -o: the text, page or ANSI file's name; "" or "-" standard output
  bool sauce = true;       // --ansi ends with a SAUCE record
  bool footer = true;      // --html: a line under the box says when it was made
  std::vector<std::string> folders;  // -C DIR, entered in turn before anything is read
  bool help = false;
  bool version = false;
};

// Fills out from the arguments after the program's name; returns "" or the
// message for an argument that cannot be taken.
std::string ParseViewOptions(const std::vector<std::string>& args, ViewOptions* out);

// The text of --help; a build without pictures says nothing of --png.
std::string ViewUsage(bool withPictures);

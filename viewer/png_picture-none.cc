// Builds without libansilove (cross builds, by default): no pictures.
#include "viewer/png_picture.h"

const bool kHavePngPicture = false;

std::string PngPicture(std::string_view, std::string*) {
  return "this build of vornedal-view has no PNG pictures (built without libansilove)";
}

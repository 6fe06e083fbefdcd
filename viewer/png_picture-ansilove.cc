// The picture through libansilove, the art scene's renderer.
#include <sys/mman.h>

#include <ansilove.h>

#include "viewer/png_picture.h"

const bool kHavePngPicture = true;

std::string PngPicture(std::string_view ansi, std::string* png) {
  ansilove_ctx ctx;
  ansilove_options options;
  if (ansilove_init(&ctx, &options) != 0) return "cannot start the renderer";
  // Some releases of the renderer look a few bytes past the end when a
  // sequence starts near it: zeros there keep that inside the buffer.
  // It would unmap a buffer it had mapped itself, so it gets its "nothing
  // mapped" mark back before the clean-up.
  std::string file(ansi);
  file.append(16, '\0');
  ctx.buffer = reinterpret_cast<uint8_t*>(file.data());
  ctx.length = ansi.size();
  options.columns = 80;
  options.font = ANSILOVE_FONT_CP437;
  options.bits = kPictureCellWidth;
  options.icecolors = true;  // as the record of the export says
  std::string error;
  if (ansilove_ansi(&ctx, &options) != 0 || !ctx.png.buffer)
    error = ansilove_error(&ctx) ? ansilove_error(&ctx) : "the renderer failed";
  else
    png->assign(reinterpret_cast<const char*>(ctx.png.buffer), ctx.png.length);
  ctx.buffer = static_cast<uint8_t*>(MAP_FAILED);
  ansilove_clean(&ctx);
  return error;
}

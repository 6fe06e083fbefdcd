// What the POSIX disk decides about a file it found, for vornedal-check to
// tell in the same terms; POSIX only.
#pragma once

#include <sys/stat.h>

#include "common/disk_interface.h"

// An input that is no file: a device (other than /dev/null, the empty
// file every Unix has) or a socket would feed the run without end, or not at
// all, so it is a file that cannot be opened. A FIFO is read as any file,
// its waits cut short by the break key.
bool NoFileInput(const struct stat& st);

// What stands at a name that is no regular file: "a folder", "a FIFO",
// "a socket", "a character device", "a block device".
const char* KindOf(mode_t mode);
const char* KindOf(FileStat::Type type);
FileStat::Type TypeOfMode(mode_t mode);

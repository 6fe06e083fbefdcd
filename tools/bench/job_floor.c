/* job_floor OUT FILE...: the floor of vornedal's whole job, in one thread:
   each input opened once and read whole through a 128 KiB buffer, then a
   2 KB file put in place of OUT as a safe replace does it: a temporary
   beside it written, fsynced, renamed over OUT, and the folder fsynced.
   tools/bench.sh compares vornedal's time and system calls with it. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char buf[128 * 1024] __attribute__((aligned(4096)));

int main(int argc, char** argv) {
  if (argc < 2) {
    fputs("usage: job_floor OUT FILE...\n", stderr);
    return 64;
  }
  unsigned long long total = 0;
  for (int i = 2; i < argc; ++i) {
    int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      perror(argv[i]);
      return 1;
    }
    ssize_t got;
    while ((got = read(fd, buf, sizeof buf)) > 0) total += (unsigned long long)got;
    close(fd);
  }
  const char* out = argv[1];
  const char* slash = strrchr(out, '/');
  char folder[4096], temp[4096];
  snprintf(folder, sizeof folder, "%.*s", slash ? (int)(slash - out) : 1, slash ? out : ".");
  snprintf(temp, sizeof temp, "%s.XXXXXX", out);
  int fd = mkstemp(temp);
  if (fd < 0) {
    perror(temp);
    return 1;
  }
  memset(buf, 'x', 2048);
  if (write(fd, buf, 2048) != 2048 || fsync(fd) != 0 || close(fd) != 0 || rename(temp, out) != 0) {
    perror(out);
    return 1;
  }
  int dir = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || fsync(dir) != 0) {
    perror(folder);
    return 1;
  }
  close(dir);
  printf("%llu\n", total); /* what was read, and keeps the reads */
  return 0;
}

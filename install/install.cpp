// install <drive>: makes <drive>\rivo12 and copies into it every file of the
// current directory of the drive the user names, as COPY *.* would. Messages
// are printed in UTF-8 for today's terminals; copy failures go to stderr, one
// line per file, and end the program with status 2.
#include "dos.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

enum { EXIT_DONE = 0, EXIT_USAGE = 1, EXIT_COPY_FAILED = 2, EXIT_NO_DIRECTORY = 255 };

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int usage() {
  std::printf("* 새김누리 ver1.2 설치 프로그램 *\n");
  std::printf(" usage : install c: or install d: \n");
  return EXIT_USAGE;
}

// Copies one file; on failure returns why, else null.
const char *copy_file(const char *from, const char *to) {
  FILE *in = dos_fopen(from, "rb");
  if (!in) return dos_strerror(dos_error);
  FILE *out = dos_fopen(to, "wb");
  if (!out) {
    std::fclose(in);
    return dos_strerror(dos_error);
  }
  const char *why = nullptr;
  static char block[32768];
  size_t n;
  while (!why && (n = std::fread(block, 1, sizeof block, in)) > 0)
    if (std::fwrite(block, 1, n, out) != n) why = std::strerror(errno);
  if (!why && std::ferror(in)) why = std::strerror(errno);
  std::fclose(in);
  if (std::fclose(out) != 0 && !why) why = std::strerror(errno);
  return why;
}

// Copies the regular files of `source` (a drive text, or "" for the current
// drive) into `target`. Returns the number of failures; none found is one.
int copy_all(const char *source, const char *target) {
  char pattern[8], from[32], to[160];
  std::snprintf(pattern, sizeof pattern, "%s*.*", source);
  DosFind f;
  if (dos_findfirst(pattern, 0, &f) != 0) {
    int error = dos_error;
    char directory[160];
    if (error == DOS_ENOFILE) {
      std::fprintf(stderr, " 복사할 파일이 없습니다. (%s)\n", pattern);
    } else if (error == DOS_EACCES &&
               dos_fullpath(*source ? source : ".", directory, sizeof directory) == 0) {
      std::fprintf(stderr, " %s 디렉토리를 읽을 수 없습니다. (%s)\n", directory, dos_strerror(error));
    } else {
      std::fprintf(stderr, " %s 드라이브를 읽을 수 없습니다. (%s)\n", *source ? source : "현재",
                   dos_strerror(error));
    }
    return 1;
  }
  int failures = 0;
  do {
    std::snprintf(from, sizeof from, "%s%s", source, f.name);
    std::snprintf(to, sizeof to, "%s\\%s", target, f.name);
    if (const char *why = copy_file(from, to)) {
      std::fprintf(stderr, " %s 파일을 복사할 수 없습니다. (%s)\n", f.name, why);
      failures++;
    }
  } while (dos_findnext(&f) == 0);
  return failures;
}

}  // namespace

int main(int argc, char **argv) {
  char DRIVE[4], DRIVE2[4], BUFF[100];

  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("install (rivo) %s\n", RIVO_VERSION);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    usage();
    std::printf(" More in rivo-install(1).\n");
    return 0;
  }
  if (argc < 2 || !is_letter(argv[1][0])) return usage();
  std::snprintf(DRIVE, sizeof DRIVE, "%c:", argv[1][0]);

  std::snprintf(BUFF, sizeof BUFF, "%s\\rivo12", DRIVE);
  if (dos_mkdir(BUFF) != 0) {
    std::printf("\a 디렉토리를 만들 수 없습니다.\n");
    return EXIT_NO_DIRECTORY;
  }

  std::printf("\n소스 드라이브명은 ?(예, a: or b:)");
  std::fflush(stdout);
  char answer[100];
  DRIVE2[0] = 0;
  if (std::fgets(answer, sizeof answer, stdin) && is_letter(answer[0]))
    std::snprintf(DRIVE2, sizeof DRIVE2, "%c:", answer[0]);

  std::printf("\n설치 중 입니다....\n\n");
  std::fflush(stdout);
  if (copy_all(DRIVE2, BUFF) > 0) {
    std::fprintf(stderr, " 설치를 마치지 못했습니다.\n");
    return EXIT_COPY_FAILED;
  }
  std::printf("설치가 완료되었습니다.\n");
  return EXIT_DONE;
}

#include "chk_fn.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

std::string in_fn;
std::string out_fn;

std::string complete_name(const std::string &name, const char *ext) {
  // Only the last component takes part, so "../x" or "dir.d/x" keep their directory.
  size_t slash = name.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string dir = name.substr(0, start);
  size_t base_from = name.find_first_not_of('.', start);
  if (base_from == std::string::npos) base_from = name.size();
  size_t base_to = name.find('.', base_from);
  std::string base =
      name.substr(base_from, base_to == std::string::npos ? std::string::npos : base_to - base_from);
  // The extension is the next dot-free run: "A..B" is A with B.
  std::string extension;
  size_t ext_from = base_to == std::string::npos ? std::string::npos : name.find_first_not_of('.', base_to);
  if (ext_from != std::string::npos) {
    size_t ext_to = name.find('.', ext_from);
    extension = name.substr(ext_from, ext_to == std::string::npos ? std::string::npos : ext_to - ext_from);
  }
  return dir + base + "." + (extension.empty() ? std::string(ext) : extension);
}

std::string existing_name(const std::string &name) {
  struct stat st;
  if (lstat(name.c_str(), &st) == 0) return name;
  size_t slash = name.rfind('/');
  std::string dir = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  std::string base = name.substr(dir.size());
  DIR *d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return name;
  // Of several, the first by byte order, as the editor's drives choose.
  std::string found;
  while (const dirent *e = readdir(d))
    if (strcasecmp(e->d_name, base.c_str()) == 0 && (found.empty() || e->d_name < found)) found = e->d_name;
  closedir(d);
  return found.empty() ? name : dir + found;
}

void chk_fname(const char *fn1, const char *fn2, const char *e1, const char *e2) {
  in_fn = existing_name(complete_name(fn1, e1));
  out_fn = complete_name(fn2, e2);
}

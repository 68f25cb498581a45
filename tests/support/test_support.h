// What tests of every area share: a temporary directory that is removed
// however the test ends, a scoped change of the working directory, a file's
// bytes, and byte strings written as lists of values.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

// A fresh directory under the system's temporary directory; it goes with
// everything in it, also what a test made unreadable.
struct TempDir {
  std::filesystem::path path;

  TempDir() {
    std::string name = (std::filesystem::temp_directory_path() / "rivo-test-XXXXXX").string();
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary directory");
    path = std::filesystem::canonical(name);
  }
  ~TempDir() {
    open_up(path);
    std::error_code e;
    std::filesystem::remove_all(path, e);
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  std::string operator/(const std::string &name) const { return (path / name).string(); }

private:
  static void open_up(const std::filesystem::path &dir) {
    namespace fs = std::filesystem;
    std::error_code e;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, e);
    for (fs::directory_iterator it(dir, e), end; !e && it != end; it.increment(e))
      if (it->is_directory(e) && !it->is_symlink(e)) open_up(it->path());
  }
};

// The working directory for the scope, the old one given back at its end.
struct InDirectory {
  std::filesystem::path old = std::filesystem::current_path();
  explicit InDirectory(const std::filesystem::path &dir) { std::filesystem::current_path(dir); }
  ~InDirectory() {
    std::error_code e;
    std::filesystem::current_path(old, e);
  }
  InDirectory(const InDirectory &) = delete;
  InDirectory &operator=(const InDirectory &) = delete;
};

// The whole file; empty when it cannot be read.
inline std::string slurp(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::filesystem::path &path, const std::string &bytes = "") {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes given as numbers: bytes({0x84, 0x41}).
inline std::string bytes(std::initializer_list<unsigned> list) {
  std::string s;
  for (unsigned b : list) s += char(b);
  return s;
}

// Two-byte units, the high byte first, given as numbers: units({0x1100, 0x1161}).
inline std::string units(std::initializer_list<unsigned> list) {
  std::string s;
  for (unsigned u : list) s += char(u >> 8), s += char(u & 0xFF);
  return s;
}

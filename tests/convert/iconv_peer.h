// glibc's iconv as a peer to check the converters against.
#pragma once
#include <iconv.h>

#include <string>

// Converts text whole; false when iconv refuses any of it.
inline bool iconv_convert(const char *from, const char *to, const std::string &in, std::string &out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == (iconv_t)-1) return false;
  std::string buffer(in.size() * 4 + 16, '\0');
  char *src = const_cast<char *>(in.data());
  size_t src_left = in.size();
  char *dst = buffer.data();
  size_t dst_left = buffer.size();
  size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (r == (size_t)-1 || src_left != 0) return false;
  out.assign(buffer.data(), buffer.size() - dst_left);
  return true;
}

// UTF-8 of one code point.
inline std::string utf8(unsigned u) {
  std::string s;
  if (u < 0x80)
    s += char(u);
  else if (u < 0x800)
    s += char(0xC0 | u >> 6), s += char(0x80 | (u & 0x3F));
  else
    s += char(0xE0 | u >> 12), s += char(0x80 | (u >> 6 & 0x3F)), s += char(0x80 | (u & 0x3F));
  return s;
}

if(EXISTS "${IN}")
  file(READ "${IN}" hex HEX)
else()
  set(hex "")
endif()
string(LENGTH "${hex}" n)
math(EXPR size "${n} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
if(size EQUAL 0)
  set(bytes "0")
endif()
file(WRITE "${OUT}" "// Generated from ${IN}\n#include <cstddef>\n"
  "extern const unsigned char ${SYM}[];\nextern const std::size_t ${SYM}_size;\n"
  "const unsigned char ${SYM}[] = {\n${bytes}\n};\n"
  "const std::size_t ${SYM}_size = ${size};\n")

# Writes INPUT's bytes as a C++ constant array VAR (and VAR_size) into OUTPUT.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" body "${body}")
file(WRITE "${OUTPUT}"
  "// Generated from ${INPUT}; do not edit.\n#include <cstddef>\n"
  "extern const unsigned char ${VAR}[];\nextern const std::size_t ${VAR}_size;\n"
  "alignas(16) const unsigned char ${VAR}[] = {\n${body}\n};\n"
  "const std::size_t ${VAR}_size = ${size};\n")

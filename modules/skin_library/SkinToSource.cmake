# Turns a readable skin description (INPUT, see builtin_skin.txt) into skin data in the .SHE
# format (see skin_format.h), written to OUTPUT as a C++ constant array VAR with VAR_size,
# the same form as the embedded files of quenlo_embed.
set(roles window_background window_text button_face button_text edit_background edit_text accent)

file(STRINGS "${INPUT}" lines)
set(version "")
set(entries "")
set(count 0)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(line MATCHES "^version[ \t]+([0-9]+)$")
    set(version ${CMAKE_MATCH_1})
  elseif(line MATCHES "^([a-z_]+)[ \t]+([0-9A-Fa-f][0-9A-Fa-f])([0-9A-Fa-f][0-9A-Fa-f])([0-9A-Fa-f][0-9A-Fa-f])$")
    list(FIND roles "${CMAKE_MATCH_1}" index)
    if(index LESS 0)
      message(FATAL_ERROR "${INPUT}: unknown role '${CMAKE_MATCH_1}'")
    endif()
    math(EXPR role "${index} + 1")
    # role (16 bits), 0 (16 bits), then the colour 0x00BBGGRR, whose bytes read R, G, B, 0.
    string(APPEND entries "0x0${role},0x00,0x00,0x00,"
           "0x${CMAKE_MATCH_2},0x${CMAKE_MATCH_3},0x${CMAKE_MATCH_4},0x00,\n")
    math(EXPR count "${count} + 1")
  else()
    message(FATAL_ERROR "${INPUT}: cannot read '${line}'")
  endif()
endforeach()
if(NOT version STREQUAL "1" OR count EQUAL 0)
  message(FATAL_ERROR "${INPUT}: needs 'version 1' and at least one colour")
endif()

math(EXPR size "8 + 8 * ${count}")
math(EXPR count_low "${count} % 256" OUTPUT_FORMAT HEXADECIMAL)
math(EXPR count_high "${count} / 256" OUTPUT_FORMAT HEXADECIMAL)
file(WRITE "${OUTPUT}"
  "// Generated from ${INPUT}; do not edit.\n#include <cstddef>\n"
  "extern const unsigned char ${VAR}[];\nextern const std::size_t ${VAR}_size;\n"
  "alignas(16) const unsigned char ${VAR}[] = {\n"
  "'.','S','H','E', 0x01,0x00, ${count_low},${count_high},\n${entries}};\n"
  "const std::size_t ${VAR}_size = ${size};\n")

# Helpers shared by every subsystem folder.

set(QUENLO_WIN_DEFINITIONS UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# quenlo_library(NAME [PORTABLE src...] [WINDOWS src...] [DEPENDS lib...]): the portable
# library quenlo_NAME (added to quenlo_core) and, in the win32 build, quenlo_NAME_win
# (added to quenlo_win), which links quenlo_NAME.
function(quenlo_library name)
  cmake_parse_arguments(ARG "" "" "PORTABLE;WINDOWS;DEPENDS;WINDOWS_LIBS" ${ARGN})
  if(ARG_PORTABLE)
    add_library(quenlo_${name} STATIC ${ARG_PORTABLE})
  else()
    add_library(quenlo_${name} INTERFACE)
  endif()
  if(ARG_PORTABLE)
    target_include_directories(quenlo_${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(quenlo_${name} PUBLIC ${ARG_DEPENDS})
    quenlo_warnings(quenlo_${name})
  else()
    target_include_directories(quenlo_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(quenlo_${name} INTERFACE ${ARG_DEPENDS})
  endif()
  target_link_libraries(quenlo_core INTERFACE quenlo_${name})
  if(WIN32 AND ARG_WINDOWS)
    add_library(quenlo_${name}_win STATIC ${ARG_WINDOWS})
    target_link_libraries(quenlo_${name}_win PUBLIC quenlo_${name} ${ARG_WINDOWS_LIBS})
    target_compile_definitions(quenlo_${name}_win PUBLIC ${QUENLO_WIN_DEFINITIONS})
    quenlo_warnings(quenlo_${name}_win)
    target_link_libraries(quenlo_win INTERFACE quenlo_${name}_win)
  endif()
endfunction()

function(quenlo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# A GoogleTest program linked with LIBS (default: default_libs), registered with CTest.
function(_quenlo_gtest name default_libs)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT ARG_LIBS)
    set(ARG_LIBS ${default_libs})
  endif()
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  quenlo_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# quenlo_native_test(NAME src... [LIBS lib...]): a GoogleTest program of the native build,
# linked with the given libraries (default: the whole core). Does nothing in the win32 build.
function(quenlo_native_test name)
  if(NOT WIN32)
    _quenlo_gtest(${name} quenlo_core ${ARGN})
  endif()
endfunction()

# quenlo_win_test(NAME src... [LIBS lib...]): a GoogleTest program of the win32 build, linked
# with the given libraries (default: the whole Windows layer); CTest runs it through Wine.
# Does nothing in the native build.
function(quenlo_win_test name)
  if(WIN32)
    _quenlo_gtest(${name} quenlo_win ${ARGN})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# quenlo_fuzzer(NAME src...): a libFuzzer target over the core (native clang builds only).
function(quenlo_fuzzer name)
  if(WIN32 OR NOT QUENLO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT ARG_LIBS)
    set(ARG_LIBS quenlo_core)
  endif()
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  # Every sanitizer finding stops the run, so that a fuzzer cannot end with "no findings"
  # after printing one.
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined
                                         -fno-sanitize-recover=all)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# quenlo_embed(TARGET VAR FILE): compiles FILE's bytes into TARGET as
#   extern const unsigned char VAR[]; extern const size_t VAR_size;
# The generated source lives in the build tree and is never committed.
function(quenlo_embed target var file)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded_${var}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${out} -DVAR=${var}
            -P ${CMAKE_SOURCE_DIR}/cmake/EmbedBytes.cmake
    DEPENDS ${file} ${CMAKE_SOURCE_DIR}/cmake/EmbedBytes.cmake
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

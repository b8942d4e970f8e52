# Cross toolchain: 32-bit Windows (i686) with Debian's MinGW-w64 (posix thread model).
# The runtimes are linked statically so that Quenlo.exe needs nothing beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(QUENLO_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${QUENLO_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUENLO_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUENLO_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${QUENLO_TRIPLE}-objdump)

# Libraries built by scripts/build-win32-deps.sh live outside the repository.
if(NOT QUENLO_WIN32_DEPS)
  if(DEFINED ENV{QUENLO_CACHE})
    set(QUENLO_WIN32_DEPS "$ENV{QUENLO_CACHE}/win32-deps/current")
  else()
    set(QUENLO_WIN32_DEPS "$ENV{HOME}/.cache/quenlo/win32-deps/current")
  endif()
endif()
set(QUENLO_WIN32_DEPS "${QUENLO_WIN32_DEPS}" CACHE PATH "Windows-side libraries")

set(CMAKE_FIND_ROOT_PATH /usr/${QUENLO_TRIPLE} ${QUENLO_WIN32_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# Windows test programs run under Wine; the test script supplies the prefix and display.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# zlib from libz-mingw-w64-dev ships both an import library and a static one: take the static
# one, or Quenlo.exe would need zlib1.dll beside it.
set(ZLIB_USE_STATIC_LIBS ON)

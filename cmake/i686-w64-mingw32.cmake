# Cross build for 32-bit Windows with Debian's mingw-w64 (g++-mingw-w64-i686).
# Programs are linked statically, so that they need no DLL of the compiler beside them, and run
# under Wine through scripts/wine-run.sh wherever CMake runs one (test discovery, ctest).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CELLARION_MINGW i686-w64-mingw32)
# The posix thread model: GoogleTest needs std::mutex, which the win32 model of GCC 12 lacks.
set(CMAKE_C_COMPILER ${CELLARION_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CELLARION_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${CELLARION_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${CELLARION_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# The Wine prefix lies in the build directory, made on first use.
set(CMAKE_CROSSCOMPILING_EMULATOR env CELLARION_WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
  ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)

# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 compilers, the POSIX
# threads flavour (std::thread and std::mutex need it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUELM_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUELM_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUELM_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUELM_MINGW_TRIPLET}-windres)

# Libraries and packages come from the MinGW sysroot and from /usr/local's cross
# prefix (where scripts/ensure-deps.sh installs GoogleTest), never from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${QUELM_MINGW_TRIPLET} /usr/local/${QUELM_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes are linked in, so an executable runs without MinGW's DLLs
# beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

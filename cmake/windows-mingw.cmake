# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (posix threads) against the Windows Qt and
# OpenSSL kit unpacked in QUENFOLD_WINDOWS_KIT (its qt5/ and openssl/ folders). Qt's host tools
# (moc, uic, rcc) come with the kit; lrelease and Qt's catalogues, which do not depend on the
# target, come from the Linux packages.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

# The toolchain file is read again for every check CMake compiles; those runs see the kit through
# the environment.
if(NOT QUENFOLD_WINDOWS_KIT)
  set(QUENFOLD_WINDOWS_KIT "$ENV{QUENFOLD_WINDOWS_KIT}")
endif()
if(NOT IS_DIRECTORY "${QUENFOLD_WINDOWS_KIT}/qt5")
  message(FATAL_ERROR "Set QUENFOLD_WINDOWS_KIT to the folder the Windows Qt kit is unpacked in")
endif()
set(ENV{QUENFOLD_WINDOWS_KIT} "${QUENFOLD_WINDOWS_KIT}")

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple} ${QUENFOLD_WINDOWS_KIT}/qt5 ${QUENFOLD_WINDOWS_KIT}/openssl)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(Qt5_DIR ${QUENFOLD_WINDOWS_KIT}/qt5/lib/cmake/Qt5 CACHE PATH "")
set(Qt5LinguistTools_DIR /usr/lib/x86_64-linux-gnu/cmake/Qt5LinguistTools CACHE PATH "")
set(OPENSSL_ROOT_DIR ${QUENFOLD_WINDOWS_KIT}/openssl CACHE PATH "")

# The MinGW runtime DLLs that programs built here need beside them.
set(QUENFOLD_MINGW_RUNTIME_DIRS /usr/lib/gcc/${mingw_triple}/12-posix /usr/${mingw_triple}/lib)

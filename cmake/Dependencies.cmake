# Every library comes from a Debian package (tools/install-deps.sh installs them).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)

if(MW_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()

# Lua is linked as C++ so a Lua error unwinds C++ frames instead of longjmp-ing past destructors.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.3-c++)

find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets Network Xml OpenGL)

# Sanitizer options and leak suppressions are compiled into the test executables
# (cmake/sanitizer_defaults.cpp), so they hold for test discovery and runs by hand too.
set(MW_TEST_ENVIRONMENT "MW_SOURCE_DIR=${CMAKE_SOURCE_DIR}")

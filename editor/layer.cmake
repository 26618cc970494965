set(MW_LAYER_AUTOMOC ON)
target_link_libraries(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Xml)
# The game host runs the editor kernel's Lua scripts (Lua linked as C++).
target_link_libraries(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} PkgConfig::LUA)

# The program itself: its entry point is the one editor source kept out of the library.
add_executable(mapwright ${CMAKE_SOURCE_DIR}/editor/app/main.cpp)
target_link_libraries(mapwright PRIVATE ${MW_LAYER_TARGET})

# Windows a person sees are tested with QTest driving their input.
find_package(Qt5 5.15 REQUIRED COMPONENTS Test)
list(APPEND MW_LAYER_TEST_LIBS Qt5::Test)
# The test main keeps a GLX connection of its own for the run.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
list(APPEND MW_LAYER_TEST_LIBS PkgConfig::X11)

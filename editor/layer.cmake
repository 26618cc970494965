set(MW_LAYER_AUTOMOC ON)
target_link_libraries(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Xml)
# The game host's sound player plays files through Qt Multimedia.
find_package(Qt5 5.15 REQUIRED COMPONENTS Multimedia)
target_link_libraries(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} Qt5::Multimedia)
# The game host runs the editor kernel's Lua scripts (Lua linked as C++).
target_link_libraries(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} PkgConfig::LUA)

# Widget tests drive input with QTest.
find_package(Qt5 5.15 REQUIRED COMPONENTS Test)
set(MW_LAYER_TEST_LIBS Qt5::Test)

# The program itself: its entry point is the one editor source kept out of the library.
add_executable(mapwright ${CMAKE_SOURCE_DIR}/editor/app/main.cpp)
target_link_libraries(mapwright PRIVATE ${MW_LAYER_TARGET})
if(MW_SANITIZE)
  # The same suppressions of third-party leaks as the tests, which start the program too.
  target_sources(mapwright PRIVATE ${CMAKE_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
endif()

# The program's own pictures (the loading picture, the window icon).
if(MW_LAYER_SCOPE STREQUAL "PUBLIC")
  target_sources(${MW_LAYER_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/editor/app/resources/app.qrc)
endif()

# The program finds its data beside itself: the kernel and the run-time data are linked into the
# build folder, and the sample game is copied into its projects folder once (later edits stay).
add_custom_target(mw_runtime_data ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBINARY_DIR=${CMAKE_BINARY_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/RuntimeData.cmake
  COMMENT "Linking the kernel and the run-time data beside the program")
add_dependencies(mapwright mw_runtime_data)
if(MW_BUILD_TESTS)
  # The editor's tests open games through the program's own data lookup.
  cmake_language(DEFER CALL add_dependencies editor_tests mw_runtime_data)
endif()
if(MW_BUILD_TESTS OR MW_BUILD_BENCH)
  # The start-up tests and benchmark run the program itself, and the program with a driver that
  # acts inside it once its main window is shown.
  add_executable(mapwright_driven ${CMAKE_SOURCE_DIR}/editor/app/main.cpp
                 ${CMAKE_SOURCE_DIR}/editor/app/testing/program_driver.cpp)
  target_link_libraries(mapwright_driven PRIVATE ${MW_LAYER_TARGET})
  if(MW_SANITIZE)
    target_sources(mapwright_driven PRIVATE ${CMAKE_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
  endif()
  add_dependencies(mapwright_driven mw_runtime_data)
endif()
if(MW_BUILD_TESTS)
  cmake_language(DEFER CALL add_dependencies editor_tests mapwright mapwright_driven)
endif()

# Usage analytics: signed posts over libcurl, the signature from OpenSSL.
if(MW_LAYER_SCOPE STREQUAL "PUBLIC")
  find_package(CURL REQUIRED)
  find_package(OpenSSL REQUIRED)
  target_link_libraries(${MW_LAYER_TARGET} PUBLIC CURL::libcurl OpenSSL::Crypto ${CMAKE_DL_LIBS})
endif()

# Language packs are zip archives, read with QuaZip.
if(MW_LAYER_SCOPE STREQUAL "PUBLIC")
  target_link_libraries(${MW_LAYER_TARGET} PUBLIC quazip5)
endif()

# The widget kit's images, palettes and style sheet, compiled in as Qt resources. Every file under
# resources/ is listed, one prefix per folder and without the ".svg" or ".gif" extension, so adding an image
# needs no list edit.
file(GLOB_RECURSE MW_EDITOR_RESOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/editor/resources/*)
set(qrc "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n")
foreach(path IN LISTS MW_EDITOR_RESOURCES)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/editor/resources ${path})
  get_filename_component(folder ${rel} DIRECTORY)
  get_filename_component(name ${rel} NAME)
  string(REGEX REPLACE "\\.(svg|gif)$" "" alias ${name})
  string(APPEND qrc "  <qresource prefix=\"/${folder}\"><file alias=\"${alias}\">${path}</file></qresource>\n")
endforeach()
string(APPEND qrc "</RCC>\n")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/editor/widgets.qrc CONTENT "${qrc}")
target_sources(${MW_LAYER_TARGET} PRIVATE ${CMAKE_BINARY_DIR}/editor/widgets.qrc)

# Screenshot tests of the widget kit run on the xcb platform under Xvfb, because the style's look is
# what they check; the other editor tests stay on the offscreen platform. They live beside their
# widgets as *_screentest.cpp and build into their own executable with its own main.
get_target_property(editor_sources ${MW_LAYER_TARGET} SOURCES)
list(FILTER editor_sources EXCLUDE REGEX "_screentest\\.cpp$")
set_property(TARGET ${MW_LAYER_TARGET} PROPERTY SOURCES ${editor_sources})
if(MW_BUILD_TESTS)
  file(GLOB_RECURSE screen_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/editor/*_screentest.cpp
       ${CMAKE_SOURCE_DIR}/editor/widgets/testing/*.cpp ${CMAKE_SOURCE_DIR}/editor/widgets/testing/*.h)
  if(screen_tests)
    add_executable(editor_screen_tests ${screen_tests})
    if(MW_SANITIZE)
      target_sources(editor_screen_tests PRIVATE ${CMAKE_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
    endif()
    target_link_libraries(editor_screen_tests PRIVATE ${MW_LAYER_TARGET} Qt5::Test GTest::gmock)
    target_include_directories(editor_screen_tests PRIVATE ${CMAKE_SOURCE_DIR}/editor/widgets/testing)
    target_compile_definitions(editor_screen_tests PRIVATE MW_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
    set_target_properties(editor_screen_tests PROPERTIES AUTOMOC ON)
    # Screen tests read pixels of the shared X display (top-level toasts, the eyedropper), so no
    # other test may show a window over them while they run.
    gtest_discover_tests(editor_screen_tests
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${MW_TEST_ENVIRONMENT}" RUN_SERIAL TRUE)
  endif()
endif()

# The web request tests answer from a server of their own on 127.0.0.1.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
list(APPEND MW_LAYER_TEST_LIBS PkgConfig::HTTPLIB)

# The test main keeps a GLX connection of its own for the run.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
list(APPEND MW_LAYER_TEST_LIBS PkgConfig::X11)

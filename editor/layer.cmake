set(MW_LAYER_AUTOMOC ON)
target_link_libraries(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Xml)
# The game host runs the editor kernel's Lua scripts (Lua linked as C++).
target_link_libraries(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} PkgConfig::LUA)

# Widget tests drive input with QTest.
find_package(Qt5 5.15 REQUIRED COMPONENTS Test)
set(MW_LAYER_TEST_LIBS Qt5::Test)

# The program itself: its entry point is the one editor source kept out of the library.
add_executable(mapwright ${CMAKE_SOURCE_DIR}/editor/app/main.cpp)
target_link_libraries(mapwright PRIVATE ${MW_LAYER_TARGET})

# The widget kit's images, palettes and style sheet, compiled in as Qt resources. Every file under
# resources/ is listed, one prefix per folder and without the ".svg" extension, so adding an image
# needs no list edit.
file(GLOB_RECURSE MW_EDITOR_RESOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/editor/resources/*)
set(qrc "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n")
foreach(path IN LISTS MW_EDITOR_RESOURCES)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/editor/resources ${path})
  get_filename_component(folder ${rel} DIRECTORY)
  get_filename_component(name ${rel} NAME)
  string(REGEX REPLACE "\\.svg$" "" alias ${name})
  string(APPEND qrc "  <qresource prefix=\"/${folder}\"><file alias=\"${alias}\">${path}</file></qresource>\n")
endforeach()
string(APPEND qrc "</RCC>\n")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/editor/widgets.qrc CONTENT "${qrc}")
target_sources(${MW_LAYER_TARGET} PRIVATE ${CMAKE_BINARY_DIR}/editor/widgets.qrc)

# The engine links Lua as C++ (script registration, script error reporting, log tracebacks).
target_link_libraries(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} PkgConfig::LUA Threads::Threads)

# Zip files are read and written through libzip; pack entries are inflated with zlib.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
target_link_libraries(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} PkgConfig::LIBZIP ZLIB::ZLIB)

# OpenGL through GLEW (entry points beyond 1.1); images decode and encode through FreeImage.
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
pkg_check_modules(GL REQUIRED IMPORTED_TARGET gl)
find_path(FREEIMAGE_INCLUDE_DIR FreeImage.h REQUIRED)
find_library(FREEIMAGE_LIBRARY freeimage REQUIRED)
target_include_directories(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} ${FREEIMAGE_INCLUDE_DIR})
target_link_libraries(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} PkgConfig::GLEW PkgConfig::GL ${FREEIMAGE_LIBRARY})
# The OpenGL tests make their own GLX context on the X display.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
list(APPEND MW_LAYER_TEST_LIBS PkgConfig::X11 ${CMAKE_DL_LIBS})

# HTTP transfers run over libcurl's multi interface; the tests serve files with cpp-httplib.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} PkgConfig::CURL)
# Upload queries are signed with SHA-1 from OpenSSL.
find_package(OpenSSL REQUIRED)
target_link_libraries(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} OpenSSL::Crypto)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
list(APPEND MW_LAYER_TEST_LIBS PkgConfig::HTTPLIB)

# Reduced copies (levels of detail) of large static sub-meshes are simplified by meshoptimizer.
find_path(MESHOPTIMIZER_INCLUDE_DIR meshoptimizer.h REQUIRED)
find_library(MESHOPTIMIZER_LIBRARY meshoptimizer REQUIRED)
target_include_directories(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} ${MESHOPTIMIZER_INCLUDE_DIR})
target_link_libraries(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} ${MESHOPTIMIZER_LIBRARY})

# The GBK-to-Unicode lists are derived at build time from the system's CP936 converter.
add_executable(mw_gbk_table_gen ${CMAKE_SOURCE_DIR}/tools/gbk/gbk_table_gen.cpp)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/GBKTable.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND mw_gbk_table_gen ${CMAKE_CURRENT_BINARY_DIR}/generated/GBKTable.cpp
  DEPENDS mw_gbk_table_gen
  COMMENT "Generating the GBK-to-Unicode lists")
target_sources(${MW_LAYER_TARGET} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated/GBKTable.cpp)
# The engine GUI: FreeType fonts and XML atlas files.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
target_link_libraries(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} PkgConfig::FREETYPE PkgConfig::TINYXML2)

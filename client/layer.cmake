# The client reads its start-up account list with RapidJSON (header only) and opens the system's
# Lua C modules at run time.
target_link_libraries(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} ${CMAKE_DL_LIBS})

# The revision logged at start-up; only the file that logs it is rebuilt when it changes.
execute_process(COMMAND git rev-parse HEAD WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                OUTPUT_VARIABLE MW_BUILD_ID OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(MW_BUILD_ID MATCHES "^[0-9a-f]+$")
  set_source_files_properties(${CMAKE_SOURCE_DIR}/client/game/game.cpp PROPERTIES
                              COMPILE_DEFINITIONS "MW_BUILD_ID=\"${MW_BUILD_ID}\"")
endif()

# The client tests draw through a GLX context of their own.
add_library(mw_client_gl_testing STATIC EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/engine/testing/GLTestContext.cpp)
target_link_libraries(mw_client_gl_testing PUBLIC mw_engine)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
list(APPEND MW_LAYER_TEST_LIBS mw_client_gl_testing PkgConfig::X11)
target_include_directories(mw_client_gl_testing PUBLIC ${CMAKE_SOURCE_DIR}/engine/testing)

# Crash reports carry the SHA-1 of their text; error reports are posted as forms over libcurl.
find_package(OpenSSL REQUIRED)
target_link_libraries(${MW_LAYER_TARGET} ${MW_LAYER_SCOPE} OpenSSL::Crypto)
# Transfer tests serve files from a local cpp-httplib server.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
list(APPEND MW_LAYER_TEST_LIBS PkgConfig::HTTPLIB)

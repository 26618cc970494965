# One static library per layer folder, plus one GoogleTest executable per layer.
#
#   <dir>/**/*.cpp          the library (test files excluded)
#   <dir>/**/*_test.cpp     tests, beside the code they test
#   <dir>/testing/**        test doubles and the layer's test main (test executable only)
#   <dir>/layer.cmake       optional: the layer's own dependencies and settings
#
# Sources are globbed with CONFIGURE_DEPENDS so new files join the build without list edits.

function(mw_layer dir target)
  set(deps ${ARGN})
  set(root ${CMAKE_SOURCE_DIR}/${dir})
  if(NOT EXISTS ${root})
    return()
  endif()

  file(GLOB_RECURSE all_src CONFIGURE_DEPENDS ${root}/*.cpp ${root}/*.h)
  set(lib_src ${all_src})
  list(FILTER lib_src EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER lib_src EXCLUDE REGEX "/testing/")
  list(FILTER lib_src EXCLUDE REGEX "/testdata/")
  list(FILTER lib_src EXCLUDE REGEX "${dir}/app/main\\.cpp$")

  # Dependencies of lower layers that do not exist yet are skipped.
  set(present_deps)
  foreach(d IN LISTS deps)
    if(TARGET ${d})
      list(APPEND present_deps ${d})
    endif()
  endforeach()

  set(cpp_src ${lib_src})
  list(FILTER cpp_src INCLUDE REGEX "\\.cpp$")
  if(cpp_src)
    add_library(${target} STATIC ${lib_src})
    target_include_directories(${target} PUBLIC ${root} ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${present_deps})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root} ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${present_deps})
    set(scope INTERFACE)
  endif()

  # Script registration blocks (files named *Script.cpp, each defining its anchor with
  # MW_SCRIPT_API_ANCHOR) are reached by no call: the linker is asked for every anchor, so each
  # program that links the layer keeps them and registers their classes.
  file(GLOB_RECURSE script_blocks CONFIGURE_DEPENDS ${root}/*Script.cpp)
  foreach(block_src IN LISTS script_blocks)
    get_filename_component(block ${block_src} NAME_WE)
    target_link_options(${target} INTERFACE "LINKER:--undefined=mw_script_api_${block}")
  endforeach()

  # layer.cmake sees MW_LAYER_TARGET and MW_LAYER_SCOPE and may set, for this layer only,
  # MW_LAYER_AUTOMOC (Qt's moc/rcc on) and MW_LAYER_TEST_LIBS (extra libraries of the tests).
  set(MW_LAYER_TARGET ${target})
  set(MW_LAYER_SCOPE ${scope})
  set(MW_LAYER_AUTOMOC OFF)
  set(MW_LAYER_TEST_LIBS)
  if(EXISTS ${root}/layer.cmake)
    include(${root}/layer.cmake)
  endif()
  if(MW_LAYER_AUTOMOC AND scope STREQUAL "PUBLIC")
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()

  if(MW_BUILD_TESTS)
    file(GLOB_RECURSE test_src CONFIGURE_DEPENDS ${root}/*_test.cpp ${root}/testing/*.cpp ${root}/testing/*.h)
    set(test_cpp ${test_src})
    list(FILTER test_cpp INCLUDE REGEX "_test\\.cpp$")
    if(test_cpp)
      set(exe ${dir}_tests)
      add_executable(${exe} ${test_src})
      if(MW_SANITIZE)
        target_sources(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
      endif()
      target_link_libraries(${exe} PRIVATE ${target} GTest::gmock)
      if(NOT EXISTS ${root}/testing/test_main.cpp)
        target_link_libraries(${exe} PRIVATE GTest::gmock_main)
      endif()
      target_include_directories(${exe} PRIVATE ${root}/testing)
      target_compile_definitions(${exe} PRIVATE
        MW_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        MW_TESTDATA_DIR="${root}")
      target_link_libraries(${exe} PRIVATE ${MW_LAYER_TEST_LIBS})
      if(MW_LAYER_AUTOMOC)
        set_target_properties(${exe} PROPERTIES AUTOMOC ON AUTORCC ON)
      endif()
      gtest_discover_tests(${exe}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "${MW_TEST_ENVIRONMENT}")
    endif()
  endif()
endfunction()

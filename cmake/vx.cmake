# Helpers shared by every directory of the tree.

# vx_add_tests(<name> <dir> [LIBS ...]): one GoogleTest executable from the
# *_test.cpp files of <dir>, registered with CTest.
function(vx_add_tests name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT VX_TESTS)
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vxtestsupport GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

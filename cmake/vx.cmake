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
  # A test program's files are compiled as one unit (their file-local names
  # differ within a directory): the test framework's and the library's
  # inline code is then emitted once per program rather than once per batch,
  # which under the sanitizers' instrumentation is most of the work.
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE 0)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vxtestsupport GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  # The code under test is the library's, built as the programs are; the
  # tests' own code needs little optimisation (-O1 keeps the warnings that
  # need the optimiser's analysis, such as maybe-uninitialized).
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1>)
  # Parameterised tests are named by their index: the printed values of
  # their parameters can hold addresses, different from build to build.
  # The time limit only catches a test that hangs: the fault-injection loops
  # take tens of seconds under the sanitizers, more on a loaded machine.
  if(VX_SANITIZE)
    # Under the sanitizers a process costs about a third of a second to
    # start and to check for leaks at its end, more than most tests: each
    # program runs all its tests in one process (which the shuffled run of
    # the plain build shows they can), and a failure is listed by GoogleTest
    # in the test's output.
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES TIMEOUT 1500)
    return()
  endif()
  # Each test's CTest name begins with its program's name, so that a name in
  # a failure list or for "ctest -R" is one test of one program.
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
endfunction()

# vx_test_runner(<name> <source> <test target> <define>): a small program
# linked with the library that the tests of <test target> start; its path
# reaches them as the macro <define>.
function(vx_test_runner name src tests define)
  if(NOT VX_TESTS OR NOT TARGET ${tests})
    return()
  endif()
  add_executable(${name} ${PROJECT_SOURCE_DIR}/${src})
  target_link_libraries(${name} PRIVATE vxsupport)
  add_dependencies(${tests} ${name})
  target_compile_definitions(${tests} PRIVATE ${define}="$<TARGET_FILE:${name}>")
endfunction()

# vx_example(<name> <source>): a program of the documentation, linked with
# the library.  CTest runs it in a directory of its own (the files of an
# earlier run are still there); it passes when the program ends with status 0.
function(vx_example name src)
  if(NOT VX_TESTS)
    return()
  endif()
  add_executable(${name} ${PROJECT_SOURCE_DIR}/${src})
  target_link_libraries(${name} PRIVATE vxsupport)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_run)
  file(MAKE_DIRECTORY ${dir})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${dir})
endfunction()

# vx_program(<name> <main source> <model library>): a program made from a
# model layer and the driver library.  The main source hands the model
# layer's descriptor to the driver's run.
function(vx_program name src model)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE ${model} vxdriver)
endfunction()

# ox_add_test(NAME LABEL SOURCES... LIBS ...)
# Builds one GoogleTest program and registers each of its tests with CTest
# under the given label (unit, screen or e2e). Tests run in a fixed locale
# and time zone so that no result depends on the machine.
function(ox_add_test name label)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  if(TARGET ox_test_support)
    target_link_libraries(${name} PRIVATE ox_test_support)
  endif()
  target_compile_definitions(${name} PRIVATE OX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             OX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label}
               ENVIRONMENT "LC_ALL=C.UTF-8;TZ=UTC"
               TIMEOUT 120)
endfunction()

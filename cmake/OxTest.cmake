# ox_add_test(NAME LABEL SOURCES... LIBS ...)
# Builds one GoogleTest program and registers each of its tests with CTest
# under the given label (unit, screen or e2e). Tests run in a fixed locale
# and time zone so that no result depends on the machine.
function(ox_add_test name label)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE OX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             OX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label}
               ENVIRONMENT "LC_ALL=C.UTF-8;TZ=UTC"
               TIMEOUT 120)
endfunction()

# ox_add_unit_and_screen_tests(PREFIX LIBS lib...)
# Every *_test.cpp in the calling directory becomes a test program named
# PREFIX_<file>: *_screen_test.cpp ones (label screen) also link the
# screen-test kit, the others are unit tests.
function(ox_add_unit_and_screen_tests prefix)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(t IN LISTS tests)
    get_filename_component(n ${t} NAME_WE)
    if(n MATCHES "_screen_test$")
      if(TARGET ox_screen_testkit)
        ox_add_test(${prefix}_${n} screen SOURCES ${t} LIBS ${T_LIBS} ox_screen_testkit)
      endif()
    else()
      ox_add_test(${prefix}_${n} unit SOURCES ${t} LIBS ${T_LIBS})
    endif()
  endforeach()
endfunction()

# ox_add_test(NAME LABEL SOURCES... LIBS ...)
# Builds one GoogleTest program and registers each of its tests with CTest
# under the given label (unit, screen or e2e). Tests run in a fixed locale
# and time zone (set by the main() of ox_test_main) so that no result
# depends on the machine.
#
# A program whose sources start threads, or run code that does (progress
# windows, the main loop, the event queue's waits), gets LABEL-threads
# instead ("unit-threads", "screen-threads": `ctest -L unit` still finds
# them, `ctest -L threads` finds only them) and joins the target
# ox_thread_tests: that is what `make tsan` builds and runs under
# ThreadSanitizer. The sources are recognised by the names below; a test that
# starts threads another way says "threads-test" in a comment. (One label
# each: a list of values does not survive test discovery.)
set(OX_THREAD_TEST_PATTERN
    "std::thread|std::async|ProgressIndicatorThread|FileReadProgress|DirReadProgress|CountDirectorySizes|MainLoopTest|WaitUntil|threads-test")
if(NOT TARGET ox_thread_tests)
  add_custom_target(ox_thread_tests)
endif()

function(ox_add_test name label)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(TARGET ox_test_main)
    target_link_libraries(${name} PRIVATE ${T_LIBS} ox_test_support ox_test_main GTest::gtest
                                          Threads::Threads)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  endif()
  target_compile_definitions(${name} PRIVATE OX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             OX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(test_label ${label})
  foreach(source IN LISTS T_SOURCES)
    file(READ ${source} text)
    if(text MATCHES "${OX_THREAD_TEST_PATTERN}")
      set(test_label ${label}-threads)
      add_dependencies(ox_thread_tests ${name})
      break()
    endif()
  endforeach()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${test_label} TIMEOUT 120)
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

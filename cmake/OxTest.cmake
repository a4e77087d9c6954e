# Test programs. The test files of one directory are linked into a few
# programs (one per label) rather than one program per file: linking a program
# against GoogleTest and the library stack costs more than compiling most test
# files, and CTest names the tests by their GoogleTest names, so they are the
# same either way. Every test still runs in a process of its own (one CTest
# test per GoogleTest test, found by gtest_discover_tests), with the label of
# its file. Tests run in a fixed locale and time zone (set by the main() of
# ox_test_main) so that no result depends on the machine.
#
# A file that starts threads, or runs code that does (progress windows, the
# main loop, the event queue's waits), gets LABEL-threads instead
# ("unit-threads", "screen-threads": `ctest -L unit` still finds them,
# `ctest -L threads` finds only them); its program joins the target
# ox_thread_tests: that is what `make tsan` builds and runs under
# ThreadSanitizer. The sources are recognised by the names below; a test that
# starts threads another way says "threads-test" in a comment. (One label
# each: a list of values does not survive test discovery.)
set(OX_THREAD_TEST_PATTERN
    "std::thread|std::async|ProgressIndicatorThread|FileReadProgress|DirReadProgress|CountDirectorySizes|MainLoopTest|WaitUntil|threads-test")
if(NOT TARGET ox_thread_tests)
  add_custom_target(ox_thread_tests)
endif()

# GoogleTest and the standard headers most tests use, compiled once as a
# precompiled header that every test program reuses.
option(OX_TEST_PCH "Compile the test programs with a precompiled header" ON)
set(OX_TEST_PCH_HEADERS <gtest/gtest.h> <algorithm> <fstream> <functional> <map> <memory> <set>
                        <sstream> <string> <vector>)

# Settings every test program and the precompiled header's owner share (the
# header is only reused under the same definitions).
function(ox_test_compile_settings target)
  cmake_parse_arguments(S "NO_PCH" "" "" ${ARGN})
  target_compile_definitions(${target} PRIVATE OX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                               OX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(OX_TEST_PCH AND NOT S_NO_PCH)
    if(NOT TARGET ox_test_pch)
      file(WRITE ${CMAKE_BINARY_DIR}/ox_test_pch.cpp "// Owner of the tests' precompiled header.\n")
      add_library(ox_test_pch OBJECT ${CMAKE_BINARY_DIR}/ox_test_pch.cpp)
      target_link_libraries(ox_test_pch PRIVATE GTest::gtest)
      target_compile_definitions(ox_test_pch PRIVATE OX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                     OX_BINARY_DIR="${CMAKE_BINARY_DIR}")
      target_precompile_headers(ox_test_pch PRIVATE ${OX_TEST_PCH_HEADERS})
    endif()
    target_precompile_headers(${target} REUSE_FROM ox_test_pch)
    # Once the standard headers come from a precompiled header, GCC 12 no
    # longer keeps quiet its false alarms about std::string copies inside them
    # (the middle end's bounds checks); without the header they stay silent.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                                               -Wno-stringop-overread)
    endif()
  endif()
endfunction()

# ox_add_test(NAME LABEL [NO_PCH] SOURCES... LIBS ...)
# Builds one GoogleTest program and registers each of its tests with CTest
# under LABEL (unit, screen or e2e), or LABEL-threads when a source starts
# threads. NO_PCH is for programs whose libraries bring compile flags of their
# own (GTK's -pthread), under which the shared precompiled header is invalid.
function(ox_add_test name label)
  cmake_parse_arguments(T "NO_PCH" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(TARGET ox_test_main)
    target_link_libraries(${name} PRIVATE ${T_LIBS} ox_test_support ox_test_main GTest::gtest
                                          Threads::Threads)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  endif()
  if(T_NO_PCH)
    ox_test_compile_settings(${name} NO_PCH)
  else()
    ox_test_compile_settings(${name})
  endif()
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

# ox_add_test_files(PREFIX LABEL TESTS file... [EXTRA file...] LIBS lib...)
# The test files become at most two programs: PREFIX_LABEL_tests for the files
# that start no threads and PREFIX_LABEL_threads_tests for those that do (as
# ox_add_test decides, with the EXTRA sources counted as part of every file).
# EXTRA sources (shared helpers) are linked into both.
function(ox_add_test_files prefix label)
  cmake_parse_arguments(T "" "" "TESTS;EXTRA;LIBS" ${ARGN})
  set(extra_text "")
  foreach(source IN LISTS T_EXTRA)
    file(READ ${source} text)
    string(APPEND extra_text "${text}")
  endforeach()
  set(plain "")
  set(threaded "")
  foreach(t IN LISTS T_TESTS)
    file(READ ${t} text)
    if("${text}${extra_text}" MATCHES "${OX_THREAD_TEST_PATTERN}")
      list(APPEND threaded ${t})
    else()
      list(APPEND plain ${t})
    endif()
  endforeach()
  if(plain)
    ox_add_test(${prefix}_${label}_tests ${label} SOURCES ${plain} ${T_EXTRA} LIBS ${T_LIBS})
  endif()
  if(threaded)
    ox_add_test(${prefix}_${label}_threads_tests ${label} SOURCES ${threaded} ${T_EXTRA}
                LIBS ${T_LIBS})
  endif()
endfunction()

# The program-name prefix of the calling test directory: its path below
# tests/ with "_" for "/" (tests/exec/screen gives exec_screen).
function(ox_test_dir_prefix out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" rel "${rel}")
  set(${out} ${rel} PARENT_SCOPE)
endfunction()

# ox_add_tests_from_dir(LABEL [EXTRA file...] LIBS lib...)
# Every *_test.cpp in the calling directory is a test file with that label.
function(ox_add_tests_from_dir label)
  cmake_parse_arguments(T "" "" "LIBS;EXTRA" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  ox_test_dir_prefix(prefix)
  if(tests)
    ox_add_test_files(${prefix} ${label} TESTS ${tests} EXTRA ${T_EXTRA} LIBS ${T_LIBS})
  endif()
endfunction()

# ox_add_unit_and_screen_tests(LIBS lib...)
# Every *_test.cpp in the calling directory is a test file: those named
# *_screen_test.cpp run on the headless console (label screen, linked with the
# screen-test kit), the others are unit tests.
function(ox_add_unit_and_screen_tests)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(screen_tests ${tests})
  list(FILTER screen_tests INCLUDE REGEX "_screen_test\\.cpp$")
  list(FILTER tests EXCLUDE REGEX "_screen_test\\.cpp$")
  ox_test_dir_prefix(prefix)
  if(tests)
    ox_add_test_files(${prefix} unit TESTS ${tests} LIBS ${T_LIBS})
  endif()
  if(screen_tests AND TARGET ox_screen_testkit)
    ox_add_test_files(${prefix} screen TESTS ${screen_tests} LIBS ${T_LIBS} ox_screen_testkit)
  endif()
endfunction()

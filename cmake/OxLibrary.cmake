# ox_add_library(SUBSYSTEM DEPS lib...)
# One static library per subsystem, made of every .cpp in its directory
# (subdirectories are the subsystem's own business). Headers are included as
# "subsystem/file.h", so src/ is the include root.
function(ox_add_library sub)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    message(STATUS "ox_${sub}: no sources yet")
    return()
  endif()
  add_library(ox_${sub} STATIC ${srcs})
  target_include_directories(ox_${sub} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(ox_${sub} PUBLIC ${L_DEPS} Threads::Threads)
endfunction()

# ox_add_tests_from_dir(LABEL LIBS lib...)
# Every *_test.cpp in the calling directory becomes a test program of its own,
# so one broken test file never stops the others from building.
function(ox_add_tests_from_dir label)
  cmake_parse_arguments(T "" "" "LIBS;EXTRA" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(t IN LISTS tests)
    get_filename_component(n ${t} NAME_WE)
    get_filename_component(dir ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    ox_add_test(${dir}_${n} ${label} SOURCES ${t} ${T_EXTRA} LIBS ${T_LIBS})
  endforeach()
endfunction()

# ox_add_unit_and_screen_tests(PREFIX LIBS lib...)
# Every *_test.cpp in the calling directory becomes a test program: those
# named *_screen_test.cpp run on the headless console (label screen, linked
# with the screen-test kit), the others are unit tests.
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

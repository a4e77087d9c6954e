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

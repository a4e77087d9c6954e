# contents_bench: the content comparison of directory compare on two files.
if(TARGET ox_panels)
  add_executable(contents_bench ${CMAKE_CURRENT_SOURCE_DIR}/contents_bench.cpp)
  target_link_libraries(contents_bench PRIVATE ox_panels)
endif()

# dirread_bench: reads one directory into entries, as a panel does.
if(TARGET ox_panels)
  add_executable(dirread_bench ${CMAKE_CURRENT_SOURCE_DIR}/dirread_bench.cpp)
  target_link_libraries(dirread_bench PRIVATE ox_panels)
endif()

# find_bench: file find's walk and store, as the dialog runs them.
if(TARGET ox_find)
  add_executable(find_bench ${CMAKE_CURRENT_SOURCE_DIR}/find_bench.cpp)
  target_link_libraries(find_bench PRIVATE ox_find)
endif()

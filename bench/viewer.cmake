# viewer_bench: the viewer's screens and its search on a headless console.
if(TARGET ox_viewer)
  add_executable(viewer_bench ${CMAKE_CURRENT_SOURCE_DIR}/viewer_bench.cpp)
  target_link_libraries(viewer_bench PRIVATE ox_viewer)
endif()

# panel_bench: a panel entering a directory and paging through it on a
# headless console, as the main loop does.
if(TARGET ox_shell)
  add_executable(panel_bench ${CMAKE_CURRENT_SOURCE_DIR}/panel_bench.cpp)
  target_link_libraries(panel_bench PRIVATE ox_shell)
endif()

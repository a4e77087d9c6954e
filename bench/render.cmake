# bench/render: frame time of the GTK console window (needs the GTK front-end).
if(OX_WITH_GTK AND TARGET ox_console_gtk)
  add_executable(ox_bench_render ${CMAKE_CURRENT_SOURCE_DIR}/render_main.cpp)
  target_link_libraries(ox_bench_render PRIVATE ox_console_gtk)
endif()

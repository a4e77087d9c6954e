# terminal_bench: command output through the pseudo-terminal into the
# terminal emulation and the console grid (a front-end that draws nothing).
if(TARGET ox_exec)
  add_executable(terminal_bench ${CMAKE_CURRENT_SOURCE_DIR}/terminal_bench.cpp)
  target_link_libraries(terminal_bench PRIVATE ox_exec)
endif()

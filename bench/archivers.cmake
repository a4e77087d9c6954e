# archivers_bench: extracting through the archiver command layer (the list
# or command line built, the archiver on a pseudo-terminal, its output into
# the terminal emulation and a console that draws nothing).
if(TARGET ox_shell)
  add_executable(archivers_bench ${CMAKE_CURRENT_SOURCE_DIR}/archivers_bench.cpp)
  target_link_libraries(archivers_bench PRIVATE ox_shell)
endif()

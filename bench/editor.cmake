# editor_bench: loads a text file into the editor's buffer, and times
# keystrokes and undos at two places of it, as the editor does them.
if(TARGET ox_editor)
  add_executable(editor_bench ${CMAKE_CURRENT_SOURCE_DIR}/editor_bench.cpp)
  target_link_libraries(editor_bench PRIVATE ox_editor)
endif()

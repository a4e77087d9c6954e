# copy_bench: copies or deletes with the file-operation engines, as the copy
# and delete commands do, without a screen.
if(TARGET ox_fileops)
  add_executable(copy_bench ${CMAKE_CURRENT_SOURCE_DIR}/copy_bench.cpp)
  target_link_libraries(copy_bench PRIVATE ox_fileops)
endif()

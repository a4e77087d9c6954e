# archive_bench: opens an archive as a panel does and lists it.
if(TARGET ox_archives)
  add_executable(archive_bench ${CMAKE_CURRENT_SOURCE_DIR}/archive_bench.cpp)
  target_link_libraries(archive_bench PRIVATE ox_archives)
endif()

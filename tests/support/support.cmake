# ox_test_support: temporary trees, a private HOME, the settings guard and
# running as an unprivileged user, for every test program (tests/support/).
if(TARGET ox_foundation AND NOT TARGET ox_test_support)
  add_library(ox_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/test_support.cpp)
  target_include_directories(ox_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(ox_test_support PUBLIC ox_foundation)
  add_library(ox_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/test_main.cpp)
  target_link_libraries(ox_test_main PUBLIC GTest::gtest)
endif()

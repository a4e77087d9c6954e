# The screen-test kit (library ox_screen_testkit): a headless console with
# helpers to queue keys and read rows back. Included by the top level before
# the test directories so every tests/<subsystem> may link it.
if(TARGET ox_console AND NOT TARGET ox_screen_testkit)
  add_library(ox_screen_testkit STATIC
    ${CMAKE_CURRENT_LIST_DIR}/kit/screen_kit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kit/key_script.cpp)
  target_include_directories(ox_screen_testkit PUBLIC ${CMAKE_CURRENT_LIST_DIR}/kit)
  target_link_libraries(ox_screen_testkit PUBLIC ox_console GTest::gtest)
endif()

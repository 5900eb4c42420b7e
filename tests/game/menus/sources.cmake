list(APPEND SL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/game_menu_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_options_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_focus_screens_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_help_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menu_rules_test.cpp
)

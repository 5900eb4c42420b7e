list(APPEND SL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/bot_planner_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_bot_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/planner_and_level_test.cpp
)

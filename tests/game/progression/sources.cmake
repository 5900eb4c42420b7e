list(APPEND SL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/progression_rules_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/select_topic_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_select_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_rewards_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_info_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pause_and_level_test.cpp
)

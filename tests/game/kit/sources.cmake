# Kit tests.
list(APPEND SL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/bonus_level_loading_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kit_bar_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kit_effects_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kit_messages_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kit_results_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kit_rules_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kit_time_bar_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kit_screens_test.cpp
)

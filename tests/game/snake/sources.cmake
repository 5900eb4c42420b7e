list(APPEND SL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/snake_rules_test.cpp
)

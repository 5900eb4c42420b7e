list(APPEND SL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/pause_and_level_test.cpp
)

list(APPEND SL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/card_fanzhuan_test.cpp
)

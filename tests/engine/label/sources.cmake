# Tests of the label node: line breaking, digit strips, bitmap and TrueType fonts.
list(APPEND SL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/label_layout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/label_test.cpp)

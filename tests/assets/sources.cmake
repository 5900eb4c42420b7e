# Asset checks: the text tables hold every key the game reads.
list(APPEND SL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/text_tables_test.cpp)
list(APPEND SL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/asset_refs_test.cpp)

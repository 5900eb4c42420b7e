list(APPEND SL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/avg_layer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plot_staging_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_fanzhuan_test.cpp
)

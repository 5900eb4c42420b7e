# Snake level tests.
list(APPEND SL_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/snake_rules_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_board_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_spawn_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_hits_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_bindings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_mission_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_flow_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_end_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_node_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_plots_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_keys_test.cpp
)

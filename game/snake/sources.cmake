# The snake level: scene, board objects, ticks, spawning, hits, missions and rules.
list(APPEND SL_GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/board_objects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/board_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_node.cpp
    ${CMAKE_CURRENT_LIST_DIR}/eat_snake_scene.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_tick.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_spawn.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_hits.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_missions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snake_plots.cpp
)

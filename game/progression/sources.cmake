# Progression: topic selection, the level atlas, the level panel, the pause screen and their rules.
list(APPEND SL_GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/progression_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_card.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_info_layer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_select.cpp
    ${CMAKE_CURRENT_LIST_DIR}/level_select_rewards.cpp
    ${CMAKE_CURRENT_LIST_DIR}/select_topic.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pause_and_level.cpp
)

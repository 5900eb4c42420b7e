# The game kit: results, scores, time bar, messages, effects and their rules.
list(APPEND SL_GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/bonus_level_loading.cpp
    ${CMAKE_CURRENT_LIST_DIR}/checked_array.cpp
    ${CMAKE_CURRENT_LIST_DIR}/effects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_focus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kit_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/messages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/results.cpp
    ${CMAKE_CURRENT_LIST_DIR}/score.cpp
    ${CMAKE_CURRENT_LIST_DIR}/time_bar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/torvin_func.cpp
)

# Game flow: the screens table, which builds every real screen for navigation.
list(APPEND SL_GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/screen_table.cpp
)

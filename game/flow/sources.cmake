# Game flow: the screens table and the stand-in screens.
list(APPEND SL_GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/screen_table.cpp
)

list(APPEND SL_GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/card_fanzhuan.cpp
)

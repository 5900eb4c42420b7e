list(APPEND SL_GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/pause_and_level.cpp
)

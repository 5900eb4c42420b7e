list(APPEND SL_GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/checked_array.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skeleton.cpp
)

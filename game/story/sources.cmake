# The story: the plot layer, its staging table and the card flip.
list(APPEND SL_GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/avg_layer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plot_staging.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_fanzhuan.cpp
)

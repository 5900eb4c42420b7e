# Textures and sprite frames: the caches the drawing side of the engine reads pictures through.
list(APPEND SL_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/texture_cache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/byte_pack.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite_frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sprite_frame_cache.cpp)

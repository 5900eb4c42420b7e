# The audio engines: SDL_mixer and the recording null engine.
list(APPEND SL_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/null_audio_engine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sdl_audio_engine.cpp)

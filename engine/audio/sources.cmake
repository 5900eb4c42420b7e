# The audio engines: SDL_mixer, the recording null engine and the deferred opener.
list(APPEND SL_ENGINE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/deferred_audio_engine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mixer_library.cpp
    ${CMAKE_CURRENT_LIST_DIR}/null_audio_engine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sdl_audio_engine.cpp)

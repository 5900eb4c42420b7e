# libFuzzer targets for the asset readers, the settings store's open and the script
# parser (built with -DSL_BUILD_FUZZ=ON and clang).
list(APPEND SL_FUZZ_TARGETS
    ${CMAKE_CURRENT_LIST_DIR}/plist_fuzz.cpp
    ${CMAKE_CURRENT_LIST_DIR}/atlas_plist_fuzz.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bitmap_font_fuzz.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_open_fuzz.cpp
    ${CMAKE_CURRENT_LIST_DIR}/script_line_fuzz.cpp
    ${CMAKE_CURRENT_LIST_DIR}/replay_fuzz.cpp)

# The engine library is built without coverage instrumentation, which would leave
# the fuzzer blind; the readers under test are compiled into each target instead
# (their objects then win over the library's copies at link time).
if(SL_BUILD_FUZZ)
    set(SL_FUZZ_READER_SOURCES
        ${CMAKE_SOURCE_DIR}/engine/assets/plist.cpp
        ${CMAKE_SOURCE_DIR}/engine/assets/value.cpp
        ${CMAKE_SOURCE_DIR}/engine/assets/file_utils.cpp
        ${CMAKE_SOURCE_DIR}/engine/assets/bitmap_font.cpp)
    function(sl_add_fuzz_reader_sources)
        foreach(t plist_fuzz atlas_plist_fuzz bitmap_font_fuzz)
            target_sources(${t} PRIVATE ${SL_FUZZ_READER_SOURCES})
        endforeach()
        # The recording reader is the binary's own file.
        target_sources(replay_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/app/replay_file.cpp)
        # The atlas target walks the frames with the cache's own code.
        target_sources(atlas_plist_fuzz PRIVATE
            ${CMAKE_SOURCE_DIR}/engine/assets/sprite_frame_cache.cpp
            ${CMAKE_SOURCE_DIR}/engine/assets/sprite_frame.cpp)
        # The store's own files, instrumented; SQLite itself is the system's.
        target_sources(settings_open_fuzz PRIVATE
            ${CMAKE_SOURCE_DIR}/engine/store/settings.cpp
            ${CMAKE_SOURCE_DIR}/engine/store/sqlite_file.cpp
            ${CMAKE_SOURCE_DIR}/engine/store/sqlite_settings.cpp)
        # The parser is the binary's own file; it reaches the game's screens.
        target_sources(script_line_fuzz PRIVATE
            ${CMAKE_SOURCE_DIR}/app/script_driver.cpp ${CMAKE_SOURCE_DIR}/app/json_dump.cpp)
        target_link_libraries(script_line_fuzz PRIVATE game)
    endfunction()
    cmake_language(DEFER CALL sl_add_fuzz_reader_sources)
endif()

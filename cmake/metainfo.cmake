# Writes the AppStream file from its template. The screenshots go in only with the web address
# under which the repository's tree is published (it must end in /); no address is guessed.
# Also a script, for the install test: cmake -DSOURCE=DIR -DOUT=FILE -DVERSION=V [-DBASE=URL] -P
function(sl_write_metainfo source out version base)
    set(SL_VERSION "${version}")
    set(SL_SCREENSHOTS "")
    if(base)
        if(NOT base MATCHES "^https?://[^ ]+/$")
            message(FATAL_ERROR "SL_SCREENSHOT_BASE must be an http(s) address ending in /: ${base}")
        endif()
        set(SL_SCREENSHOT_BASE "${base}")
        file(READ ${source}/dist/screenshots.xml.in shots)
        string(CONFIGURE "${shots}" SL_SCREENSHOTS @ONLY)
        string(REGEX REPLACE "\n$" "" SL_SCREENSHOTS "${SL_SCREENSHOTS}")
    endif()
    configure_file(${source}/dist/io.github.serpent_legion.SerpentLegion.metainfo.xml.in ${out}
                   @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
    sl_write_metainfo("${SOURCE}" "${OUT}" "${VERSION}" "${BASE}")
endif()

# The sample meeting's clips: each language's script (kvelo_skript_ukazky)
# spoken by espeak-ng and compressed to AAC by ffmpeg. Nothing is downloaded.
find_program(KVELO_ESPEAK espeak-ng REQUIRED)
find_program(KVELO_FFMPEG ffmpeg REQUIRED)
get_filename_component(kvelo_ukazky_dir "${KVELO_BIN_DIR}/../share/kvelo/ukazky" ABSOLUTE)
set(KVELO_UKAZKY_DIR "${kvelo_ukazky_dir}" CACHE INTERNAL "The sample meeting's clips in the build tree")
set(kvelo_ukazky)
foreach(jazyk cs en sk de pl)
    set(hlas ${jazyk})
    if(jazyk STREQUAL "en")
        set(hlas en-gb)
    endif()
    set(pracovni "${CMAKE_CURRENT_BINARY_DIR}/ukazka-${jazyk}")
    set(klip "${KVELO_UKAZKY_DIR}/zkusebni-schuzka-${jazyk}.m4a")
    add_custom_command(
        OUTPUT "${klip}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${KVELO_UKAZKY_DIR}"
        COMMAND kvelo_skript_ukazky ${jazyk} "${pracovni}.txt"
        COMMAND "${KVELO_ESPEAK}" -v ${hlas} -s 150 -f "${pracovni}.txt" -w "${pracovni}.wav"
        COMMAND "${KVELO_FFMPEG}" -nostdin -loglevel error -y -i "${pracovni}.wav"
                -c:a aac -b:a 64k "${klip}"
        DEPENDS kvelo_skript_ukazky
        COMMENT "Reading the sample meeting aloud (${jazyk})"
        VERBATIM)
    list(APPEND kvelo_ukazky "${klip}")
endforeach()
add_custom_target(kvelo_ukazky_schuzky ALL DEPENDS ${kvelo_ukazky})
install(FILES ${kvelo_ukazky} DESTINATION "${CMAKE_INSTALL_DATADIR}/kvelo/ukazky")

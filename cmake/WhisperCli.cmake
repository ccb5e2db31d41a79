# The whisper-cli that Kvelo carries. scripts/whisper-cli (run by
# scripts/setup) builds it once per pinned source version into the user's
# cache; the build copies it into Kvelo's helper folder, which lies at the same
# place relative to the kvelo executable in the build tree and in an
# installation: bin/kvelo beside libexec/kvelo/whisper-cli.
execute_process(
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/whisper-cli --cesta
    OUTPUT_VARIABLE kvelo_whisper_cli_cache
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
set(KVELO_WHISPER_CLI_ZDROJ "${kvelo_whisper_cli_cache}" CACHE FILEPATH
    "The built whisper-cli that Kvelo carries")
if(NOT EXISTS "${KVELO_WHISPER_CLI_ZDROJ}")
    message(FATAL_ERROR
        "whisper-cli is not built yet (${KVELO_WHISPER_CLI_ZDROJ}): run scripts/setup")
endif()

# The program finds its helper folder as ../libexec/kvelo from its own folder
# (PrioritaPrepisu::slozkaPomocniku), so the two lie side by side here.
set(KVELO_BIN_DIR "${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_BINDIR}")
get_filename_component(KVELO_POMOCNE_DIR "${KVELO_BIN_DIR}/../libexec/kvelo" ABSOLUTE)
set(KVELO_WHISPER_CLI "${KVELO_POMOCNE_DIR}/whisper-cli")

add_custom_command(
    OUTPUT "${KVELO_WHISPER_CLI}"
    COMMAND ${CMAKE_COMMAND} -E copy "${KVELO_WHISPER_CLI_ZDROJ}" "${KVELO_WHISPER_CLI}"
    DEPENDS "${KVELO_WHISPER_CLI_ZDROJ}"
    COMMENT "Carrying whisper-cli")
add_custom_target(kvelo_whisper_cli ALL DEPENDS "${KVELO_WHISPER_CLI}")
install(PROGRAMS "${KVELO_WHISPER_CLI_ZDROJ}"
        DESTINATION "${CMAKE_INSTALL_BINDIR}/../libexec/kvelo" RENAME whisper-cli)

# The list of the files Kvelo installed, beside its helpers: an update replaces
# these and nothing else of the prefix, which other programs may share (as
# ~/.local is). Each path is relative to the prefix, one a line. An install
# into a prefix that already holds a list adds to it, since what an earlier
# install left there is Kvelo's too. Included after every other install rule,
# so that the list sees all the files of the components being installed.
set(KVELO_SEZNAM_SOUBORU "libexec/kvelo/seznam-souboru")
install(CODE "set(kvelo_seznam \"${KVELO_SEZNAM_SOUBORU}\")" ALL_COMPONENTS)
install(CODE [[
    # The installed files' paths leave out DESTDIR, the files themselves lie
    # under it.
    set(kvelo_cesta "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${kvelo_seznam}")
    set(kvelo_soubory "")
    if(EXISTS "${kvelo_cesta}")
        file(STRINGS "${kvelo_cesta}" kvelo_soubory)
    endif()
    foreach(kvelo_soubor IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        file(RELATIVE_PATH kvelo_relativni "${CMAKE_INSTALL_PREFIX}" "${kvelo_soubor}")
        list(APPEND kvelo_soubory "${kvelo_relativni}")
    endforeach()
    list(REMOVE_ITEM kvelo_soubory "${kvelo_seznam}")
    list(REMOVE_DUPLICATES kvelo_soubory)
    list(SORT kvelo_soubory)
    list(JOIN kvelo_soubory "\n" kvelo_obsah)
    message(STATUS "Installing: ${kvelo_cesta}")
    file(WRITE "${kvelo_cesta}" "${kvelo_obsah}\n")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/${kvelo_seznam}")
]] ALL_COMPONENTS)

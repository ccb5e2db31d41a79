# Precompiled headers (KVELO_PCH, on in the CI builds): Qt's and the standard
# library's headers, and GoogleTest's in the tests, take most of the time of
# compiling a typical source file; they are parsed once per target instead.
# Targets of one or two source files would spend more on the precompiled
# header than they save. Builds without it (the development build) still show
# a source file that lacks an include.
option(KVELO_PCH "Precompile the headers most sources include" OFF)

function(kvelo_predkompiluj_slozku slozka)
    get_property(cile DIRECTORY ${slozka} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(cil IN LISTS cile)
        get_target_property(typ ${cil} TYPE)
        if(NOT typ MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$")
            continue()
        endif()
        get_target_property(zdroje ${cil} SOURCES)
        list(FILTER zdroje INCLUDE REGEX "\\.cpp$")
        list(LENGTH zdroje pocet)
        if(pocet LESS 3)
            continue()
        endif()
        target_precompile_headers(${cil} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/Predkompilace.h)
        get_target_property(knihovny ${cil} LINK_LIBRARIES)
        if(knihovny AND "GTest::gtest" IN_LIST knihovny)
            target_precompile_headers(${cil} PRIVATE <gtest/gtest.h>)
        endif()
    endforeach()
    get_property(podslozky DIRECTORY ${slozka} PROPERTY SUBDIRECTORIES)
    foreach(podslozka IN LISTS podslozky)
        kvelo_predkompiluj_slozku(${podslozka})
    endforeach()
endfunction()

# Called once at the end of the top-level list, when every target exists.
function(kvelo_predkompilace)
    if(KVELO_PCH)
        kvelo_predkompiluj_slozku(${PROJECT_SOURCE_DIR})
    endif()
endfunction()

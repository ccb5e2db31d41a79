if(KVELO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# The libFuzzer targets are built in the same build as the tests, from the
# same objects: every library carries the fuzzer's coverage instrumentation,
# so coverage guides the fuzzer into the code under test and not only into the
# small harness. Only the fuzz targets link libFuzzer itself; in the tests the
# sanitizer runtime answers the coverage calls.
if(KVELO_FUZZ)
    if(NOT KVELO_SANITIZE)
        message(FATAL_ERROR "KVELO_FUZZ needs KVELO_SANITIZE")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# ThreadSanitizer cannot be combined with AddressSanitizer, so it has a build
# of its own; it covers the code whose threads meet (the recorder's tracks).
option(KVELO_TSAN "Build with ThreadSanitizer" OFF)
if(KVELO_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

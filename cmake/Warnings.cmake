# Our own code builds without warnings; targets opt in with kvelo_warnings().
function(kvelo_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
                                             -Wnon-virtual-dtor -Wno-missing-field-initializers)
endfunction()

# Our own code builds without warnings; targets opt in with kvelo_warnings().
# GCC 12 reports maybe-uninitialized for the payload of every std::optional
# that holds a Qt string once sanitizers and optimisation meet; the reports
# are false, and they would bury real warnings.
function(kvelo_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                             -Wno-missing-field-initializers
                                             $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
                                             $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
    if(KVELO_THREAD_SAFETY)
        target_compile_options(${target} PRIVATE -Wthread-safety -Werror=thread-safety)
    endif()
endfunction()

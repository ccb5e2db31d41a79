#pragma once

#include <stdexcept>

namespace kvelo::aec {

// A failure that ends a run of kvelo-aec; `what()` is the one line the program
// prints after "kvelo-aec: " on standard error before it exits with status 1.
class ChybaAec : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kvelo::aec

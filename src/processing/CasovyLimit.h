#pragma once

namespace kvelo {

// A time limit that counts on the system's clock (Hodiny::monotonni) and can
// stand still: the time between two steps counts only when the step says the
// work was not paused. The runner of outside tools uses it so that the time a
// recording keeps recognition stopped does not count against its limit.
class CasovyLimit {
public:
    explicit CasovyLimit(double sekundy);

    // Takes the time since the previous step (or since creation) off the
    // remaining time unless `pozastaveno`. True once the limit has run out.
    bool krok(bool pozastaveno);

    double zbyva() const { return zbyva_; }

private:
    double zbyva_;
    double posledni_;
};

}  // namespace kvelo

#pragma once

namespace kvelo {

class HlidaniNahravky;
class ZverejnenyStav;

// What the question of a running recording shows and answers, without a
// widget: the published question, read-only, and its two answers, which go
// to the recording's safeguards that asked it. The floating panel and the
// popover's card show the same one. Main thread.
class DotazModel {
public:
    DotazModel(const ZverejnenyStav& stav, HlidaniNahravky& hlidani);

    const ZverejnenyStav& stav() const { return stav_; }

    // The recording goes on.
    void nahravatDal();
    // The recording stops and is transcribed.
    void zastavit();

private:
    const ZverejnenyStav& stav_;
    HlidaniNahravky& hlidani_;
};

}  // namespace kvelo

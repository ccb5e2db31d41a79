#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kvelo {

// Reads the linear-PCM CAF files that the segment writer leaves (16-bit or
// 32-bit integers, 32-bit floats, either byte order), including a file whose
// data chunk still says "to the end of the file" because its writer never
// closed it. Samples come back as floats at full scale ±1, interleaved.
class CafCteni {
public:
    // Absent when the file cannot be opened or is not such a CAF file.
    static std::optional<CafCteni> otevri(const QString& cesta);

    double frekvence() const { return frekvence_; }
    int kanaly() const { return kanaly_; }
    // The stored samples: their size and whether they are floats.
    int bajtuVzorku() const { return bajtuVzorku_; }
    bool plovouci() const { return plovouci_; }
    // Whole frames present in the file.
    std::int64_t snimku() const { return snimku_; }

    // Frames od … od + pocet - 1, interleaved; absent when they are not all
    // in the file or the read fails.
    std::optional<std::vector<float>> cti(std::int64_t od, std::int64_t pocet) const;

private:
    QString cesta_;
    double frekvence_ = 0;
    int kanaly_ = 0;
    int bajtuVzorku_ = 0;
    bool plovouci_ = false;
    bool maleEndian_ = false;
    std::int64_t zacatekDat_ = 0;
    std::int64_t snimku_ = 0;
};

}  // namespace kvelo

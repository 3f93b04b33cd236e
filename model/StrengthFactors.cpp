// "PosItem.ini" and "Webull.dat".
#include "model/StrengthFactors.h"

#include <cmath>
#include <string>

#include "model/InputFile.h"
#include "model/Model.h"

namespace {

void ReadResultItems(ParticleArrays& a) {
    InputFile in = InputFile::OpenIfPresent("PosItem.ini", "result-item file");
    if (!in.IsOpen()) return;  // no result columns
    for (int k = 0; k < kOutputItemCount; ++k) {
        in.SetRecord("item " + std::to_string(k));
        a.outputItems[k] = in.ReadInt("the result-item flag");
    }
    in.SetRecord("");
    const int extra = in.ReadInt("the count of extra flags");
    if (extra < 0 || extra > kOutputItemExtraCount)
        in.Fail("the count of extra flags is " + std::to_string(extra) + "; it must lie from 0 to " +
                std::to_string(kOutputItemExtraCount));
    for (int k = 0; k < extra; ++k) {
        in.SetRecord("extra flag " + std::to_string(k));
        a.outputItemsExtra[k] = in.ReadInt("the extra flag");
    }
}

// Each slot of particle i takes the mean of the two ends' values, so that
// both copies of a bond hold the same factor.
void ReadWebullBody(ParticleArrays& a, int n, const double* w) {
    const int* slots = a.bondSlots.data();
    double* factor = a.slotFactor.data();
#pragma omp parallel for schedule(static)
    for (int i = 0; i < n; ++i) {
        const int count = slots[kSlotStride * i + kMaxSlots];
        for (int s = 0; s < count; ++s) {
            const int j = slots[kSlotStride * i + s];
            factor[kSlotStride * i + s] = (w[i] + w[j]) * 0.5;
        }
    }
}

// A bond's factor, the mean of its ends' values, must be finite: two values
// near the largest double have a mean beyond it.
void RequireFiniteMeans(const ParticleArrays& a, int n, const double* w) {
    for (int i = 0; i < n; ++i)
        for (int s = 0; s < a.bondSlots[kSlotStride * i + kMaxSlots]; ++s) {
            if (std::isfinite(a.slotFactor[kSlotStride * i + s])) continue;
            const int j = a.bondSlots[kSlotStride * i + s];
            throw InputError("strength-factor file \"Webull.dat\" (particles " + std::to_string(i) + " and " +
                             std::to_string(j) + "): the derived strength factor of the bond between them ((a + b) / "
                             "2) is not finite; check the strength factors " + ExactNumberText(w[i]) + " and " +
                             ExactNumberText(w[j]) + " of the two particles");
        }
}

}  // namespace

void RequireStrengthFactor(const InputFile& in, double factor) {
    if (factor < 0.0)
        in.Fail("the strength factor " + ExactNumberText(factor) + " must not be negative (0 marks a broken bond)");
}

void ReadWebull(Model& model) {
    ParticleArrays& a = *model.arrays;
    ReadResultItems(a);

    InputFile in = InputFile::OpenIfPresent("Webull.dat", "strength-factor file");
    if (!in.IsOpen()) return;
    const int n = in.ReadInt("the value count");
    // A file for another model leaves the factors as the bonds were built.
    if (n != model.particleCount) return;
    // The masses serve as storage until the micro-parameter selection sets them.
    for (int i = 0; i < n; ++i) {
        in.SetRecord("particle " + std::to_string(i));
        a.mass[i] = in.ReadDouble("the strength factor");
        RequireStrengthFactor(in, a.mass[i]);
    }
    ReadWebullBody(a, n, a.mass.data());
    RequireFiniteMeans(a, n, a.mass.data());
}

// Program traits for unit tests that exercise one layout and material
// variant without a program's banner.
#pragma once

#include "model/ProgramTraits.h"

inline ProgramTraits MakeTraits(ParticleLayout layout, MaterialVariant variant) {
    const bool threeD = layout == ParticleLayout::Kolv3d || layout == ParticleLayout::Kolv3dPelk ||
                        layout == ParticleLayout::Kolv3dPlastic;
    return ProgramTraits{
        .name = "test",
        .family = threeD ? Family::ThreeD : Family::FourD,
        .particleLayout = layout,
        .materialVariant = variant,
        .productLine = {0, ""},
        .methodLine = {0, ""},
        .startLawLibrary = nullptr,
        .computeForce = nullptr,
    };
}

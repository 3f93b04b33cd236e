// Particle arrays of each layout and the particle file reader.
#include "model/ParticleFile.h"

#include <string>

#include "model/InputFile.h"
#include "model/Model.h"

namespace {

// Each particle record holds 27 values: the id, five three-component vectors (position, initial
// displacement, velocity, acceleration, force), then radius, volume, mass, material index and
// state flag, and six tensor components.
constexpr int kValuesPerParticle = 27;


// Only the three kolv3d layouts count as three-dimensional; every other layout, Prx4d included,
// gets the fourth-coordinate arrays.
bool IsFourDimensionalLayout(ParticleLayout layout) {
    return layout != ParticleLayout::Kolv3d && layout != ParticleLayout::Kolv3dPelk &&
           layout != ParticleLayout::Kolv3dPlastic;
}

// A state flag is 1 for an intact particle and 0 for a damaged one; the
// bond laws know no other state. prx4d_cohesive_pelk's number may lie between.
void RequireStateFlag(const InputFile& in, double flag, bool fractional) {
    // The negated range test also rejects a flag that is not a number.
    if (fractional) {
        if (!(flag >= 0.0 && flag <= 1.0)) in.Fail("the state flag " + ExactNumberText(flag) + " must lie from 0 to 1");
    } else if (flag != 0.0 && flag != 1.0) {
        in.Fail("the state flag " + ExactNumberText(flag) + " must be 1 (intact) or 0 (damaged)");
    }
}

}  // namespace

// Each array is resized to n particles and zero-filled by assign, so earlier contents are
// discarded. Vectors take 3 entries per particle, tensors 6 and slot arrays kSlotStride. Arrays
// that the layout does not use are left as they are.
void AllocateParticleArrays(ParticleArrays& a, ParticleLayout layout, int n) {
    const std::size_t count = static_cast<std::size_t>(n);
    // count is widened to size_t before the multiply, so n * kSlotStride is computed in size_t.
    const std::size_t slots = count * kSlotStride;
    a.id.assign(count, 0);
    a.position.assign(3 * count, 0.0);
    a.referencePosition.assign(3 * count, 0.0);
    a.displacement.assign(3 * count, 0.0);
    a.velocity.assign(3 * count, 0.0);
    a.acceleration.assign(3 * count, 0.0);
    a.force.assign(3 * count, 0.0);
    a.undampedForce.assign(3 * count, 0.0);
    a.radius.assign(count, 0.0);
    a.volume.assign(count, 0.0);
    a.mass.assign(count, 0.0);
    a.materialId.assign(count, 0);
    a.stateFlag.assign(count, 0.0);
    a.savedStateFlag.assign(count, 0.0);
    a.tensor.assign(6 * count, 0.0);

    a.travel.assign(count, 0.0);
    a.bondSlots.assign(slots, 0);
    a.contactSlots.assign(slots, 0);
    a.slotFactor.assign(slots, 0.0);

    // The three-dimensional layouts return here and never get the w arrays or slotIntact.
    if (!IsFourDimensionalLayout(layout)) {
        a.slotAlive.assign(slots, 0);
        a.fitInverse.assign(12 * count, 0.0);
        a.fitPoints.assign(count, -1);
        if (layout == ParticleLayout::Kolv3dPelk) {
            a.slotNormalDamage.assign(slots, 0.0);
            a.slotShearDamage.assign(slots, 0.0);
        }
        if (layout == ParticleLayout::Kolv3dPlastic) {
            a.plasticStrain.assign(6 * count, 0.0);
            a.stress.assign(6 * count, 0.0);
            a.slotLength.assign(slots, 0.0);
        }
        return;
    }

    a.w.assign(count, 0.0);
    a.w0.assign(count, 0.0);
    a.wDisplacement.assign(count, 0.0);
    a.wVelocity.assign(count, 0.0);
    a.wAcceleration.assign(count, 0.0);
    a.wForce.assign(count, 0.0);
    a.slotIntact.assign(slots, 0);
    // Prx4d takes the default branch and gets no arrays beyond the common four-dimensional ones.
    switch (layout) {
        case ParticleLayout::Prx4dEcc:
            a.eccentricity.assign(3 * count, 0.0);
            break;
        case ParticleLayout::Prx4dCohesive:
            a.slotDamage.assign(slots, 0.0);
            break;
        case ParticleLayout::Prx4dJhb:
            a.jhbElongationSum.assign(count, 0.0);
            a.jhbLengthSquaredSum.assign(count, 0.0);
            a.jhbReferenceLengthSquaredSum.assign(count, 0.0);
            a.jhbParticleValue.assign(count, 0.0);
            // Prx4dJhb falls through, so it also gets the previous stress and slot damage of
            // Prx4dMc.
            [[fallthrough]];
        case ParticleLayout::Prx4dMc:
            a.previousStress.assign(6 * count, 0.0);
            a.slotDamage.assign(slots, 0.0);
            break;
        default:
            break;
    }
}

// The new ParticleArrays replaces whatever model.arrays held. Records are read strictly in file
// order, and every rejected value is reported through in.Fail. referencePosition is allocated here
// but not filled.
int ReadParticles(const std::string& fileName, Model& model) {
    InputFile in(fileName, "particle file");
    const int n = in.ReadInt("the particle count");
    if (n < 0) in.Fail("the particle count must not be negative");
    // The room check runs before any array is allocated, using 27 values per record.
    in.RequireRoomFor(n, kValuesPerParticle, "particle records");

    model.arrays = std::make_unique<ParticleArrays>();
    ParticleArrays& a = *model.arrays;
    const ProgramTraits& program = model.program;
    AllocateParticleArrays(a, program.particleLayout, n);
    const bool fourD = program.IsFourDimensional();
    const bool fractionalFlags = program.HasFractionalStateFlags();

    // Writes the components of vector i at 3i, 3i+1 and 3i+2, read in x, y, z order.
    auto read3 = [&in](std::vector<double>& v, int i, const char* x, const char* y, const char* z) {
        v[3 * i] = in.ReadDouble(x);
        v[3 * i + 1] = in.ReadDouble(y);
        v[3 * i + 2] = in.ReadDouble(z);
    };
    for (int i = 0; i < n; ++i) {
        in.SetRecord("particle record " + std::to_string(i));
        a.id[i] = in.ReadInt("the id");
        // Ids must equal their index. For example, a second record with id 5 fails at record 1.
        if (a.id[i] != i)
            in.Fail("particle id " + std::to_string(a.id[i]) + " differs from its place " + std::to_string(i) +
                    " in the file; ids must run 0, 1, 2, ... in file order");
        read3(a.position, i, "position x", "position y", "position z");
        read3(a.displacement, i, "initial displacement x", "initial displacement y", "initial displacement z");
        read3(a.velocity, i, "velocity x", "velocity y", "velocity z");
        read3(a.acceleration, i, "acceleration x", "acceleration y", "acceleration z");
        read3(a.force, i, "force x", "force y", "force z");
        // Radius and volume divide the absorbing-boundary and acceleration terms.
        a.radius[i] = in.ReadDouble("the radius");
        // The negated test rejects zero and a value that is not a number as well as a negative
        // radius. The volume check below works the same way.
        if (!(a.radius[i] > 0.0)) in.Fail("the radius " + NumberText(a.radius[i]) + " must be positive");
        a.volume[i] = in.ReadDouble("the volume");
        if (!(a.volume[i] > 0.0)) in.Fail("the volume " + NumberText(a.volume[i]) + " must be positive");
        a.mass[i] = in.ReadDouble("the mass");
        a.materialId[i] = in.ReadInt("the material index");
        if (a.materialId[i] < 0)
            in.Fail("material index " + std::to_string(a.materialId[i]) + " is negative");
        // Only the Prx4dCohesive layout reads the flag as a double. Every other layout reads an
        // int and stores it as a double.
        a.stateFlag[i] = fractionalFlags ? in.ReadDouble("the state flag") : in.ReadInt("the state flag");
        RequireStateFlag(in, a.stateFlag[i], fractionalFlags);
        static const char* const kTensorNames[6] = {"tensor component 0", "tensor component 1",
                                                    "tensor component 2", "tensor component 3",
                                                    "tensor component 4", "tensor component 5"};
        // Tensor components of particle i go to 6i .. 6i + 5.
        for (int c = 0; c < 6; ++c) a.tensor[6 * i + c] = in.ReadDouble(kTensorNames[c]);
        if (fourD) {
            // Every particle starts at minus its radius along the fourth
            // coordinate, at rest there.
            a.w[i] = -a.radius[i];
            // w0 keeps the starting fourth coordinate. For example, radius 0.5 gives w = w0 =
            // -0.5. The w velocity, acceleration and force stay zero from allocation.
            a.w0[i] = a.w[i];
        }
    }
    return n;
}

// SolveModelII and its load steps.
#include "run/TimeLoop.h"

#include <cmath>

#include "model/CompleteSetUp.h"
#include "run/OutputFiles.h"
#include "run/ParticleBodies.h"
#include "run/ParticleKernels.h"

namespace {

// Applies op(member, component, value) to every member of every group of
// the type whose table is active at t.
template <class Op>
void ApplyTableLoads(Model& model, int type, double t, Op op) {
    for (const LoadGroup& group : model.loadGroups) {
        double value = 0.0;
        if (group.type != type || !EvaluateTimeTable(group, t, value)) continue;
        for (const int p : group.members) op(3 * p + group.component, value);
    }
}

// Moves particle p over the step: position += velocity * dt, travel += the
// step's L1 length, savedStateFlag := stateFlag; in the four-dimensional
// programs also w += wVelocity * dt, which does not count toward travel.
// Returns the particle's travel since the last contact detection.
template <bool FourD>
struct ParticlePosition {
    ParticlePosition(ParticleArrays& a, double timeStep_)
        : velocity(a.velocity.data()), stateFlag(a.stateFlag.data()), wVelocity(a.wVelocity.data()),
          position(a.position.data()), travel(a.travel.data()), savedStateFlag(a.savedStateFlag.data()),
          w(a.w.data()), timeStep(timeStep_) {}
    double operator()(int p) const {
        const double dx = velocity[3 * p] * timeStep;
        const double dy = velocity[3 * p + 1] * timeStep;
        const double dz = velocity[3 * p + 2] * timeStep;
        position[3 * p] += dx;
        position[3 * p + 1] += dy;
        position[3 * p + 2] += dz;
        travel[p] += (std::fabs(dx) + std::fabs(dy)) + std::fabs(dz);
        savedStateFlag[p] = stateFlag[p];
        if constexpr (FourD) w[p] += wVelocity[p] * timeStep;
        return travel[p];
    }
    const double* velocity;
    const double* stateFlag;
    const double* wVelocity;
    double* position;
    double* travel;
    double* savedStateFlag;
    double* w;
    double timeStep;
};

// ComputeDisplacement and the position update, particle by particle in one
// loop; whether one of this thread's particles has travelled further than
// rebinDistance. Ends without a barrier, as the region's end is one.
template <bool FourD>
bool DisplaceAndMove(int n, ParticleArrays& a, double timeStep, double rebinDistance) {
    const auto displace = ParticleDisplacement<FourD>(a, timeStep);
    const ParticlePosition<FourD> move(a, timeStep);
    bool travelledFar = false;
#pragma omp for schedule(static) nowait
    for (int p = 0; p < n; ++p) {
        displace(p);
        if (move(p) > rebinDistance) travelledFar = true;
    }
    return travelledFar;
}

}  // namespace

bool EvaluateTimeTable(const LoadGroup& group, double t, double& value) {
    const int n = group.pointCount();
    if (n < 2) return false;
    const double* const times = group.times.data();
    const double* const values = group.values.data();
    if (t >= times[n - 1]) return false;
    int k = 1;
    while (k < n - 1 && !(times[k] > t)) ++k;
    value = values[k - 1] + (values[k] - values[k - 1]) * (t - times[k - 1]) / (times[k] - times[k - 1]);
    return true;
}

bool IsHistoryStep(int step, int interval, long long lastStep) {
    return step % interval == 0 || step == 0 || step == lastStep;
}

void ApplyDisplacementLoads(Model& model, double t) {
    double* const displacement = model.arrays->displacement.data();
    ApplyTableLoads(model, kLoadDisplacement, t, [displacement](int k, double v) { displacement[k] = v; });
}

void ApplyForceLoads(Model& model, double t) {
    double* const force = model.arrays->force.data();
    ApplyTableLoads(model, kLoadForce, t, [force](int k, double v) { force[k] += v; });
}

void ApplyAccelerationLoads(Model& model, double t) {
    double* const acceleration = model.arrays->acceleration.data();
    ApplyTableLoads(model, kLoadAcceleration, t, [acceleration](int k, double v) { acceleration[k] = v; });
}

void ApplyVelocityLoads(Model& model, double t) {
    double* const velocity = model.arrays->velocity.data();
    ApplyTableLoads(model, kLoadVelocity, t, [velocity](int k, double v) { velocity[k] = v; });
}

void HoldDisplacementGroups(Model& model) {
    double* const velocity = model.arrays->velocity.data();
    for (const LoadGroup& group : model.loadGroups) {
        if (group.type != kLoadDisplacement) continue;
        for (const int p : group.members) velocity[3 * p + group.component] = 0.0;
    }
}

bool SolveModelIIBody(int n, ParticleArrays& a, double timeStep, double rebinDistance) {
    return HasFourthCoordinate(a) ? DisplaceAndMove<true>(n, a, timeStep, rebinDistance)
                                  : DisplaceAndMove<false>(n, a, timeStep, rebinDistance);
}

void StepModel(Model& model, double t, bool nextStepWritesOutput) {
    ParticleArrays& a = *model.arrays;
    const int n = model.particleCount;
    const double dt = model.timeStep;
    ApplyGravity(a, n, model.gravity[0], model.gravity[1], model.gravity[2]);
    ApplyForceLoads(model, t);
    if (model.program.afterForceLoads != nullptr) model.program.afterForceLoads(model, t);
    if (model.program.computeStrain != nullptr) model.program.computeStrain(model);
    if (model.program.computeForce != nullptr) model.program.computeForce(model);
    ApplyViscousBoundary(model.loadGroups.data(), a, model.loadGroupCount, model.materials.data());
    if (model.program.afterAbsorbingBoundaries != nullptr) model.program.afterAbsorbingBoundaries(model);
    // The load-group force sums of the next output line are this step's undamped forces.
    DampAndAccelerate(a, n, model.dampingCoefficient, nextStepWritesOutput);
    ApplyAccelerationLoads(model, t);
    ComputeVelocity(a, n, dt);
    ApplyVelocityLoads(model, t);
    HoldDisplacementGroups(model);
    // Contact detection follows when some particle has travelled further
    // than the rebin distance since the last one; a particle that a velocity
    // or acceleration load drives at the next step keeps its mass and its
    // driven motion.
    bool travelledFar = false;
    if (n > 0) {
        const double rebinDistance = model.rebinDistance;
#pragma omp parallel default(none) shared(a) firstprivate(n, dt, rebinDistance) reduction(||: travelledFar)
        travelledFar = SolveModelIIBody(n, a, dt, rebinDistance);
    }
    if (travelledFar) model.DetectContacts(t + dt);
}

void SolveModelII(Model& model) {
    // prx4d_mc_pelk_dif's bond law reads the time from the Model.
    double localTime = 0.0;
    double& t = model.program.keepsTimeInModel ? model.time : localTime;
    t = 0.0;
    int step = 0;
    // Every input is read, and every output name checked, before the first
    // file is written: a bad input file or an output name with a '/' or too
    // long leaves the log, histories and result files of an earlier run intact.
    CompleteSetUp(model);
    // The last step is counted with the loop's own sum: it is the step after
    // which the time reaches the end time, also when it lands on it exactly.
    const long long lastStep = LastStep(model.timeStep, model.endTime);
    CheckOutputNames(model.outputName, lastStep);
    CreateOutputDirectory();
    model.WriteLog();
    Histories histories(model.outputName);

    const double dt = model.timeStep;
    bool writesOutput = IsHistoryStep(step, model.outputInterval, lastStep);
    while (t < model.endTime) {
        ApplyDisplacementLoads(model, t);
        if (writesOutput) {
            model.WriteOutputStep(step, t, histories.energy);
            histories.CheckEnergy();
            model.WriteDamageExtent(histories.damage);
            histories.CheckDamage();
        }
        if (IsHistoryStep(step, model.measureInterval, lastStep)) {
            model.SampleMeasurePoints(step, t, histories.measure);
            histories.CheckMeasure();
        }
        const bool nextWritesOutput = IsHistoryStep(step + 1, model.outputInterval, lastStep);
        StepModel(model, t, nextWritesOutput);
        t += dt;
        ++step;
        writesOutput = nextWritesOutput;
    }
    histories.Close();
}

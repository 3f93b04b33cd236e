// SolveModelII and its load steps.
#include "run/TimeLoop.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "model/CompleteSetUp.h"
#include "model/RunError.h"
#include "run/ParticleBodies.h"
#include "run/ParticleKernels.h"

namespace {

constexpr const char* kOutputDirectory = "OutPut";
// The history paths are composed in 255 characters.
constexpr std::size_t kHistoryPathLimit = 255;

// The three line histories of a run, in OutPut: energies and load-group
// sums (E), measure points (M) and the extent of damage (B).
class Histories {
public:
    explicit Histories(const std::string& outputName)
        : energyPath_(PathOf(outputName, "E")), measurePath_(PathOf(outputName, "M")),
          damagePath_(PathOf(outputName, "B")) {
        std::error_code error;
        std::filesystem::create_directory(kOutputDirectory, error);
        if (!std::filesystem::is_directory(kOutputDirectory))
            throw OutputError(std::string("cannot create the output directory \"") + kOutputDirectory + "\"" +
                              (error ? ": " + error.message() : ""));
        Open(energy, energyPath_);
        Open(measure, measurePath_);
        Open(damage, damagePath_);
    }

    // Stops the run when a line could not be written.
    void CheckEnergy() const { Check(energy, energyPath_); }
    void CheckMeasure() const { Check(measure, measurePath_); }
    void CheckDamage() const { Check(damage, damagePath_); }

    void Close() {
        for (std::ofstream* s : {&energy, &measure, &damage}) s->close();
        CheckEnergy();
        CheckMeasure();
        CheckDamage();
    }

    std::ofstream energy;
    std::ofstream measure;
    std::ofstream damage;

private:
    static std::string PathOf(const std::string& outputName, const char* kind) {
        std::string path = std::string(kOutputDirectory) + "/" + outputName + kind + ".dat";
        if (path.size() > kHistoryPathLimit)
            throw OutputError("the output name \"" + outputName + "\" is too long for the history file names (" +
                              std::to_string(kHistoryPathLimit) + " characters at most)");
        return path;
    }
    static void Open(std::ofstream& stream, const std::string& path) {
        stream.open(path, std::ios::out | std::ios::trunc);
        if (!stream.is_open()) throw OutputError("cannot create the history file \"" + path + "\"");
    }
    static void Check(const std::ofstream& stream, const std::string& path) {
        if (!stream) throw OutputError("cannot write the history file \"" + path + "\"");
    }

    std::string energyPath_;
    std::string measurePath_;
    std::string damagePath_;
};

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

bool IsHistoryStep(int step, int interval, double t, double timeStep, double endTime) {
    return step % interval == 0 || step == 0 || t + timeStep > endTime;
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
    // than the rebin distance since the last one.
    bool travelledFar = false;
    if (n > 0) {
        const double rebinDistance = model.rebinDistance;
#pragma omp parallel default(none) shared(a) firstprivate(n, dt, rebinDistance) reduction(||: travelledFar)
        travelledFar = SolveModelIIBody(n, a, dt, rebinDistance);
    }
    if (travelledFar) model.DetectContacts();
}

void SolveModelII(Model& model) {
    // prx4d_mc_pelk_dif's bond law reads the time from the Model.
    double localTime = 0.0;
    double& t = model.program.keepsTimeInModel ? model.time : localTime;
    t = 0.0;
    int step = 0;
    // The set-up comes before the histories are opened, so that a bad bond,
    // result-item or strength-factor file leaves the previous results intact.
    CompleteSetUp(model);
    Histories histories(model.outputName);

    const double dt = model.timeStep;
    bool writesOutput = IsHistoryStep(step, model.outputInterval, t, dt, model.endTime);
    while (t < model.endTime) {
        ApplyDisplacementLoads(model, t);
        if (writesOutput) {
            model.WriteOutputStep(step, t, histories.energy);
            histories.CheckEnergy();
            model.WriteDamageExtent(histories.damage);
            histories.CheckDamage();
        }
        if (IsHistoryStep(step, model.measureInterval, t, dt, model.endTime)) {
            model.SampleMeasurePoints(histories.measure);
            histories.CheckMeasure();
        }
        // t + dt is the next step's time, as the sum below makes it.
        const bool nextWritesOutput = IsHistoryStep(step + 1, model.outputInterval, t + dt, dt, model.endTime);
        StepModel(model, t, nextWritesOutput);
        t += dt;
        ++step;
        writesOutput = nextWritesOutput;
    }
    histories.Close();
    model.log.close();
}

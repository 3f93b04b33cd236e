// Mohr-Coulomb failure test with a tension cut-off on the principal
// stresses, with and without a strain-rate enhancement of the strengths, and
// the loader of its strengths. The argument lists carry no material values,
// so the strengths come from one text file read during the set-up. The
// verdict never depends on the saved state flag passed in: each end of a bond
// passes its own particle's flag, and both ends must reach the same verdict.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "KOLVPELKV0.h"
#include "QuotedText.h"

namespace KOLVPELK {

namespace {

// Degrees to radians as prx4d_mc's material records convert them, so that
// the same cohesion and friction angle give the same strengths.
constexpr double kRadiansPerDegree = 0.017453292519943;

// Failure codes returned by MC_PELK; 0.0 means that the bond holds.
constexpr double kTensionFailure = 1.0;
constexpr double kShearFailure = 2.0;
constexpr double kUndefinedStress = 3.0;
constexpr double kNoStrengths = -1.0;

struct MCStrengths {
    bool loaded = false;
    bool withRate = false;
    double tensionCutoff = 0.0;         // t
    double compressiveStrength = 0.0;   // C = 2c cos(phi) / (1 - sin(phi))
    double tensileIntercept = 0.0;      // T = 2c cos(phi) / (1 + sin(phi))
    double slopeWithoutCohesion = 0.0;  // C / T = (1 + sin(phi)) / (1 - sin(phi))
    double referenceRate = 1.0;         // rate below which nothing is enhanced, 1/s
    double rateCoefficient = 0.0;       // slope of the enhancement over ln(rate)
    double maximumEnhancement = 1.0;    // cap of the enhancement
    // The file and its values that the strengths come from, for messages.
    std::string fileName;
    double cohesion = 0.0;
    double frictionAngle = 0.0;  // degrees
};

// Written only by LoadMCStrengths and ClearMCStrengths, which run before the
// parallel loops; MC_PELK only reads it.
MCStrengths g_strengths;

// One value of the file and its acceptable range; `changed`, where set, tells
// the writer of a file of an earlier version what no longer holds.
struct FileValue {
    const char* meaning;
    const char* expected;
    bool (*accepts)(double);
    const char* changed = nullptr;
};

const FileValue kFileValues[] = {
    {"tension cut-off in Pa", "a number of 0 or more", [](double v) { return v >= 0.0 && std::isfinite(v); }},
    {"cohesion in Pa", "a number of 0 or more", [](double v) { return v >= 0.0 && std::isfinite(v); }},
    {"friction angle in degrees", "a number from 0 up to, not including, 90",
     [](double v) { return v >= 0.0 && v < 90.0; }},
    // Kept so that files of earlier versions keep their layout.
    {"strength ratio of a damaged particle", "1", [](double v) { return v == 1.0; },
     "a damaged particle's strengths are no longer reduced, because both ends of a bond must reach the same "
     "verdict; the value is kept for files of earlier versions and must be 1"},
    {"reference strain rate in 1/s", "a number greater than 0", [](double v) { return v > 0.0 && std::isfinite(v); }},
    {"rate coefficient", "a number of 0 or more", [](double v) { return v >= 0.0 && std::isfinite(v); }},
    {"maximum rate enhancement", "a number of 1 or more", [](double v) { return v >= 1.0 && std::isfinite(v); }},
};
constexpr int kStrengthValues = 4;
constexpr int kAllValues = 7;

// The largest bond strain rate that MC_PELK may receive: |INT_MIN|.
constexpr double kLargestStrainRate = 2147483648.0;

struct Token {
    std::string text;
    int line;
};

// The file's words, without the comments that run from '#' to the line end.
std::vector<Token> ReadTokens(std::istream& in) {
    std::vector<Token> tokens;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        while (words >> word) tokens.push_back({word, number});
    }
    return tokens;
}

// Reads a whole word as a number. False when it is none, with outOfRange
// set when it is a number that a double cannot hold (1e400, 1e-400).
bool ParseNumber(const std::string& text, double& value, bool& outOfRange) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;  // from_chars takes no plus sign
    const auto [end, error] = std::from_chars(first, last, value);
    outOfRange = error == std::errc::result_out_of_range && end == last;
    return error == std::errc() && end == last;
}

// Shortest text that reads back as the same double.
std::string NumberText(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// "a", "a and b", "a, b and c".
std::string JoinedList(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t k = 0; k < items.size(); ++k)
        text += (k == 0 ? "" : k + 1 == items.size() ? " and " : ", ") + items[k];
    return text;
}

// The file values that a derived constant comes from, as bits.
enum : unsigned {
    kFromCutoff = 1,
    kFromCohesion = 2,
    kFromFriction = 4,
    kFromMaximumEnhancement = 8,
};

// A derived constant of the strengths, its value and where it comes from.
struct Derived {
    const char* name;
    double value;
    unsigned from;
};

// Empty when every value is finite; else "NAMES is/are not finite", the
// scaling, and after "; check " the file values that they come from and
// `alsoCheck`, where given.
std::string NonFinite(const MCStrengths& s, const std::vector<Derived>& derived, const std::string& scaling,
                      const char* alsoCheck = nullptr) {
    std::vector<std::string> names;
    unsigned from = 0;
    for (const Derived& d : derived) {
        if (std::isfinite(d.value)) continue;
        names.emplace_back(d.name);
        from |= d.from;
    }
    if (names.empty()) return {};
    const std::pair<unsigned, std::string> sources[] = {
        {kFromCutoff, "the tension cut-off " + NumberText(s.tensionCutoff) + " (value 1)"},
        {kFromCohesion, "the cohesion " + NumberText(s.cohesion) + " (value 2)"},
        {kFromFriction, "the friction angle " + NumberText(s.frictionAngle) + " (value 3)"},
        {kFromMaximumEnhancement, "the maximum rate enhancement " + NumberText(s.maximumEnhancement) + " (value 7)"},
    };
    std::vector<std::string> values;
    for (const auto& [bit, text] : sources)
        if ((from & bit) != 0) values.push_back(text);
    if (alsoCheck != nullptr) values.emplace_back(alsoCheck);
    return JoinedList(names) + (names.size() == 1 ? " is" : " are") + " not finite" + scaling + "; check " +
           JoinedList(values);
}

// Enhancement of the strengths at a bond strain rate (1/s, either sign).
double RateEnhancement(const MCStrengths& s, int strainRate) {
    const double rate = std::fabs(static_cast<double>(strainRate));
    if (!s.withRate || !(rate > s.referenceRate)) return 1.0;
    return std::fmin(1.0 + s.rateCoefficient * std::log(rate / s.referenceRate), s.maximumEnhancement);
}

// The test itself: the strengths of the file scaled by `scale`.
double MohrCoulombTest(const double principal[3], double scale) {
    const MCStrengths& s = g_strengths;
    if (!s.loaded) return kNoStrengths;
    const double s1 = principal[0];
    const double s3 = principal[2];
    if (std::isnan(s1) || std::isnan(principal[1]) || std::isnan(s3)) return kUndefinedStress;
    const double t = s.tensionCutoff * scale;
    const double C = s.compressiveStrength * scale;
    const double T = s.tensileIntercept * scale;
    // Without cohesion the line runs through the origin with the slope C / T.
    const double slope = T > 0.0 ? C / T : s.slopeWithoutCohesion;
    const double shear = s3 - slope * s1 + C;
    if (s1 >= t) return kTensionFailure;
    if (shear <= 0.0) return kShearFailure;
    if (shear > 0.0) return 0.0;
    return kUndefinedStress;  // s1 = s3 = -infinity: no verdict
}

// Strength scale of a bond: its strength factor (fractions below 1 arrive
// truncated to 0, so 0 and below count as 1).
double StrengthScale(int strengthFactor) {
    return strengthFactor >= 1 ? static_cast<double>(strengthFactor) : 1.0;
}

}  // namespace

bool KOLVPELKV0::LoadMCStrengths(const char* fileName, bool withRate, std::string& error) {
    const std::string name = fileName != nullptr ? fileName : "";
    // A directory opens, and would read as an empty file.
    std::error_code notFound;
    if (std::filesystem::is_directory(name, notFound)) {
        error = name + ": cannot read the Mohr-Coulomb strength file of the law library: it is a directory, not a file";
        return false;
    }
    std::ifstream in(name);
    if (!in) {
        error = name +
                ": cannot open the Mohr-Coulomb strength file of the law library (it is read from the "
                "working directory)";
        return false;
    }
    const std::vector<Token> tokens = ReadTokens(in);
    const int required = withRate ? kAllValues : kStrengthValues;
    // Without the rate form the three rate constants may follow, all or none.
    const int count = static_cast<int>(tokens.size());
    const int expectedCount = count > kStrengthValues && !withRate ? kAllValues : required;
    double values[kAllValues] = {};
    for (int k = 0; k < expectedCount; ++k) {
        const FileValue& v = kFileValues[k];
        const std::string where = name + ": value " + std::to_string(k + 1) + " (" + v.meaning + ")";
        if (k >= count) {
            const char* why = withRate ? " (the strain-rate form needs 7 values)"
                              : k < kStrengthValues ? " (every file needs values 1 to 4)"
                                                    : " (the three strain-rate constants come all together or not at all)";
            error = where + ": expected " + v.expected + ", found the end of the file" +
                    (count == 0 ? std::string(", which holds no value") : " after value " + std::to_string(count)) + why;
            return false;
        }
        const Token& token = tokens[k];
        bool outOfRange = false;
        if (!ParseNumber(token.text, values[k], outOfRange) || !v.accepts(values[k])) {
            error = where + " on line " + std::to_string(token.line) + ": " +
                    (outOfRange ? Quoted(token.text, '\'') + " is outside the range of a double"
                                : "expected " + std::string(v.expected) + ", found " + Quoted(token.text, '\'') +
                                      (v.changed != nullptr ? std::string(": ") + v.changed : std::string()));
            return false;
        }
    }
    if (count > expectedCount) {
        const Token& token = tokens[expectedCount];
        error = name + ": value " + std::to_string(expectedCount + 1) + " on line " + std::to_string(token.line) +
                ": expected the end of the file after " + std::to_string(expectedCount) + " values, found " +
                Quoted(token.text, '\'');
        return false;
    }

    MCStrengths s;
    s.loaded = true;
    s.withRate = expectedCount == kAllValues;
    s.tensionCutoff = values[0];
    const double c = values[1];
    const double phi = values[2] * kRadiansPerDegree;
    s.compressiveStrength = ((c + c) * std::cos(phi)) / (1.0 - std::sin(phi));
    s.tensileIntercept = ((c + c) * std::cos(phi)) / (std::sin(phi) + 1.0);
    s.slopeWithoutCohesion = (1.0 + std::sin(phi)) / (1.0 - std::sin(phi));
    if (s.withRate) {
        s.referenceRate = values[4];
        s.rateCoefficient = values[5];
        s.maximumEnhancement = values[6];
    }
    s.fileName = name;
    s.cohesion = c;
    s.frictionAngle = values[2];

    // A cohesion near the largest double, or a friction angle whose sine
    // rounds to 1, gives strengths that are not finite, with which
    // MohrCoulombTest finds no verdict and fails every bond.
    const std::string infinite =
        NonFinite(s,
                  {{"compressive strength", s.compressiveStrength, kFromCohesion | kFromFriction},
                   {"tensile strength of the Mohr-Coulomb line", s.tensileIntercept, kFromCohesion | kFromFriction},
                   {"slope of the Mohr-Coulomb line", s.slopeWithoutCohesion, kFromFriction}},
                  "");
    if (!infinite.empty()) {
        error = name + ": the derived " + infinite;
        return false;
    }
    // The rate form divides a bond strain rate, an int, by the reference rate.
    if (s.withRate && !std::isfinite(kLargestStrainRate / s.referenceRate)) {
        error = name + ": the derived ratio of the largest bond strain rate " + NumberText(kLargestStrainRate) +
                " to the reference strain rate is not finite; check the reference strain rate " +
                NumberText(s.referenceRate) + " (value 5)";
        return false;
    }
    g_strengths = s;
    error.clear();
    return true;
}

void KOLVPELKV0::ClearMCStrengths() { g_strengths = MCStrengths(); }

bool KOLVPELKV0::CheckMCStrengthScale(int largestStrengthFactor, bool withRate, std::string& error) {
    error.clear();
    const MCStrengths& s = g_strengths;
    if (!s.loaded) return true;
    // MohrCoulombTest scales by StrengthScale(factor) times an enhancement of
    // at most the maximum; the products only grow with either.
    const bool enhanced = withRate && s.withRate;
    const double factor = StrengthScale(largestStrengthFactor);
    const double scale = enhanced ? factor * s.maximumEnhancement : factor;
    const unsigned enhancement = enhanced ? kFromMaximumEnhancement : 0u;
    const std::string infinite = NonFinite(
        s,
        {{"tension cut-off", s.tensionCutoff * scale, kFromCutoff | enhancement},
         {"compressive strength", s.compressiveStrength * scale, kFromCohesion | kFromFriction | enhancement},
         {"tensile strength of the Mohr-Coulomb line", s.tensileIntercept * scale,
          kFromCohesion | kFromFriction | enhancement}},
        " when scaled by the largest strength factor of the bonds, " + NumberText(factor) +
            (enhanced ? ", and the maximum rate enhancement" : ""),
        "the strength factors of the bonds");
    if (infinite.empty()) return true;
    error = s.fileName + ": the " + infinite;
    return false;
}

// The flags, the work array and the thread number are not used: the result
// depends on the stresses, the factor and the rate only, which are the same
// at both ends of a bond.
double KOLVPELKV0::MC_PELK(const double principal[3], double /*savedStateFlag*/, int /*savedStateFlagInt*/,
                           int strengthFactor, double* /*work*/, int /*thread*/) {
    return MohrCoulombTest(principal, StrengthScale(strengthFactor));
}

double KOLVPELKV0::MC_PELK(const double principal[3], double /*savedStateFlag*/, double /*savedStateFlagAgain*/,
                           int strengthFactor, int strainRate, double* /*work*/, int /*thread*/) {
    return MohrCoulombTest(principal, StrengthScale(strengthFactor) * RateEnhancement(g_strengths, strainRate));
}

}  // namespace KOLVPELK

// Cell counts, the fitted domain, the freeze box and the binning order.
#include <gtest/gtest.h>

#include "model/CellGrid.h"
#include "model/Model.h"
#include "model/ParticleFile.h"
#include "support/TestTraits.h"

namespace {

const ProgramTraits kProgram = MakeTraits(ParticleLayout::Kolv3d, MaterialVariant::Elastic);

// A model of particles at the given x (y and z in the first cell).
void Place(Model& model, const std::vector<double>& xs, double y = 0.1, double z = 0.1) {
    model.arrays = std::make_unique<ParticleArrays>();
    model.particleCount = static_cast<int>(xs.size());
    AllocateParticleArrays(*model.arrays, kProgram.particleLayout, model.particleCount);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        model.arrays->position[3 * i] = xs[i];
        model.arrays->position[3 * i + 1] = y;
        model.arrays->position[3 * i + 2] = z;
    }
}

std::vector<int> ListOf(const Model& model, int cell) {
    std::vector<int> list;
    for (int node = model.cellHeads[cell]; node != kNoNode; node = model.cellNodes[node].next)
        list.push_back(model.cellNodes[node].particle);
    return list;
}

TEST(CellGrid, DomainIsFittedToWholeCells) {
    Model model(kProgram);
    model.cellSize = 3.0;
    model.domainSize[0] = 10.0;
    model.domainSize[1] = 2.0;
    model.domainSize[2] = 6.0;
    Place(model, {});
    BuildCellGrid(model);
    EXPECT_EQ(model.cellCounts[0], 3);
    EXPECT_EQ(model.domainSize[0], 9.0);
    EXPECT_EQ(model.freezeBoxMin[0], -9.0);
    EXPECT_EQ(model.freezeBoxMax[0], 18.0);
    EXPECT_EQ(model.cellCounts[1], 1);  // smaller than a cell: one cell
    EXPECT_EQ(model.domainSize[1], 3.0);
    EXPECT_EQ(model.cellCounts[2], 2);
    EXPECT_EQ(model.cellTotal, 6);
}

TEST(CellGrid, ParticlesOutsideTheBoxLandInBorderCells) {
    EXPECT_EQ(CellCoordinate(9.5, 3, 9.0), 2);
    EXPECT_EQ(CellCoordinate(-1.0, 3, 9.0), 0);
    EXPECT_EQ(CellCoordinate(1e300, 3, 9.0), 2);
    EXPECT_EQ(CellCoordinate(-1e300, 3, 9.0), 0);
    EXPECT_EQ(CellCoordinate(3.0, 3, 9.0), 1);  // on a cell face: the upper cell
}

TEST(CellGrid, CellIndexAndListOrder) {
    Model model(kProgram);
    model.cellSize = 1.0;
    model.domainSize[0] = 3.0;
    model.domainSize[1] = 2.0;
    model.domainSize[2] = 2.0;
    // Particles 0, 5 and 7 in cell (1, 1, 1); the others in cell 0.
    Place(model, {1.5, 0.2, 0.2, 0.2, 0.2, 1.5, 0.2, 1.5}, 1.5, 1.5);
    for (int i : {1, 2, 3, 4, 6}) {
        model.arrays->position[3 * i + 1] = 0.2;
        model.arrays->position[3 * i + 2] = 0.2;
    }
    BuildCellGrid(model);
    EXPECT_EQ(ListOf(model, 10), (std::vector<int>{7, 5, 0}));
    EXPECT_EQ(ListOf(model, 0), (std::vector<int>{6, 4, 3, 2, 1}));
}

}  // namespace

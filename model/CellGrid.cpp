// Cell grid construction and binning.
#include "model/CellGrid.h"

#include <cmath>

#include "model/Model.h"

// Counts whole cells only: a size of 10 with cells of 3 gives floor(3.33) = 3, and a size below
// one cell, such as 2, still gives 1.
double CellCountAlong(double size, double cellSize) {
    const double n = std::floor(size / cellSize);
    return n < 1.0 ? 1.0 : n;
}

int CellCoordinate(double p, int n, double size) {
    // Clamped before the conversion, so that far-away particles stay defined.
    const double c = std::floor((n * p) / size);
    // The negated test also sends a NaN quotient to cell 0, since every comparison with NaN is
    // false.
    if (!(c >= 0.0)) return 0;
    if (c > n - 1) return n - 1;
    return static_cast<int>(c);
}

void BuildCellGrid(Model& model) {
    for (int a = 0; a < 3; ++a) {
        const int n = static_cast<int>(CellCountAlong(model.domainSize[a], model.cellSize));
        model.cellCounts[a] = n;
        // The domain is refitted to whole cells, so 10 with cells of 3 becomes 9, and a position
        // of 9.5 gives floor(28.5 / 9) = 3, which the clamp turns into the last cell, 2.
        model.domainSize[a] = n * model.cellSize;
        // The freeze box reaches one domain length past each side of the fitted domain.
        model.freezeBoxMin[a] = -model.domainSize[a];
        model.freezeBoxMax[a] = 2.0 * model.domainSize[a];
    }
    const int nx = model.cellCounts[0];
    const int ny = model.cellCounts[1];
    const int nz = model.cellCounts[2];
    model.cellTotal = nx * ny * nz;

    const int count = model.particleCount;
    model.cellHeads.assign(static_cast<std::size_t>(model.cellTotal), kNoNode);
    model.cellNodes.assign(static_cast<std::size_t>(count), CellNode{});
    const double* position = model.arrays->position.data();
    for (int i = 0; i < count; ++i) {
        const double* p = position + 3 * i;
        const int cx = CellCoordinate(p[0], nx, model.domainSize[0]);
        const int cy = CellCoordinate(p[1], ny, model.domainSize[1]);
        const int cz = CellCoordinate(p[2], nz, model.domainSize[2]);
        // x runs fastest, then y, then z.
        const int cell = cx + nx * (cy + ny * cz);
        // Pushed at the head: each list runs from the highest index down.
        CellNode& node = model.cellNodes[i];
        node.particle = i;
        node.next = model.cellHeads[cell];
        model.cellHeads[cell] = i;
    }
}

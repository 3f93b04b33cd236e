// The uniform grid of cubic cells over the domain: one linked list of
// CellNodes per cell. A node also lists its particle's bonds.
#pragma once

constexpr int kNoNode = -1;
constexpr int kMaxNodeBonds = 36;

struct CellNode {
    int particle = 0;
    int next = kNoNode;  // index of the next node of the same cell
    int bondIndex[kMaxNodeBonds] = {};
    int bondCount = 0;
};

class Model;

// Whole cells of `size` along one axis, at least one (as a double, so that
// a count beyond the range of an int can be detected).
double CellCountAlong(double size, double cellSize);

// Cell coordinate of one position component: floor(n * p / size), clamped
// to the grid so that particles outside the box land in the border cells.
int CellCoordinate(double p, int n, double size);

// Sizes the grid from the header, fits the domain to whole cells, sets the
// freeze box and bins every particle by its position.
void BuildCellGrid(Model& model);

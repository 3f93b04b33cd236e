// The traversal shared by the bond search and the contact search: cells with
// x outermost and z innermost, each node of a cell in list order, then the
// 27 neighbour cells (no wrap-around) and their nodes in list order.
#pragma once

#include "model/Model.h"

// Calls visit(cell) for every cell, x index outermost, z index innermost.
template <class Visit>
void ForEachCell(const Model& model, Visit visit) {
    const int nx = model.cellCounts[0];
    const int ny = model.cellCounts[1];
    const int nz = model.cellCounts[2];
    for (int ix = 0; ix < nx; ++ix)
        for (int iy = 0; iy < ny; ++iy)
            for (int iz = 0; iz < nz; ++iz) visit(ix, iy, iz, ix + nx * (iy + ny * iz));
}

// Calls visit(p, q) for every particle p and every particle q of its own or
// a neighbouring cell whose id is larger, so each unordered pair comes once.
template <class Visit>
void ForEachNeighbourPair(const Model& model, Visit visit) {
    const int nx = model.cellCounts[0];
    const int ny = model.cellCounts[1];
    const int nz = model.cellCounts[2];
    const int* id = model.arrays->id.data();
    const CellNode* nodes = model.cellNodes.data();
    ForEachCell(model, [&](int ix, int iy, int iz, int cell) {
        for (int na = model.cellHeads[cell]; na != kNoNode; na = nodes[na].next) {
            const int p = nodes[na].particle;
            for (int jx = ix - 1; jx <= ix + 1; ++jx) {
                if (jx < 0 || jx >= nx) continue;
                for (int jy = iy - 1; jy <= iy + 1; ++jy) {
                    if (jy < 0 || jy >= ny) continue;
                    for (int jz = iz - 1; jz <= iz + 1; ++jz) {
                        if (jz < 0 || jz >= nz) continue;
                        for (int nb = model.cellHeads[jx + nx * (jy + ny * jz)]; nb != kNoNode; nb = nodes[nb].next) {
                            const int q = nodes[nb].particle;
                            if (id[p] < id[q]) visit(p, q);
                        }
                    }
                }
            }
        }
    });
}

// The nodes' centres and loop anchors in twips, written out once for every test.
#pragma once

namespace tormela::test {

struct NodePoint {
    float x, y;
};

// Centres 3000 twips apart from (1000, 1000), digits 1 2 3 on the top row.
constexpr NodePoint NodeCentre(int digit) {
    return {float(1000 + (digit - 1) % 3 * 3000), float(1000 + (digit - 1) / 3 * 3000)};
}

// Anchors 200 twips off the centre, 300 above for node 5.
constexpr NodePoint NodeAnchor(int digit) {
    constexpr NodePoint anchors[] = {{800, 1000}, {4000, 800},  {7000, 1200},
                                     {800, 4000}, {4000, 3700}, {7200, 4000},
                                     {800, 7000}, {4000, 7200}, {7200, 7000}};
    return anchors[digit - 1];
}

} // namespace tormela::test

// The broad phase of the contact pass: exactly the boxes that meet a query,
// after a given body, whatever their sizes and places.
#include "ContactSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

std::vector<int> bruteForce(const std::vector<SweptBox>& boxes, const SweptBox& box, int after)
{
    std::vector<int> found;
    for (int k = after + 1; k < static_cast<int>(boxes.size()); ++k) {
        if (!box.finite() || !boxes[k].finite() || boxes[k].meets(box))
            found.push_back(k);
    }
    return found;
}

TEST(ContactSearchTest, FindsExactlyTheLaterBoxesThatMeet)
{
    std::mt19937_64 random(41);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<SweptBox> boxes;
    for (int k = 0; k < 3000; ++k) {
        // Mostly small boxes in a disc, some long ones (fast bodies), a few
        // huge or far away, and a few that are not finite.
        const double x = 100.0 * unit(random) - 50.0;
        const double y = 100.0 * unit(random) - 50.0;
        double w = 0.3 * unit(random);
        double h = 0.3 * unit(random);
        if (k % 50 == 0)
            w = 40.0 * unit(random);
        if (k % 333 == 0)
            h = 1e6;
        SweptBox b{x, y, x + w, y + h};
        if (k == 1000)
            b = {1e9, 1e9, 1e9 + 1.0, 1e9 + 1.0};
        if (k == 1500)
            b.maxX = std::numeric_limits<double>::infinity();
        if (k == 2000)
            b.minY = std::numeric_limits<double>::quiet_NaN();
        // Now and then two bodies in a row alone far out: each cell of theirs
        // holds nothing later than the second.
        if (k % 100 == 51) {
            b = {200.0 + k, -200.0, 200.5 + k, -199.5};
            boxes.back() = b;
        }
        boxes.push_back(b);
    }
    ContactSearch search;
    search.build(boxes);
    std::vector<int> first, list;
    search.allCandidates(first, list);
    std::vector<int> found;
    for (int k = 0; k < static_cast<int>(boxes.size()); ++k) {
        if (k % 7 != 0 && k % 100 != 50)
            continue;
        search.candidates(boxes[k], k, found);
        EXPECT_EQ(found, bruteForce(boxes, boxes[k], k)) << "body " << k;
        EXPECT_EQ(std::vector<int>(list.begin() + first[k], list.begin() + first[k + 1]), found) << "body " << k;
        // A grown box, as after a merge, from a body further on.
        SweptBox grown = boxes[k];
        grown.maxX += 2.0;
        grown.minY -= 2.0;
        search.candidates(grown, k + 5, found);
        EXPECT_EQ(found, bruteForce(boxes, grown, k + 5)) << "grown body " << k;
    }
}

} // namespace

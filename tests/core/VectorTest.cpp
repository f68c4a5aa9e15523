#include "Vector.h"

#include <gtest/gtest.h>

TEST(Vector, MagnitudeAndNormalize)
{
    const Vector v(3, 4, 0);
    EXPECT_EQ(v.magnitude(), 5);
    EXPECT_EQ(v.magnitudeSquared(), 25);
    const Vector n = v.normalize();
    EXPECT_EQ(n.x, 0.6);
    EXPECT_EQ(n.y, 0.8);
}

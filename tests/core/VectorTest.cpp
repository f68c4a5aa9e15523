/*
 * Checks the arithmetic of Vector: construction, length, division, products and the cylindrical
 * and spherical constructors. Most results go through expectVector, which compares exactly, so the
 * inputs give results that doubles hold without rounding or that the expected side rounds in the
 * same way. A tolerance appears where a cosine of a right angle comes out as a tiny number instead
 * of 0. The tests also fix what happens around the threshold of 1e-6 and with NaN, where the
 * operations differ from one another.
 */
#include "Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Trigonometric results may differ from the exact value in the last few bits.
constexpr double kTrigTolerance = 1e-15;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

void expectVector(const Vector& v, double x, double y, double z)
{
    // EXPECT_EQ compares with ==, so -0.0 passes for 0, while a NaN component always fails.
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
}

} // namespace

TEST(Vector, Constructors)
{
    expectVector(Vector(), 0, 0, 0);
    expectVector(Vector(2.5), 2.5, 2.5, 2.5);
    expectVector(Vector(1, 2, 3), 1, 2, 3);
    const Vector original(4, 5, 6);
    Vector copy(original);
    expectVector(copy, 4, 5, 6);
    copy.zero();
    expectVector(copy, 0, 0, 0);
    expectVector(original, 4, 5, 6);
}

TEST(Vector, MagnitudeAndNormalize)
{
    const Vector v(3, 4, 0);
    EXPECT_EQ(v.magnitude(), 5);
    EXPECT_EQ(v.magnitudeSquared(), 25);
    const Vector n = v.normalize();
    // The quotient 3/5 rounds to the same double as the literal 0.6, but 3 times the rounded
    // reciprocal 0.2 gives 0.6000000000000001. Normalizing by a reciprocal would therefore fail
    // here.
    EXPECT_EQ(n.x, 0.6);
    EXPECT_EQ(n.y, 0.8);
    EXPECT_EQ(n.z, 0);
}

TEST(Vector, NormalizeOfTinyOrNaNVectorIsZeroAndKeepsReceiver)
{
    const Vector tiny(1e-7, 0, 0);
    expectVector(tiny.normalize(), 0, 0, 0);
    EXPECT_EQ(tiny.x, 1e-7);
    // A magnitude of exactly the threshold is still too small.
    expectVector(Vector(1e-6, 0, 0).normalize(), 0, 0, 0);
    // The magnitude is NaN, and ordered comparisons with NaN are false. The guard has to ask
    // whether the magnitude is large enough; asking whether it is too small would let NaN through.
    expectVector(Vector(kNaN, 1, 0).normalize(), 0, 0, 0);
}

TEST(Vector, DivisionGuards)
{
    struct Case {
        const char* name;
        double divisor;
        bool divides;
    };
    // The guard looks at the size of the divisor, not its sign: -1e-6 is refused like 1e-6, while
    // -2 divides.
    const Case cases[] = {
        {"zero", 0.0, false},
        {"threshold", 1e-6, false},
        {"negative threshold", -1e-6, false},
        {"NaN", kNaN, false},
        {"just above threshold", 1.0000001e-6, true},
        {"negative two", -2.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector v(2, 4, 6);
        Vector receiver = v;
        const Vector returned = (receiver /= c.divisor);
        const Vector quotient = v / c.divisor;
        if (c.divides) {
            // The expected values come from the same divisions, so they round alike even for
            // 1.0000001e-6.
            expectVector(quotient, 2 / c.divisor, 4 / c.divisor, 6 / c.divisor);
            expectVector(receiver, 2 / c.divisor, 4 / c.divisor, 6 / c.divisor);
        } else {
            // The free operator gives zero; the compound one keeps its receiver.
            expectVector(quotient, 0, 0, 0);
            expectVector(receiver, 2, 4, 6);
        }
        expectVector(returned, receiver.x, receiver.y, receiver.z);
    }
    expectVector(Vector(2, 4, 6) / -2, -1, -2, -3);
}

TEST(Vector, IsZero)
{
    struct Case {
        const char* name;
        Vector v;
        bool zero;
    };
    // Each component must lie strictly below 1e-6 in size. So (1e-6, 0, 0) is not zero here,
    // although normalize() turns it into the zero vector.
    const Case cases[] = {
        {"origin", Vector(), true},
        {"just below threshold", Vector(9.9e-7, -9.9e-7, 0), true},
        {"x at threshold", Vector(1e-6, 0, 0), false},
        {"z at negative threshold", Vector(0, 0, -1e-6), false},
        {"NaN component", Vector(0, kNaN, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.v.isZero(), c.zero);
    }
}

TEST(Vector, CompoundOperatorsChangeReceiverAndReturnIt)
{
    // Each line works on what the one before left: (1,2,3), (2,3,4), (2,2,2), (3,3,3), (1,1,1).
    // Their order cannot change without new expected values.
    Vector v(1, 2, 3);
    expectVector(v += Vector(1, 1, 1), 2, 3, 4);
    expectVector(v -= Vector(0, 1, 2), 2, 2, 2);
    expectVector(v *= 1.5, 3, 3, 3);
    expectVector(v /= 3, 1, 1, 1);
    expectVector(v, 1, 1, 1);
}

TEST(Vector, FreeOperators)
{
    const Vector a(1, 2, 3);
    const Vector b(4, 5, 6);
    expectVector(a + b, 5, 7, 9);
    expectVector(a - b, -3, -3, -3);
    expectVector(a * 2, 2, 4, 6);
    expectVector(2 * a, 2, 4, 6);
    // Between two vectors * is the dot product: 4 + 10 + 18 = 32.
    EXPECT_EQ(a * b, 32);
    expectVector(a, 1, 2, 3);
}

TEST(Vector, CrossProduct)
{
    expectVector(Vector(1, 0, 0) ^ Vector(0, 1, 0), 0, 0, 1);
    expectVector(Vector(0, 1, 0) ^ Vector(1, 0, 0), 0, 0, -1);
    expectVector(Vector(1, 2, 3) ^ Vector(4, 5, 6), -3, 6, -3);
}

TEST(Vector, PositiveKeepsReceiver)
{
    const Vector v(-1, 2, -3);
    expectVector(v.positive(), 1, 2, 3);
    expectVector(v, -1, 2, -3);
}

TEST(Vector, CylindricalAndSpherical)
{
    // The second argument is the height and the third the angle, so 5 ends up in z.
    expectVector(VCylindrical(2, 5, 0), 2, 0, 5);
    const Vector c = VCylindrical(2, -1, M_PI / 2);
    EXPECT_NEAR(c.x, 0, kTrigTolerance);
    EXPECT_EQ(c.y, 2);
    EXPECT_EQ(c.z, -1);

    expectVector(VSpherical(1, 0, 0), 0, 0, 1);
    // In the plane (phi a right angle) at theta a right angle: along y.
    const Vector s = VSpherical(3, M_PI / 2, M_PI / 2);
    EXPECT_NEAR(s.x, 0, kTrigTolerance);
    EXPECT_NEAR(s.y, 3, kTrigTolerance);
    EXPECT_NEAR(s.z, 0, kTrigTolerance);
}

/*
 * Supplies the vector arithmetic that the simulation builds on, with near-zero lengths and
 * unsuitable divisors handled here rather than by callers. The compound operators change the
 * vector in place and return a copy of the result.
 */
#include "Vector.h"

#include <cmath>

double Vector::magnitude() const
{
    return std::sqrt(x * x + y * y + z * z);
}

bool Vector::isZero() const
{
    // Negated so that a NaN component makes the vector count as not zero.
    if (!(std::fabs(x) < kVectorEpsilon))
        return false;
    if (!(std::fabs(y) < kVectorEpsilon))
        return false;
    return std::fabs(z) < kVectorEpsilon;
}

Vector Vector::positive() const
{
    return Vector(std::fabs(x), std::fabs(y), std::fabs(z));
}

Vector Vector::normalize() const
{
    const double m = magnitude();
    if (m > kVectorEpsilon)
        return Vector(x / m, y / m, z / m);
    return Vector();
}

Vector Vector::operator+=(const Vector& b)
{
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
}

Vector Vector::operator-=(const Vector& b)
{
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
}

Vector Vector::operator*=(double s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

Vector Vector::operator/=(double s)
{
    // A refused divisor leaves the vector unchanged.
    if (isSafeDivisor(s)) {
        x /= s;
        y /= s;
        z /= s;
    }
    return *this;
}

Vector VCylindrical(double r, double z, double theta)
{
    return Vector(r * std::cos(theta), r * std::sin(theta), z);
}

// phi is measured from the z axis, so phi 0 gives (0, 0, r) whatever theta is.
Vector VSpherical(double r, double theta, double phi)
{
    return Vector(r * std::sin(phi) * std::cos(theta), r * std::sin(theta) * std::sin(phi), r * std::cos(phi));
}

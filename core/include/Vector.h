#pragma once

#include "ListStorable.h"

/// Divisors and magnitudes at or below this count as zero (strict test).
constexpr double kVectorEpsilon = 1e-6;

/// Three doubles with the usual arithmetic. Division and normalisation treat a
/// divisor of at most kVectorEpsilon as zero instead of dividing.
class Vector : public ListStorable {
public:
    Vector() : x(0), y(0), z(0) {}
    /// All three components set to `a`.
    explicit Vector(double a) : x(a), y(a), z(a) {}
    Vector(double x, double y, double z) : x(x), y(y), z(z) {}
    Vector(const Vector& other) = default;
    Vector& operator=(const Vector& other) = default;

    void zero() { x = y = z = 0; }
    double magnitude() const;
    double magnitudeSquared() const { return x * x + y * y + z * z; }
    /// True when every component is strictly below kVectorEpsilon in size; NaN is never zero.
    bool isZero() const;
    /// Componentwise absolute values; the receiver is unchanged.
    Vector positive() const;
    /// The unit vector, or (0, 0, 0) when the magnitude is at most kVectorEpsilon
    /// (or NaN). The receiver is unchanged.
    Vector normalize() const;

    Vector operator+=(const Vector& b);
    Vector operator-=(const Vector& b);
    Vector operator*=(double s);
    /// Leaves the receiver unchanged when |s| is at most kVectorEpsilon (or NaN).
    Vector operator/=(double s);

    double x, y, z;
};

/// True when `s` is large enough to divide by (false for NaN).
inline bool isSafeDivisor(double s)
{
    return s > kVectorEpsilon || s < -kVectorEpsilon;
}

inline Vector operator+(const Vector& a, const Vector& b)
{
    return Vector(a.x + b.x, a.y + b.y, a.z + b.z);
}

inline Vector operator-(const Vector& a, const Vector& b)
{
    return Vector(a.x - b.x, a.y - b.y, a.z - b.z);
}

inline Vector operator*(const Vector& a, double s)
{
    return Vector(s * a.x, s * a.y, s * a.z);
}

inline Vector operator*(double s, const Vector& a)
{
    return Vector(s * a.x, s * a.y, s * a.z);
}

/// The zero vector when |s| is at most kVectorEpsilon (or NaN).
inline Vector operator/(const Vector& a, double s)
{
    if (!isSafeDivisor(s))
        return Vector();
    return Vector(a.x / s, a.y / s, a.z / s);
}

/// Dot product.
inline double operator*(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

/// Cross product.
inline Vector operator^(const Vector& a, const Vector& b)
{
    return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

/// (r cos theta, r sin theta, z): note the argument order radius, height, angle.
Vector VCylindrical(double r, double z, double theta);
/// theta in the x-y plane from the x axis, phi from the z axis; radians.
Vector VSpherical(double r, double theta, double phi);

#pragma once

#include "ListNode.h"
#include "ListStorable.h"
#include "Vector.h"

/// Bytes of a body's name buffer, terminating NUL included.
constexpr int kBodyNameSize = 255;
/// Longest name a body stores.
constexpr int kBodyNameMaxLength = kBodyNameSize - 1;

/// One gravitating disc: its kinematic state, its appearance and the scratch
/// vectors of the integrator. A plain fixed-size object so that a whole world
/// of bodies copies with one allocation per body.
class Body : public ListStorable {
public:
    /// Default body named "Body n".
    explicit Body(int n);
    Body(const Body& other) = default;
    Body& operator=(const Body& other) = default;
    ~Body() override = default;

    /// Starts an update: lastPosition := position, both forces cleared.
    void update();
    /// (force + worldForce) / mass; the zero vector only for a mass of exactly 0 or NaN.
    Vector getAcceleration() const;
    void applyForce(Vector f) { force += f; }
    void applyWorldForce(Vector f) { worldForce += f; }

    Vector position;
    Vector velocity;
    double radius = 1.0;
    double mass = 1.0;
    /// UTF-8, at most kBodyNameMaxLength bytes; written through World::setName,
    /// which keeps the world's index of names.
    char name[kBodyNameSize];
    float colorR = 1.0f;
    float colorG = 0.0f;
    float colorB = 0.0f;
    bool drawTrace = true;
    bool drawVector = true;
    Vector lastPosition;
    Vector acceleration;
    /// Force from outside the world's gravity, a hook for pushes the program
    /// does not make yet: nothing sets it, so it stays zero. It enters the
    /// acceleration like worldForce and is cleared with it.
    Vector force;
    /// The gravity of the other bodies at the current positions: gravityBodies()
    /// adds to it, and it is cleared before every evaluation.
    Vector worldForce;
    Vector rkVelocity1;
    Vector rkVelocity2;
    Vector rkVelocity3;
    Vector rkVelocity4;
    Vector rkAcceleration1;
    Vector rkAcceleration2;
    Vector rkAcceleration3;
    Vector rkAcceleration4;
    Vector startPosition;
    Vector startVelocity;
    Vector eulerPosition;
    Vector eulerVelocity;
    Vector eulerAcceleration;
    int id = 0;
    bool alive = true;
};

/// `v / s` for a physical quantity: divides whenever `s` is not exactly zero,
/// so light bodies still feel gravity; zero (or NaN) gives the zero vector.
inline Vector divideUnlessZero(const Vector& v, double s)
{
    if (s == 0.0 || s != s)
        return Vector();
    return Vector(v.x / s, v.y / s, v.z / s);
}

/// The body a node of a body list holds.
inline Body* bodyOf(const ListNode* node)
{
    return static_cast<Body*>(node->getData());
}

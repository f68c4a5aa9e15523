#include "World.h"

#include "Contact.h"
#include "FlatBodies.h"
#include "PairKernels.h"
#include "PairTeam.h"
#include "SharedPairPasses.h"

#include <cmath>
#include <cstdio>

namespace {


struct MergedVolume {
    double radius;
    // The volumes of A, B and the merger, all in one unit (possibly scaled):
    // the weights of the colour mix.
    double shareA, shareB, shareMerged;
};

// The radius whose cube is the sum of the cubes of ra and rb. When the cubes of
// finite radii overflow, the sum is taken in units of the larger radius and the
// result scaled back, so a merger of huge bodies stays finite.
MergedVolume mergedVolume(double ra, double rb)
{
    const double ra3 = ra * ra * ra;
    const double rb3 = rb * rb * rb;
    const double rn = std::pow(ra3 + rb3, 1.0 / 3.0);
    const double rn3 = rn * rn * rn;
    const bool overflow = std::isinf(ra3) || std::isinf(rb3) || std::isinf(rn3);
    if (!overflow || !std::isfinite(ra) || !std::isfinite(rb))
        return {rn, ra3, rb3, rn3};
    const double unit = std::fmax(std::fabs(ra), std::fabs(rb));
    const double sa = ra / unit;
    const double sb = rb / unit;
    const double sa3 = sa * sa * sa;
    const double sb3 = sb * sb * sb;
    const double sn = std::pow(sa3 + sb3, 1.0 / 3.0);
    return {sn * unit, sa3, sb3, sn * sn * sn};
}

bool isFinite(const Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// (p * wp + q * wq) / total, total being wp + wq; when that overflows although
// the positions are finite, the weights are taken in units of the larger one.
Vector weightedMean(const Vector& p, double wp, const Vector& q, double wq, double total)
{
    const Vector mean = divideUnlessZero(p * wp + q * wq, total);
    // Finite weights whose total overflows would pull the mean towards 0.
    const bool totalOverflowed = std::isinf(total) && std::isfinite(wp) && std::isfinite(wq);
    if ((isFinite(mean) && !totalOverflowed) || !isFinite(p) || !isFinite(q))
        return mean;
    const double unit = std::fmax(std::fabs(wp), std::fabs(wq));
    const double sp = wp / unit;
    const double sq = wq / unit;
    return divideUnlessZero(p * sp + q * sq, sp + sq);
}

} // namespace

bool World::collideBodies(bool resolve)
{
    if (gravityTheta > 0.0)
        return collideSwept(resolve);
    bool contact = false;
    ListNode* resumeA = bodies->getHead();
    ListNode* resumeB = resumeA != nullptr ? resumeA->next : nullptr;
    const PairKernels* kernels = pairKernelsFor(bodies->getElements());
    if (kernels == nullptr || !collideGathered(*kernels, resolve, contact, resumeA, resumeB)) {
        if (collideObjectLoops(resumeA, resumeB, resolve))
            contact = true;
    }
    deleteBodies();
    return contact;
}

// The pair loop over the body list from the pair (firstA, firstB) on; firstB is
// the first body compared with firstA (null when none is left).
bool World::collideObjectLoops(ListNode* firstA, ListNode* firstB, bool resolve)
{
    bool contact = false;
    for (ListNode* an = firstA; an != nullptr; an = an->next) {
        Body* a = bodyOf(an);
        if (!a->alive)
            continue;
        for (ListNode* bn = an == firstA ? firstB : an->next; bn != nullptr; bn = bn->next) {
            Body* b = bodyOf(bn);
            if (b == a || !b->alive)
                continue;
            if (!inContact(a, b))
                continue;
            contact = true;
            if (resolve)
                mergeBodies(a, b);
        }
    }
    return contact;
}

// The same pair loop with the flat contact scan: merges, which are rare, run on
// the bodies and refresh the survivor's entry. False when the object loop has to
// take over from (resumeA, resumeB): at once when a body leaves the plane, or
// after a merge that moved the survivor out of it.
bool World::collideGathered(const PairKernels& kernels, bool resolve, bool& contact, ListNode*& resumeA,
    ListNode*& resumeB)
{
    FlatBodies& flat = flatBodies();
    const bool planar = flat.gather(bodies, FlatBodies::Which::LivingBodies, [&flat](int k, const Body& b) {
        if (!isPlanarZero(b.position.z) || !isPlanarZero(b.lastPosition.z))
            return false;
        flat.px[k] = b.position.x;
        flat.py[k] = b.position.y;
        flat.lx[k] = b.lastPosition.x;
        flat.ly[k] = b.lastPosition.y;
        flat.radius[k] = b.radius;
        flat.alive[k] = 1.0;
        return true;
    });
    if (!planar)
        return false;
    const int n = flat.count;
    for (int k = n; k < flat.padded; ++k)
        flat.alive[k] = 0.0;
    const auto firstContact = [&](int i, int from) {
        return kernels.firstContact(i, from, n, flat.padded, flat.px.data(), flat.py.data(), flat.lx.data(),
            flat.ly.data(), flat.radius.data(), flat.alive.data());
    };
    // Threads find each row's first contact at once. A merge changes only its
    // survivor, whose row is scanned on here, and kills the absorbed body, whose
    // contacts found in later rows are looked past; every other pair is as it
    // was when they looked.
    const std::shared_ptr<ThreadTeam> team = pairTeamFor(n);
    if (team != nullptr)
        shareFirstContacts(*team, kernels, flat);
    for (int i = 0; i < n; ++i) {
        if (flat.alive[i] == 0.0)
            continue;
        int j = team == nullptr ? firstContact(i, i + 1) : flat.firstHit[i];
        if (j >= 0 && flat.alive[j] == 0.0)
            j = firstContact(i, j + 1);
        for (; j >= 0; j = firstContact(i, j + 1)) {
            contact = true;
            // Without merges the pass changes nothing, so the first contact decides it.
            if (!resolve)
                return true;
            Body* a = flat.body(i);
            mergeBodies(a, flat.body(j));
            flat.alive[j] = 0.0;
            if (!isPlanarZero(a->position.z)) {
                resumeA = flat.node[i];
                resumeB = flat.node[j]->next;
                return false;
            }
            flat.px[i] = a->position.x;
            flat.py[i] = a->position.y;
            flat.radius[i] = a->radius;
        }
    }
    return true;
}

// Merge by conserving mass, volume, momentum and the centre of mass; the body
// nearer the head of the list survives and absorbs the other.
void World::mergeBodies(Body* a, Body* b)
{
    const double ma = a->mass;
    const double mb = b->mass;
    const double ra = a->radius;
    const double rb = b->radius;

    const double m = ma + mb;
    const MergedVolume volume = mergedVolume(ra, rb);
    a->colorR = static_cast<float>((a->colorR * volume.shareA + b->colorR * volume.shareB) / volume.shareMerged);
    a->colorG = static_cast<float>((a->colorG * volume.shareA + b->colorG * volume.shareB) / volume.shareMerged);
    a->colorB = static_cast<float>((a->colorB * volume.shareA + b->colorB * volume.shareB) / volume.shareMerged);
    const double rn = volume.radius;
    a->radius = rn;
    a->velocity = divideUnlessZero(a->velocity * ma + b->velocity * mb, m);
    // Without a total mass to weigh by, the radii weigh instead.
    if (m == 0.0 || std::isnan(m))
        a->position = weightedMean(a->position, rn, b->position, rb, rb + rn);
    else
        a->position = weightedMean(a->position, ma, b->position, mb, m);
    a->mass = ma + mb;

    char joined[2 * kBodyNameSize];
    std::snprintf(joined, sizeof joined, "%s%s", a->name, b->name);
    setName(a, joined);

    b->alive = false;
}

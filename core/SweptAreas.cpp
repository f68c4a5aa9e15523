#include "SweptAreas.h"

#include <cmath>

namespace {

double cross(const Vector& a, const Vector& b)
{
    return a.x * b.y - a.y * b.x;
}

/// The cubic from (r0, v0) to (r1, v1) over a time dt, as a Bézier curve in s
/// from 0 to 1.
struct Cubic {
    Vector p0, p1, p2, p3;

    Cubic(const SweptAreas::Sample& a, const SweptAreas::Sample& b)
    {
        const double third = (b.time - a.time) / 3.0;
        p0 = a.offset;
        p1 = a.offset + a.velocity * third;
        p2 = b.offset - b.velocity * third;
        p3 = b.offset;
    }

    Vector at(double s) const
    {
        const double t = 1.0 - s;
        return p0 * (t * t * t) + p1 * (3.0 * t * t * s) + p2 * (3.0 * t * s * s) + p3 * (s * s * s);
    }

    Vector slope(double s) const
    {
        const double t = 1.0 - s;
        return (p1 - p0) * (3.0 * t * t) + (p2 - p1) * (6.0 * t * s) + (p3 - p2) * (3.0 * s * s);
    }

    /// ½∫ r × r' ds from s0 to s1: the integrand is of degree five, which
    /// three Gauss–Legendre points integrate exactly.
    double area(double s0, double s1) const
    {
        static const double kNodes[3] = {-0.7745966692414834, 0.0, 0.7745966692414834};
        static const double kWeights[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
        const double half = 0.5 * (s1 - s0);
        const double mid = 0.5 * (s1 + s0);
        double sum = 0.0;
        for (int i = 0; i < 3; ++i) {
            const double s = mid + half * kNodes[i];
            sum += kWeights[i] * cross(at(s), slope(s));
        }
        return 0.5 * half * sum;
    }
};

} // namespace

void SweptAreas::start(double period, const Sample& first)
{
    clear();
    if (!(period > 0) || !std::isfinite(period))
        return;
    sweeping = true;
    startTime = first.time;
    wedgeTime = period / kWedgesPerPeriod;
    last = first;
    beginWedge(0, first.offset);
}

void SweptAreas::clear()
{
    sweeping = false;
    kept.clear();
    ++changeCount;
}

double SweptAreas::boundary(long long number) const
{
    // From the start each time, so that no rounding adds up over many wedges.
    return startTime + static_cast<double>(number) * wedgeTime;
}

void SweptAreas::beginWedge(long long number, const Vector& offset)
{
    if (kept.size() == kWedgesPerPeriod)
        kept.pop_front();
    Wedge wedge;
    wedge.number = number;
    wedge.startTime = boundary(number);
    wedge.rim.push_back(offset);
    kept.push_back(std::move(wedge));
}

void SweptAreas::add(const Sample& sample)
{
    if (!sweeping || !(sample.time > last.time) || !std::isfinite(sample.time))
        return;
    const double span = sample.time - last.time;
    if (span > kWedgesPerPeriod * wedgeTime) {
        // A whole period between two moments shows nothing of the law.
        start(kWedgesPerPeriod * wedgeTime, sample);
        return;
    }
    const Cubic path(last, sample);
    double from = 0.0;
    while (boundary(kept.back().number + 1) <= sample.time) {
        Wedge& wedge = kept.back();
        const double s = (boundary(wedge.number + 1) - last.time) / span;
        const Vector end = path.at(s);
        wedge.area += path.area(from, s);
        wedge.rim.push_back(end);
        wedge.complete = true;
        beginWedge(wedge.number + 1, end);
        from = s;
    }
    Wedge& wedge = kept.back();
    if (from < 1.0) {
        wedge.area += path.area(from, 1.0);
        wedge.rim.push_back(sample.offset);
    }
    if (wedge.rim.size() > kMaxRimPoints) {
        // Every other point between the first and the last.
        std::vector<Vector> thinned;
        for (std::size_t i = 0; i + 1 < wedge.rim.size(); i += 2)
            thinned.push_back(wedge.rim[i]);
        thinned.push_back(wedge.rim.back());
        wedge.rim = std::move(thinned);
    }
    last = sample;
    ++changeCount;
}

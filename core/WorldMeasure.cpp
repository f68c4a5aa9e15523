#include "World.h"

#include <cmath>

namespace {

const Body* bodyOf(const ListNode* node)
{
    return static_cast<const Body*>(node->getData());
}

} // namespace

double World::getEnergy() const
{
    double kinetic = 0.0;
    double potential = 0.0;
    for (ListNode* pn = bodies->getHead(); pn != nullptr; pn = pn->next) {
        const Body* p = bodyOf(pn);
        for (ListNode* qn = pn->next; qn != nullptr; qn = qn->next) {
            const Body* q = bodyOf(qn);
            potential += ((gravityConstant * p->mass) * q->mass) / (p->position - q->position).magnitude();
        }
        kinetic += (p->mass * p->velocity) * p->velocity;
    }
    return kinetic * 0.5 - potential;
}

Vector World::getMomentum() const
{
    Vector total;
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next)
        total += bodyOf(node)->mass * bodyOf(node)->velocity;
    return total;
}

Vector World::getCenterOfMass() const
{
    Vector sum;
    double mass = 0.0;
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        sum += bodyOf(node)->position * bodyOf(node)->mass;
        mass += bodyOf(node)->mass;
    }
    sum /= mass;
    return sum;
}

double World::getSize() const
{
    const Vector center = getCenterOfMass();
    double size = getLargestRadius();
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        const double r = (bodyOf(node)->position - center).magnitude();
        if (r > size)
            size = r;
    }
    return 4 * size;
}

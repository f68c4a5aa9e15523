#include "FuturePaths.h"

#include "Camera.h"
#include "Clock.h"
#include "World.h"

#include <cstring>
#include <optional>
#include <utility>
#include <unordered_map>

namespace {

// Keeps every stride-th point of a path, doubling the stride and dropping every
// other kept point whenever the path reaches its cap, so a path of any length
// holds between cap / 2 and cap points spread evenly along it.
class PathRecorder {
public:
    PathRecorder(FuturePath& path, std::size_t cap) : path(path), cap(cap) {}

    void add(long long update, double x, double y)
    {
        last = {x, y};
        path.lastUpdate = update;
        if (update % path.stride != 0)
            return;
        path.points.push_back(last);
        if (path.points.size() >= cap) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < path.points.size(); i += 2)
                path.points[kept++] = path.points[i];
            path.points.resize(kept);
            path.stride *= 2;
        }
    }

    // The end of the path is drawn whether or not it falls on the stride.
    void finish()
    {
        if (path.lastUpdate % path.stride != 0 || path.points.empty())
            path.points.push_back(last);
    }

private:
    FuturePath& path;
    std::size_t cap;
    PathPoint last {0.0, 0.0};
};

// Where the frame's bodies stand after one update, seen while its bodies are
// walked: the first alive body of each id.
class FrameSighting {
public:
    explicit FrameSighting(const FrameBodies& frame) : frame(frame) {}

    void see(const Body& b)
    {
        if (!b.alive)
            return;
        if (b.id == frame.bodyId && body == nullptr)
            body = &b;
        else if (b.id == frame.primaryId && primary == nullptr)
            primary = &b;
    }

    // The map from the fixed frame to the frame's own axes; none once a body
    // of the frame has merged into another.
    std::optional<PlaneMap> toFrame() const
    {
        const Body* p = frame.frame == Frame::Rotating ? primary : body;
        if (body == nullptr || p == nullptr)
            return std::nullopt;
        return mapFrom(poseOf(frame.frame, body->position.x, body->position.y, body->mass, p->position.x,
                           p->position.y, p->mass),
                       FramePose{});
    }

private:
    const FrameBodies& frame;
    const Body* body = nullptr;
    const Body* primary = nullptr;
};

template <typename T>
void appendBits(std::vector<std::uint64_t>& bits, T value)
{
    static_assert(sizeof(T) <= sizeof(std::uint64_t));
    std::uint64_t word = 0;
    std::memcpy(&word, &value, sizeof(T));
    bits.push_back(word);
}

} // namespace

std::unique_ptr<World> copyForFuture(const World& world)
{
    auto copy = std::make_unique<World>();
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next)
        copy->bodies->addNode(new ListNode(new Body(*bodyOf(node))));
    copy->maxTraceSegments = world.maxTraceSegments;
    copy->timeStep = world.timeStep;
    copy->gravityConstant = world.gravityConstant;
    copy->simSpeed = world.simSpeed;
    copy->elapsedTime = world.elapsedTime;
    copy->nextId = world.nextId;
    copy->selectedId = world.selectedId;
    copy->viewX = world.viewX;
    copy->viewY = world.viewY;
    copy->viewSize = world.viewSize;
    copy->gridWidth = world.gridWidth;
    copy->trackMode = world.trackMode;
    copy->frame = world.frame;
    copy->gravityTheta = world.gravityTheta;
    copy->advancedTime = world.advancedTime;
    copy->energyAfterUpdate = world.energyAfterUpdate;
    return copy;
}

std::size_t tracingBodies(const World& world)
{
    std::size_t count = 0;
    for (const ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next)
        count += bodyOf(node)->alive && bodyOf(node)->drawTrace ? 1 : 0;
    return count;
}

FuturePaths computeFuturePaths(World& world, long long updates, const std::atomic<bool>& cancel,
    std::size_t pointBudget)
{
    FuturePaths result;
    result.updates = updates;
    if (tracingBodies(world) > kMostFuturePaths) {
        result.tooManyBodies = true;
        result.complete = true;
        return result;
    }

    result.frame = frameBodiesOf(world);
    const bool fixed = result.frame.frame == Frame::Fixed;
    // The runner's start: the frame the view has shown before the first tick.
    applyFrameToWorld(world);

    std::unordered_map<int, std::size_t> pathOfId;
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
        Body* body = bodyOf(node);
        if (body->alive && body->drawTrace && pathOfId.emplace(body->id, result.paths.size()).second) {
            FuturePath path;
            path.bodyId = body->id;
            path.colorR = body->colorR;
            path.colorG = body->colorG;
            path.colorB = body->colorB;
            result.paths.push_back(std::move(path));
        }
        // Traces take no part in the motion; the copy need not keep any.
        body->drawTrace = false;
    }
    const std::size_t cap = result.paths.empty()
        ? pointBudget
        : std::max(kFuturePathMinimumPoints, pointBudget / result.paths.size());
    std::vector<PathRecorder> recorders;
    recorders.reserve(result.paths.size());
    for (FuturePath& path : result.paths)
        recorders.emplace_back(path, cap);

    // Each update's positions are placed once the frame's pose at that update
    // is known; the fixed frame keeps them as they are, bit for bit.
    std::vector<std::pair<std::size_t, PathPoint>> sighted;
    sighted.reserve(result.paths.size());
    std::vector<long long> seen(result.paths.size(), -1);
    long long update = 0;
    auto recordUpdate = [&]() {
        sighted.clear();
        FrameSighting frameAt(result.frame);
        for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
            const Body* body = bodyOf(node);
            if (!fixed)
                frameAt.see(*body);
            const auto found = pathOfId.find(body->id);
            if (found == pathOfId.end() || !body->alive || seen[found->second] == update)
                continue;
            seen[found->second] = update;
            sighted.push_back({found->second, {body->position.x, body->position.y}});
        }
        PlaneMap toFrame;
        if (!fixed) {
            const std::optional<PlaneMap> map = frameAt.toFrame();
            if (!map)
                return false;
            toFrame = *map;
        }
        for (const auto& [path, p] : sighted) {
            if (fixed)
                recorders[path].add(update, p.x, p.y);
            else
                recorders[path].add(update, toFrame.applyX(p.x, p.y), toFrame.applyY(p.x, p.y));
        }
        return true;
    };
    recordUpdate();

    // A path stays open while its body is alive: a merge deletes the body it absorbs.
    std::vector<std::size_t> open(result.paths.size());
    for (std::size_t i = 0; i < open.size(); ++i)
        open[i] = i;
    while (update < updates && !open.empty()) {
        if (cancel.load(std::memory_order_relaxed))
            return result;
        clockTick(world, 1.0);
        ++update;
        if (!recordUpdate())
            break;
        std::size_t stillOpen = 0;
        for (std::size_t i : open) {
            if (seen[i] == update)
                open[stillOpen++] = i;
            else
                result.paths[i].merged = true;
        }
        open.resize(stillOpen);
    }
    for (PathRecorder& recorder : recorders)
        recorder.finish();
    result.complete = true;
    return result;
}

FutureInputs::FutureInputs(const World& world, long long updates)
{
    bits.reserve(8 + 12 * static_cast<std::size_t>(world.bodies->getElements()));
    appendBits(bits, updates);
    appendBits(bits, world.gravityConstant);
    appendBits(bits, world.gravityTheta);
    appendBits(bits, world.viewSize);
    appendBits(bits, world.trackMode);
    appendBits(bits, world.frame);
    if (world.trackMode == World::kTrackSelectedObject || world.frame != Frame::Fixed)
        appendBits(bits, world.selectedId);
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
        const Body* b = bodyOf(node);
        appendBits(bits, b->id);
        appendBits(bits, b->position.x);
        appendBits(bits, b->position.y);
        appendBits(bits, b->velocity.x);
        appendBits(bits, b->velocity.y);
        appendBits(bits, b->mass);
        appendBits(bits, b->radius);
        appendBits(bits, b->colorR);
        appendBits(bits, b->colorG);
        appendBits(bits, b->colorB);
        appendBits(bits, static_cast<int>(b->alive) | static_cast<int>(b->drawTrace) << 1);
    }
}

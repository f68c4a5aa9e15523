#pragma once

#include "Body.h"
#include "HistorySegment.h"
#include "LinkedList.h"
#include "NameIndex.h"
#include "Units.h"
#include "Vector.h"
#include "Frame.h"
#include "MomentLog.h"

#include <memory>
#include <string>
#include <vector>

struct PairKernels;
struct WorldTreeWork;

/// The simulated universe: bodies, trace segments, physical constants, the view
/// settings and the selection. One object is what the world file stores and
/// what the view, the panel and the commands read and change.
class World {
public:
    World();
    ~World();

    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- bookkeeping ---

    /// New empty lists and every setting at its default. Call cleanup() first
    /// when lists exist already.
    void setDefaults();
    /// Deletes both lists with their contents; unusable until setDefaults().
    void cleanup();
    /// Names `body` after `text`: white space becomes "_", the name is cut to
    /// kBodyNameMaxLength bytes, and "_" is appended until no other body holds
    /// it. An empty (or null) text leaves the name as it was. Costs about
    /// log n per name tried, not a walk of the list; names written straight into
    /// a body's buffer instead are not seen by it nor by getBody(name).
    void setName(Body* body, const char* text);
    /// A new default body appended to `bodies`, with the next id, named New_Object.
    Body* createBody();
    /// A new default body named after `text` as setName names it: the same
    /// result as createBody() and then setName(body, text), in one step.
    Body* createBody(const char* text);
    /// First body with this id (alive or not), or null.
    Body* getBody(int id) const;
    /// First body whose name equals `name` byte for byte, or null.
    Body* getBody(const char* name) const;
    void deleteBody(int id);
    /// Removes every body whose alive flag is cleared.
    void deleteBodies();
    void updateBodies();
    void worldForceZeroBodies();
    /// The largest radius, never less than 1.0; NaN radii are passed over.
    double getLargestRadius() const;

    // --- stepping ---

    /// One integration step of the whole world.
    void update();
    /// Adds the pairwise gravity of alive bodies to their worldForce.
    void gravityBodies();
    /// Advances every body by timeStep; true when a contact pass found a contact.
    bool timeStepBodies();
    /// One step whose length the energy check controls (refined at most
    /// kMaxRefinement short steps deep).
    void adaptiveStepBodies(int n);
    /// How far an update of step `step` advances the world after the energy
    /// check rejected `rejections` attempts: each new attempt takes the short
    /// step of the one before as its step, so step / 2^(k(k+1)/2) after k
    /// (step / 2, / 8, / 64, ...).
    static double advanceAfterRejections(double step, int rejections);
    /// Refreshes every body's acceleration at the current positions.
    void getAllAccelerations();

    // --- collisions ---

    /// Merges every pair in contact (now, or on the way since the update began).
    /// True when any contact was found.
    bool collideBodies(bool resolve);

    // --- measurements ---

    double getEnergy() const;
    Vector getMomentum() const;
    Vector getCenterOfMass() const;
    /// A height that shows the world around its centre of mass (at least 4).
    double getSize() const;

    /// Most short steps one refinement may take; beyond it an attempt is
    /// accepted, so a huge or infinite step cannot make an update endless.
    static constexpr int kMaxRefinement = 1024;

    /// Values of trackMode: what the view's camera follows between updates.
    /// The camera stays where the user put it.
    static constexpr int kTrackFixedPoint = 0;
    /// The camera centres on the centre of mass and sizes the view to the world.
    static constexpr int kTrackCenterOfMass = 1;
    /// The camera centres on the selected body, while one is, and sizes the
    /// view to the world.
    static constexpr int kTrackSelectedObject = 2;

    /// The widest opening angle gravityTheta may take: beyond √2 a cell could
    /// pull the bodies inside it as a whole.
    static constexpr double kLargestGravityTheta = 1.2;

    /// The bodies, each owned by its node, in the order of creation; the pair
    /// loops and the contact pass visit them in this order. Dead bodies stay
    /// until deleteBodies().
    LinkedList* bodies = nullptr;
    /// The HistorySegments of every trace, oldest first.
    LinkedList* traces = nullptr;
    /// Most segments `traces` keeps; update() drops the oldest beyond it.
    int maxTraceSegments;
    /// Length of one update's step, chosen afresh by every update() from the
    /// closest encounters and viewSize; the same before and after it.
    double timeStep;
    /// G of Newton's law of gravitation.
    double gravityConstant;
    /// How many update() calls each tick of the window's clock makes.
    double simSpeed;
    /// Simulated time since the world began: the sum of what the updates advanced.
    double elapsedTime;
    /// The id the next created body gets; each creation counts it up.
    int nextId;
    /// The id of the selected body; 0, never a body's id, when none is.
    int selectedId;
    /// Centre of the view, in world units.
    double viewX;
    double viewY;
    /// Visible height of the view, in world units; it also bounds the time step,
    /// so zooming in slows the clock.
    double viewSize;
    /// Spacing of the background grid; the view raises it to at least
    /// viewSize / 100 when it draws.
    double gridWidth;
    /// One of kTrackFixedPoint, kTrackCenterOfMass and kTrackSelectedObject;
    /// any other value leaves the camera where it is.
    int trackMode;
    /// The units the world's numbers are in, when it names them; G is then
    /// the system's (unitSystem), unless edited since.
    Units units;
    /// The frame of reference the view draws from; a view setting like
    /// trackMode, not part of the world's state.
    Frame frame;
    /// Where the bodies stood at each update that recorded trace pieces, for
    /// the view's moving frames. Not part of the world's state: numbers given
    /// out are never given again, so a piece put back by undo finds its own.
    MomentLog moments;
    /// The world's notes: the "#" lines at the top of its file, each without
    /// its "#" and the blank after it. Written back at the top; nothing in
    /// the program edits them.
    std::vector<std::string> notes;
    /// What the world's file asks the window to show when it opens, as the
    /// start of a lesson: the body to select and the view's orbit and swept
    /// areas. Kept as read and written back; nothing in the program edits it.
    struct Opening {
        std::string select;
        bool orbit = false;
        bool sweptAreas = false;
        bool empty() const { return select.empty() && !orbit && !sweptAreas; }
    };
    Opening opening;
    /// Opening angle of the gravity tree, from 0 to kLargestGravityTheta. 0, the
    /// default, sums gravity over every pair and steps adaptively; above 0 a
    /// Barnes–Hut tree of that angle gives the forces and the energy, the
    /// contact pass and the step's time scale visit near pairs only, and each
    /// update is one kick-drift-kick leapfrog step.
    double gravityTheta;

    /// How far the last adaptive step actually advanced the world (a rejected
    /// attempt advances by less than timeStep).
    double advancedTime = 0.0;
    /// The total energy of the bodies as the last update() left them: the
    /// energy check of its accepted step has just computed it, so a caller
    /// that measures after every update is spared a second pass over all
    /// pairs. Equal to getEnergy() until anything else changes the bodies.
    double energyAfterUpdate = 0.0;
    /// Calls of timeStepBodies() since construction; lets tests bound the work.
    long long timeStepCount = 0;

private:
    // Names and lookups by name go through the index; it is brought up to date
    // with `bodies` whenever that list is another one or changed behind it.
    void indexNames() const;
    std::string freeName(const std::string& base, bool remember) const;
    void deleteIndexedNode(ListNode* node);
    mutable NameIndex nameIndex;
    // What getBody(int) answered last, for as long as `bodies` is the same
    // list unchanged: the panel, the view and the frame ask for the selected
    // body many times between changes, and a walk of 100,000 bodies each time
    // costs a click.
    struct FoundBody {
        const LinkedList* list = nullptr;
        std::uint64_t serial = 0;
        std::uint64_t changes = 0;
        int id = 0;
        Body* body = nullptr;
    };
    mutable FoundBody lastFound;

    void mergeBodies(Body* a, Body* b);
    void recordTraces();
    // The pair loops over the body list; gathered pair kernels replace them
    // with the same results when the world is large enough.
    double leastTimeScaleObjectLoops(double h) const;
    void gravityObjectLoops();
    bool collideObjectLoops(ListNode* firstA, ListNode* firstB, bool resolve);
    bool collideGathered(const PairKernels& kernels, bool resolve, bool& contact, ListNode*& resumeA,
        ListNode*& resumeB);

    // The passes for a gravityTheta above 0 (WorldTree.cpp), and what they
    // keep between calls.
    void updateTree();
    void gravityTree();
    double energyOfTree() const;
    double leastTimeScaleOfGathered(double h) const;
    bool collideSwept(bool resolve);
    bool resolveContacts(bool resolve);
    WorldTreeWork& treeWork() const;
    mutable std::shared_ptr<WorldTreeWork> treeWorkspace;
};

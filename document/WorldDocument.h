#pragma once

#include "ConservationSeries.h"
#include "TimelineStep.h"
#include "WorldEdit.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QTime>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QUndoStack;
class Timeline;
class Body;
class World;
struct OrbitRequest;
class WorldRecorder;
struct WorldTextReport;

/// The document: the one World and what it goes through between the user's
/// edits, without any window. It owns the world, whether it may hold unsaved
/// changes, the Edit menu's history (every edit a step, a run from Start to
/// Stop one step, bounded), the runs and their ticks, the conservation series
/// the graph plots, the snapshots, and opening and saving world files through
/// files/ as the runner does. Listeners learn through its signals what
/// changed; it never refreshes anything itself.
///
/// The world object stays the same for the document's life: New, Open and
/// Restore reset it in place, so a pointer to it stays good.
class WorldDocument : public QObject {
    Q_OBJECT

public:
    /// How the world was replaced whole.
    enum class Replacement { New, Open, Restore };
    Q_ENUM(Replacement)
    /// What put the world where it is after an edit signal.
    enum class Change { Edit, Undo, Redo };
    Q_ENUM(Change)

    /// The history keeps at most this many steps; the oldest goes first.
    static constexpr int kUndoLimit = 100;
    /// Bytes of bodies the steps may keep. A run's step keeps a copy of every
    /// body (0.8 kB each), so a world too large for kUndoLimit of them keeps
    /// fewer steps, from New or Open on: undoLimitFor().
    static constexpr std::size_t kHistoryBodyBytes = std::size_t{1} << 30;
    /// The steps the history keeps for a world of `bodies` bodies: kUndoLimit,
    /// or as many copies of them as kHistoryBodyBytes holds, at least one.
    static int undoLimitFor(int bodies);
    /// Trace pieces the steps may keep besides the world's own (64 bytes
    /// each, about 190 MB) before the oldest steps let go of theirs.
    static constexpr std::size_t kHistoryTracePieces = 3000000;

    explicit WorldDocument(QObject* parent = nullptr);
    ~WorldDocument() override;

    // --- the world and its flag (WorldDocument.cpp) ---

    World& world() { return *world_; }
    const World& world() const { return *world_; }
    /// The document may hold unsaved changes: set by edits, body commands,
    /// ticks and runs; cleared by New and a successful Open; saving leaves it.
    bool isModified() const { return modified; }
    void setModified(bool on);
    /// The flag itself, for the window's member of the same name. Writing it
    /// there tells no listener.
    bool& modifiedFlag() { return modified; }
    /// The selected body's name, or empty: the texts of the steps name it.
    QString selectedBodyName() const;

    // --- New, Open, Save and snapshots (DocumentFiles.cpp) ---

    /// An empty default world: the run ends without a step, the snapshots,
    /// the history and the series go, and `modified` clears.
    void newDocument();
    /// The same with the world that `build` makes of the empty one (a
    /// template's): it is the document's first state.
    void newDocument(const std::function<void(World&)>& build);
    /// Makes the world file at `path` the document, read by readWorldFile as
    /// the runner reads it: the run ends without a step, the speed within the
    /// slider's range, the history and the series start afresh, `modified`
    /// clear, and the world as opened stored as the only snapshot. A file that
    /// cannot be read or is not a world file gives false and `message`, and
    /// changes nothing. `report` learns the lines not understood.
    bool open(const QString& path, WorldTextReport* report, QString* message);
    /// Writes the world to `path`, replacing a file there only once all of it
    /// is written. `modified`, the run and the snapshots stay as they are.
    bool save(const QString& path, QString* error);
    /// Resets the world to its defaults in place, outside the history.
    void clearWorld();
    /// Applies every line of `text` to the world (reset it first), then keeps
    /// the speed within the slider's range, as Open does.
    void readText(std::string_view text);

    /// Snapshot label to world text, each label once.
    const QMap<QString, QString>& snapshots() const { return snapshotTexts; }
    /// Keeps the world's text under the time of day `now` ("03:07:09 PM"),
    /// replacing a snapshot of the same label; returns the label.
    QString store(const QTime& now = QTime::currentTime());
    /// Replaces the world by the snapshot `label` (an empty default world when
    /// there is none), after ending the run: one step of the history
    /// ("Restore LABEL"), the series afresh, `modified` untouched.
    void restore(const QString& label);

    // --- edits and the history (DocumentHistory.cpp) ---

    QUndoStack* history() const { return undoStack; }
    /// An edit changes the world between beginEdit and endEdit. The outermost
    /// one becomes a step named `text` when the world changed and the clock is
    /// stopped; while it runs, what changed belongs to the run's step. An edit
    /// within an edit is part of the outer one. Steps with the same non-empty
    /// `mergeKey` in a row become one. `marksModified`: undoing and redoing
    /// the step marks the document (the edit marks it itself, where it does).
    void beginEdit();
    void endEdit(const QString& text, bool marksModified, const QString& mergeKey = QString());
    /// beginEdit, `change`, endEdit.
    void edit(const QString& text, bool marksModified, const std::function<void()>& change,
              const QString& mergeKey = QString());
    /// The world changed outside any edit and that is no step (a slider the
    /// panel's refresh moved rounds a colour): the next step starts from here.
    void settle();
    /// Takes back or does again one step; nothing while the clock runs.
    /// False when nothing was done.
    bool undo();
    bool redo();
    /// Adds a step of another kind (built on WorldEdit), applying the bounds.
    void pushStep(WorldEdit* step);
    /// Puts `side` back into the world: its state, its selection when that
    /// body is there; marks the document when `marksModified`; starts the
    /// series afresh after an undone run (`undoingRun`). Steps call it.
    void putBack(const WorldEdit::Side& side, bool marksModified, bool undoingRun, Change change);
    /// Captures and puts back the world's states (shared with the history).
    WorldRecorder& recorder() { return *worldRecorder; }
    /// The world as it is now, with the selection: one side of a step.
    WorldEdit::Side currentSide();
    /// Most trace pieces the steps keep besides the world's own.
    void setHistoryTracePieces(std::size_t pieces) { historyTracePieces = pieces; }
    /// Bytes the history keeps, each shared body and trace piece counted once.
    std::size_t historyBytes() const;

    // --- commands on bodies, each one step (DocumentCommands.cpp) ---

    /// A default body, selected ("Create NAME"); marks the document.
    void createBody();
    /// The body createBody made has been placed: part of creating it.
    void placedNewBody();
    /// Deletes the selected body ("Delete NAME") and leaves nothing selected;
    /// marks the document, with or without a selection.
    void deleteSelectedBody();
    /// Puts the selected body on the circular orbit about the body that pulls
    /// it hardest; marks the document when it did. Nothing while running.
    bool circularOrbitOfSelected();
    /// Puts the selected body on the orbit `request` asks for about the same
    /// primary (OrbitByNumbers.h): one step "Orbit of NAME", marking the
    /// document; false, with nothing changed, when there is no such orbit.
    /// Nothing while running.
    bool orbitOfSelected(const OrbitRequest& request);
    /// The selected body's velocity was set by a drag that changed it as it
    /// went: the step since the last one ("Velocity of NAME").
    void draggedVelocity();
    /// Drops every trace line ("Clear trace lines").
    void clearTraces();

    // --- runs and ticks (DocumentRun.cpp) ---

    /// A run goes from startRun to stopRun and is one step of the history.
    bool isRunning() const { return running; }
    void startRun();
    void stopRun();
    /// One tick of the clock: clockTick at the world's speed, one sample of
    /// the series (started from the world as this tick finds it), the
    /// document marked. Returns the updates made.
    int tick();
    /// tick() at `speed` rather than the world's: the window's clock makes
    /// the updates of a tick of many bodies over several (TickShare).
    int tickAt(double speed);
    /// World::update() calls the ticks have made in this document's life.
    long long updatesMade() const { return updates; }
    /// What the graph plots since the world was last replaced or a run undone.
    const ConservationSeries& series() const { return conservation; }
    /// Forgets the series: the next tick starts it from the world it finds.
    void restartSeries();

    // --- the timeline (DocumentTimeline.cpp) ---

    /// The updates since New, Open, Restore or an edit of the world, any of
    /// which comes back exactly; the runs between them join.
    const Timeline& timeline() const { return *timeline_; }
    /// Brings back `moment` of the timeline while the clock stands: the world
    /// as it was then, and the series up to it. One step of the history ("Go
    /// to time 12.5"), or part of the move under way. False, with nothing
    /// changed, while running or for a moment outside the timeline.
    bool goTo(long long moment);
    /// The moves between beginMove and endMove (a drag along the timeline)
    /// make one step.
    void beginMove();
    void endMove();
    /// One update back, or forward, each one step; at the last moment of the
    /// timeline a step forward makes a new update.
    bool stepBack();
    bool stepForward();
    /// Bytes the timeline may keep; the default is Timeline's 256 MB.
    void setTimelineBudget(std::size_t bytes);
    /// Brings back the moment `mark` noted, with the selection of `side`,
    /// while the timeline still holds it as it was: what undoing or redoing a
    /// move or a run does. No step. False when the timeline no longer has it.
    bool returnTo(const TimelineMark& mark, const WorldEdit::Side& side, Change change);

signals:
    /// New, Open or Restore replaced the world whole (after its step, for Restore).
    void worldReplaced(WorldDocument::Replacement how);
    /// An edit ended (its own step while stopped, part of the run while
    /// running), or Undo or Redo put a step's side back.
    void worldEdited(WorldDocument::Change change);
    /// A tick made `updates` updates.
    void ticked(int updates);
    void runStarted();
    /// After the run's step was recorded.
    void runStopped();
    void modifiedChanged(bool modified);
    void seriesRestarted();
    void snapshotStored(const QString& label);
    void snapshotsCleared();
    /// The world was brought to another moment of its timeline, and the
    /// series follows it (seriesRestarted comes first).
    void timelineMoved();
    /// A world file became the document, or the document was saved to one.
    void fileOpened(const QString& path);
    void fileSaved(const QString& path);

private:
    /// The history, the series and the flag start afresh from the world as it is.
    void startAfresh();
    /// Ends a run whose world has been replaced: no step.
    void dropRun();
    std::vector<const WorldState*> historyStates() const;
    /// One step `text` in which `put` changes the selected body, while
    /// stopped; marks the document when `put` says it did.
    bool putSelected(const QString& text, const std::function<bool(World&, Body&)>& put);

    // The timeline (DocumentTimeline.cpp).
    TimelineMark mark() const;
    /// Brings back `moment`, no step.
    bool moveTo(long long moment);
    void beginTimeline();
    /// The world went from `before` to `after` other than by the timeline:
    /// the timeline begins afresh unless only the speed changed.
    void sawChange(const std::shared_ptr<const WorldState>& before, const std::shared_ptr<const WorldState>& after);
    /// The series as it was at the moment the world is at.
    void followSeries();
    /// Ends a move under way with its step.
    void finishMove();

    std::unique_ptr<World> world_;
    bool modified = false;
    QMap<QString, QString> snapshotTexts;

    QUndoStack* undoStack = nullptr;
    std::unique_ptr<WorldRecorder> worldRecorder;
    std::size_t historyTracePieces = kHistoryTracePieces;
    int editDepth = 0;
    int selectionBeforeEdit = 0;

    bool running = false;
    WorldEdit::Side runStart;
    // Where the run began on the timeline, noted by its first tick, which
    // drops what was recorded after a moment brought back.
    std::optional<TimelineMark> runStartMark;
    // The world before an edit made while the clock runs.
    std::shared_ptr<const WorldState> editBefore;
    long long updates = 0;
    ConservationSeries conservation;

    std::unique_ptr<Timeline> timeline_;
    int moveDepth = 0;
    WorldEdit::Side moveStart;
    TimelineMark moveStartMark;
    // While the world is at an earlier moment, the series recorded to the
    // last one; `conservation` then shows it up to the moment.
    std::optional<ConservationSeries> seriesToLast;
    // The series' update of each moment: moment + seriesOffset.
    long long seriesOffset = 0;
};

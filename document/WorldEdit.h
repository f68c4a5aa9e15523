#pragma once

#include <QString>
#include <QUndoCommand>

#include <memory>
#include <vector>

class WorldDocument;
struct WorldState;

/// One step of the Edit menu's history: the world before and after an edit
/// (or a whole run), and the selection at either end. Undo and redo put one
/// of the two back whole, so every kind of edit is taken back the same way
/// and exactly. A new kind of step derives from it and calls the base's
/// undo and redo to move the world.
class WorldEdit : public QUndoCommand {
public:
    /// The world and the selected body's id at one end of the step.
    struct Side {
        std::shared_ptr<const WorldState> state;
        int selection = 0;
    };

    /// A step whose edit is done already: the first redo, which the stack
    /// makes on push, changes nothing. Steps with the same non-empty
    /// `mergeKey` in a row become one (a slider's drag, a body and its placing).
    WorldEdit(WorldDocument& document, const QString& text, Side before, Side after, bool marksModified,
              bool isRun, QString mergeKey = QString());

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

    bool isRun() const { return run; }
    const Side& beforeSide() const { return before; }
    const Side& afterSide() const { return after; }
    /// Both sides, for measuring what the history holds.
    std::vector<const WorldState*> states() const;
    /// Lets go of the trace lines this step keeps: undoing or redoing it then
    /// leaves none. The oldest steps do so when the history grows too large.
    void forgetTraces();

private:
    WorldDocument& document;
    Side before;
    Side after;
    bool marksModified;
    bool run;
    QString mergeKey;
    bool done = true;
};

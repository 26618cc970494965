#pragma once

// Undoable commands whose history the game-side editor kernel keeps. A command is announced to the
// kernel by its id when it is pushed; the kernel later calls undo or redo with that id, and the
// command moves between the two sides. The stack owns the commands it holds.

#include "utils/singleton.h"

#include <QUndoCommand>

#include <map>

class UniCommand : public QUndoCommand
{
public:
    explicit UniCommand(QUndoCommand* parent = nullptr);

    // Process-wide, from 1, never reused (also spent by commands that are never pushed).
    int Id() const { return id_; }

private:
    int id_;
};

class UniUndoStack : public utils::Singleton<UniUndoStack>
{
public:
    UniUndoStack() = default;
    ~UniUndoStack() override;

    static UniUndoStack* Instance() { return GetInst(); }

    // Drops the redo side, records the command, announces it to the kernel and, when execute is
    // set, runs its redo after the announcement. A null command is ignored.
    void Push(UniCommand* command, bool execute);

    // The kernel's calls; an id that is not on the expected side is ignored.
    void undo(int id);
    void redo(int id);

    bool CanUndo(int id) const { return undo_.count(id) != 0; }
    bool CanRedo(int id) const { return redo_.count(id) != 0; }

private:
    static void Release(std::map<int, UniCommand*>& side);
    static void Move(std::map<int, UniCommand*>& from, std::map<int, UniCommand*>& to, int id, bool undo);

    std::map<int, UniCommand*> undo_;
    std::map<int, UniCommand*> redo_;
};

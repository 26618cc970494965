#include "uni_undo_stack.h"

#include "kernel/game/proto.h"

namespace {
int g_next_command_id = 0;
}

UniCommand::UniCommand(QUndoCommand* parent) : QUndoCommand(parent), id_(++g_next_command_id) {}

UniUndoStack::~UniUndoStack()
{
    Release(redo_);
    Release(undo_);
}

void UniUndoStack::Release(std::map<int, UniCommand*>& side)
{
    for (auto& entry : side)
        delete entry.second;
    side.clear();
}

void UniUndoStack::Push(UniCommand* command, bool execute)
{
    if (!command)
        return;
    Release(redo_);
    undo_[command->Id()] = command;
    // Fire and forget: the kernel's answer changes nothing here.
    ProtoSend(proto::ShortEnvelope("cmd_push_only", proto::Params(command->Id())));
    if (execute)
        command->redo();
}

// Takes the command off one side, runs its step and puts it on the other side.
void UniUndoStack::Move(std::map<int, UniCommand*>& from, std::map<int, UniCommand*>& to, int id, bool undo)
{
    auto it = from.find(id);
    if (it == from.end())
        return;
    UniCommand* command = it->second;
    from.erase(it);
    if (undo)
        command->undo();
    else
        command->redo();
    to[id] = command;
}

void UniUndoStack::undo(int id)
{
    Move(undo_, redo_, id, true);
}

void UniUndoStack::redo(int id)
{
    Move(redo_, undo_, id, false);
}

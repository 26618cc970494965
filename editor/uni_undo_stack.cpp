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

void UniUndoStack::undo(int id)
{
    auto it = undo_.find(id);
    if (it == undo_.end())
        return;
    UniCommand* command = it->second;
    undo_.erase(it);
    command->undo();
    redo_[id] = command;
}

void UniUndoStack::redo(int id)
{
    auto it = redo_.find(id);
    if (it == redo_.end())
        return;
    UniCommand* command = it->second;
    redo_.erase(it);
    command->redo();
    undo_[id] = command;
}

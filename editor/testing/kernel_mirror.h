#pragma once

// The editor's own API against the real editor kernel, with no double at the transport: the kernel's
// notifications reach the editor's dispatcher (or wait in the host until delivered), every request
// text on its way to the kernel is recorded, and the trees mirrored here are let go before the
// kernel stops.

#include "kernel_host.h"

#include <QJsonValue>

#include <string>
#include <vector>

class ValueNode;
class ValueTree;

class KernelMirrorTest : public KernelTest
{
protected:
    KernelMirrorTest() { delivery_ = RecordingHost::Delivery::Dispatch; }

    void SetUp() override;
    void TearDown() override;

    // Starts the kernel again on the same game folder; the mirrors are let go first.
    bool Reopen();

    // A new kernel tree of the type, mirrored (TreeSet::Create); the root, or null.
    ValueNode* Create(const std::string& type, const QJsonValue& val = QJsonValue());
    // Mirrors the kernel's tree id (TreeSet::Connect); the tree, or null.
    ValueTree* Mirror(const std::string& id);
    // Releases the created roots and disconnects the mirrored trees.
    void LetGo();

    // The kernel's own copy of a tree (the "data" of its TREE_SYNC answer).
    static QJsonValue KernelTree(const std::string& id);

    // The "type" of each request sent since the last call, in order (a GAME operation as
    // "OP:" and its name).
    std::vector<std::string> TakeRequestTypes();

    std::vector<std::string> requests_;

private:
    void RecordRequests();

    std::vector<std::string> created_;
    std::vector<std::string> mirrored_;
};

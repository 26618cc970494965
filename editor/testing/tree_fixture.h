#pragma once

// A mirrored tree "t" of the test types (testdata/metas.json, testdata/scene_tree.json), served by a
// recording transport. Tests that need the kernel to apply edits call NotifyEdits().

#include "recording_transport.h"

#include <gtest/gtest.h>

#include <string>

class ValueNode;
class ValueTree;

class TreeFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Deletes the nodes that releases scheduled for the event loop.
    static void FlushDeletes();
    static QJsonObject SceneJson();

    ValueNode* Root() const;
    // The node at path, which must exist.
    ValueNode* At(const std::string& path) const;

    // Lets OP_ASSIGN, OP_INSERT, OP_REMOVE, OP_MOVE and NODE_SET_ATTR succeed the way the kernel does:
    // the notification is applied to the mirror first, then the request is answered.
    void NotifyEdits();

    RecordingTransport kernel;
    ValueTree* tree = nullptr;
};

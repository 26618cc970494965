#pragma once

// A module registry loaded from a recording kernel: the module "map" with the item "lobby", whose
// value tree lists entities, and the module "block" with the items "b2" and "b1". Items named in
// refusedProps have their property requests refused.

#include "recording_transport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

class ModuleFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    RecordingTransport kernel;
    std::set<std::string> refusedProps;
};

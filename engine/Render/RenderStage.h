#pragma once

#include <cstdint>
#include <string>

#include "Memory/AllocPolicy.h"

namespace ZELK {

// One step of a frame. Switching a stage on initialises it; a stage that fails to initialise stays
// off. Kinds tolerate repeated initialisation.
class RenderStage : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    explicit RenderStage(int32_t id) : mId(id) {}
    virtual ~RenderStage() = default;
    RenderStage(const RenderStage&) = delete;
    RenderStage& operator=(const RenderStage&) = delete;

    virtual void render() = 0;
    virtual bool initialize() = 0;
    virtual void destroy() = 0;

    void setEnable(bool enable);
    bool isEnabled() const { return mEnabled; }
    // Off without initialising or destroying anything (the stage list's start state).
    void setDisabledQuietly() { mEnabled = false; }
    int32_t getId() const { return mId; }
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }

protected:
    bool mEnabled = false;
    bool mInitialised = false;
    int32_t mId;
    std::string mName = "null";
};

// A stage that needs no set-up: initialising always succeeds and there is nothing to release.
class SimpleRenderStage : public RenderStage
{
public:
    using RenderStage::RenderStage;
    bool initialize() override { return true; }
    void destroy() override {}
};

} // namespace ZELK

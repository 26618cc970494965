#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Render/RenderInput.h"

namespace ZELK {

// Binds a render input's vertex layout to the attributes of the program that draws. Layouts are
// derived once per distinct element list and shared by every input with an equal list.
class GLES2RenderInput : public RenderInput
{
public:
    struct VertexDeclaration
    {
        std::string attributeName;
        uint32_t glType;
        uint8_t componentCount;
        uint8_t normalized;
        uint32_t offset;
    };
    struct VertexElementListInfo
    {
        std::vector<VertexDeclaration> declarations;
        uint32_t stride = 0;
    };

    // Raises for an empty element list.
    explicit GLES2RenderInput(const std::vector<VertexElement>& elements);

    void bind(bool useSecondIndices) override;
    bool unbind() override;
    void bindInstance() override;
    void unbindInstance() override;

    const VertexElementListInfo* getDeclarations() const { return mDeclarations; }

    // Forgets the bound layout and disables its attribute arrays (end of scene rendering).
    static void resetVertexAttribCache();
    // The attribute name of a vertex semantic; empty outside 0..15.
    static const char* attributeName(uint16_t semantic);
    // Number of location lookups made so far (one per declaration at each layout or program change).
    static uint64_t locationLookups();

private:
    const VertexElementListInfo* mDeclarations = nullptr;
    uint64_t mHighestLocation = 0;
};

// One GL elapsed-time query. Without timer queries every operation does nothing and reports a
// result available and an elapsed time of 0.
class GLES2GPUTimeObject : public GPUTimeObject
{
public:
    GLES2GPUTimeObject();
    ~GLES2GPUTimeObject() override;
    void begin() override;
    void end() override;
    bool isResultAvailable() override;
    uint64_t getResult() override;

    static bool isAvailable();

private:
    uint32_t mQuery = 0;
};

} // namespace ZELK

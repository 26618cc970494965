#pragma once

#include <string>

#include "Memory/AllocPolicy.h"

namespace ZELK {

// A mesh resource, as far as render item lists need it: its name and the two values its items are
// sorted by.
class Mesh : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    explicit Mesh(const std::string& name) : name(name) {}

    std::string name;
    float sortValues[2] = {0.0f, 0.0f};
};

} // namespace ZELK

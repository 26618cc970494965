#include "Math/SinTable.h"

#include <cmath>
#include <memory>

namespace ZELK {

namespace {
thread_local std::unique_ptr<float[]> t_table;
}

void SinTable::build()
{
    if (t_table)
        return;
    t_table.reset(new float[kSize]);
    for (unsigned i = 0; i < kSize; ++i)
        t_table[i] = static_cast<float>(std::sin(double(i) * 2.0 * M_PI / double(kSize)));
}

void SinTable::release()
{
    t_table.reset();
}

const float* SinTable::get()
{
    return t_table.get();
}

} // namespace ZELK

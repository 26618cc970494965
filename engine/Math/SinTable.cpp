#include "Math/SinTable.h"

#include <cmath>

namespace ZELK {

namespace {

// A plain pointer stays readable after the thread's clean-up has run, so a release that comes
// later (an engine root destroyed at exit) sees null instead of freeing the table again.
thread_local float* t_table = nullptr;

struct TableOwner
{
    ~TableOwner() { SinTable::release(); }
};
thread_local TableOwner t_owner;

} // namespace

void SinTable::build()
{
    if (t_table)
        return;
    (void)&t_owner; // frees the table when the thread ends
    t_table = new float[kSize];
    for (unsigned i = 0; i < kSize; ++i)
        t_table[i] = static_cast<float>(std::sin(double(i) * 2.0 * M_PI / double(kSize)));
}

void SinTable::release()
{
    delete[] t_table;
    t_table = nullptr;
}

const float* SinTable::get()
{
    return t_table;
}

} // namespace ZELK

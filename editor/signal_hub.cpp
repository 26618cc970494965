#include "signal_hub.h"

Signal* Signal::GetInst()
{
    static Signal hub;
    return &hub;
}

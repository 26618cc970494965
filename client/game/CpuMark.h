#pragma once

// A CPU timer mark for the length of a scope, while CPU timing records the frame.

#include "Debug/CPUTimer.h"

namespace GameClient {

class CpuMark
{
public:
    explicit CpuMark(const char* name) : on_(ZELK::CPUTimer::IsEnabledForFrame())
    {
        if (on_)
            ZELK::CPUTimer::Start(name);
    }
    ~CpuMark()
    {
        if (on_)
            ZELK::CPUTimer::Stop();
    }
    CpuMark(const CpuMark&) = delete;
    CpuMark& operator=(const CpuMark&) = delete;

private:
    bool on_;
};

} // namespace GameClient

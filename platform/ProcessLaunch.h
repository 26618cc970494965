#pragma once

// Starting a program detached from this process (its own session; it outlives us).

#include <string>
#include <vector>

namespace platform {

// Starts program with args, detached. When input is not empty it reaches the new process through
// an inherited pipe on its standard input (secrets never go on a command line, where every user of
// the machine can read them). True only once the program has really been started: a program that
// cannot be executed gives false.
bool StartDetached(const std::string& program, const std::vector<std::string>& args,
                   const std::string& input = {});

} // namespace platform

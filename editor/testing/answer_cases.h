#pragma once

// Every request builder that reads its answer, with an answer it accepts and answers it must
// refuse. Each call presets its out-parameter and checks that a failure leaves it as it was, so
// the table serves both the answer-check tests and the fuzz runs of mutated answers.

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct AnswerCase
{
    const char* type;                                // the request "type" it sends
    std::string valid;                               // an answer it accepts
    std::vector<std::optional<std::string>> refused; // answers it fails on (nullopt: no answer)
    std::function<bool()> call;
};

std::vector<AnswerCase> RequestAnswerCases();

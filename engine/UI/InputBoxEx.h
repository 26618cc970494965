#pragma once

// The modal text prompt that edit boxes open on the desktop: a request (title, prompt, the text to
// start from, one or several lines, the room for the answer in bytes) answered with OK, Cancel or
// refused. The editor installs a provider that shows its own dialog; without one every request is
// refused, so headless runs never block.

#include <cstddef>
#include <string>

namespace ZELK {

class InputBoxEx
{
public:
    enum Answer
    {
        Refused = 0,
        OK = 1,
        Cancel = 2
    };

    struct Request
    {
        std::string title;
        std::string prompt;
        // The initial text on entry, the typed text on return (UTF-8).
        std::string text;
        bool multiline = false;
        // Room for the answer in bytes, the terminator included (the answer keeps at most one
        // byte less, cut on a character boundary).
        size_t resultSize = 150;
    };

    virtual ~InputBoxEx() = default;
    // Shows the prompt and waits; fills request.text when the answer is OK or Cancel.
    virtual Answer ask(Request& request) = 0;

    static void install(InputBoxEx* provider);
    static InputBoxEx* provider();
    // The request through the installed provider, its answer's text cut to fit; Refused without
    // a provider or without room for any text.
    static Answer run(Request& request);
};

// The longest prefix of a UTF-8 text of at most maxBytes bytes that ends on a character boundary.
std::string cutUtf8(const std::string& text, size_t maxBytes);

} // namespace ZELK

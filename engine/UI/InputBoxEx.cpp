#include "UI/InputBoxEx.h"

namespace ZELK {

namespace {
InputBoxEx* gProvider = nullptr;
}

void InputBoxEx::install(InputBoxEx* provider)
{
    gProvider = provider;
}

InputBoxEx* InputBoxEx::provider()
{
    return gProvider;
}

InputBoxEx::Answer InputBoxEx::run(Request& request)
{
    if (!gProvider || request.resultSize == 0)
        return Refused;
    request.text = cutUtf8(request.text, request.resultSize - 1);
    const Answer answer = gProvider->ask(request);
    request.text = cutUtf8(request.text, request.resultSize - 1);
    return answer;
}

std::string cutUtf8(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    size_t end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace ZELK

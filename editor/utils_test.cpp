#include "utils.h"

#include <gtest/gtest.h>

namespace {

TEST(JoinPath, JoinsWithOneSlashWhateverTheSeparators)
{
    const struct
    {
        QStringList parts;
        const char* expected;
    } cases[] = {
        {{"a\\b/", "/c"}, "a/b/c"},
        {{"/games/g1", "textures\\a.png"}, "/games/g1/textures/a.png"},
        {{"a//b", "", "c"}, "a/b/c"},
        {{"x"}, "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinPath(c.parts).toStdString(), c.expected) << c.parts.join('|').toStdString();
}

} // namespace

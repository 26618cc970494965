#include "GLES2Render/GLES2Shader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LogCaptureSink.h"
#include "Object/Exception.h"
#include "RenderTestFixture.h"

namespace ZELK {
namespace {

using testing::RenderTest;
using testing::ScopedLogRecorder;

class ShaderSourceTest : public RenderTest
{
protected:
    std::unique_ptr<Shader> shader(uint32_t type, const std::string& file)
    {
        return std::unique_ptr<Shader>(renderer->createShader(type, "", file, nullptr, false));
    }
    static std::string sourceOf(const Shader& s) { return s.getSource() ? s.getSource() : ""; }
};

TEST_F(ShaderSourceTest, MacrosFollowTheVersionLineInNameOrder)
{
    scratch.write("macros.vs", "// leading comment\r\n#version 330\r\n\r\nvoid main() {}\r\n");
    useScratchFolder();
    std::unique_ptr<Shader> vs = shader(ST_VERTEX, "macros.vs");
    vs->setMacro("B", -1);
    vs->setMacro("A", 7);
    vs->compile();
    EXPECT_EQ(sourceOf(*vs), "// leading comment\n#version 330\n#define A 7\n#define B \nvoid main() {}\n");
    EXPECT_FALSE(vs->isCompilePending());
}

TEST_F(ShaderSourceTest, IncludedSectionsPickLinesPerStage)
{
    scratch.write("sections.glsl", "[VS]\n// a\n[PS]\n// b\n[ALL]\n// c\n");
    scratch.write("stage.vs", "#version 330\n#include \"sections.glsl\"\nvoid main() {}\n");
    scratch.write("stage.ps", "#version 330\n[PS]\n// own\n#include \"sections.glsl\"\nvoid main() {}\n");
    useScratchFolder();
    std::unique_ptr<Shader> vs = shader(ST_VERTEX, "stage.vs");
    std::unique_ptr<Shader> ps = shader(ST_PIXEL, "stage.ps");
    vs->compile();
    ps->compile();
    EXPECT_EQ(sourceOf(*vs), "#version 330\n// a\n// c\nvoid main() {}\n");
    // Lines of the shader file itself pass whatever the section.
    EXPECT_EQ(sourceOf(*ps), "#version 330\n// own\n// b\n// c\nvoid main() {}\n");
}

TEST_F(ShaderSourceTest, IncludesFollowPragmaOnceVersionAndQuoteRules)
{
    scratch.write("once.glsl", "#pragma once\n// once\n");
    scratch.write("every.glsl", "#version 100\n// every\n");
    scratch.write("nested.glsl", "#include \"once.glsl\"\n");
    scratch.write("includes.vs", "#version 330\n#include \"once.glsl\"\n#include \"nested.glsl\"\n"
                                 "#include \"every.glsl\"\n#include \"headers/every.glsl\n"
                                 "void main() {}\n");
    useScratchFolder();
    std::unique_ptr<Shader> vs = shader(ST_VERTEX, "includes.vs");
    vs->compile();
    // Once-only text appears once; the other at every include (by pure name, with or without the
    // closing quote); an included "#version" never reaches the output.
    EXPECT_EQ(sourceOf(*vs), "#version 330\n// once\n// every\n// every\nvoid main() {}\n");
    EXPECT_TRUE(vs->isIncludedOnce("once.glsl"));
}

TEST_F(ShaderSourceTest, AFileWithoutVersionGetsNoDefines)
{
    scratch.write("plain.vs", "void main() {}\n");
    useScratchFolder();
    std::unique_ptr<Shader> vs = shader(ST_VERTEX, "plain.vs");
    vs->setMacro("A", 1);
    vs->compile();
    EXPECT_EQ(sourceOf(*vs), "void main() {}\n");
}

TEST_F(ShaderSourceTest, TextShadersKeepTheirTextAndErrorsCarryTheDriverLog)
{
    const char* text = "#version 330\n#include \"missing.glsl\"\n[VS]\nvoid main() {}\n";
    std::unique_ptr<Shader> vs(renderer->createShader(ST_VERTEX, "", "", text, false));
    ASSERT_NE(vs, nullptr);
    try {
        vs->compile();
        FAIL() << "compiled";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.getMessage().c_str()).rfind("Compile Shader Error: \n", 0), 0u);
    }
    EXPECT_EQ(sourceOf(*vs), text);
}

TEST_F(ShaderSourceTest, MissingFilesAndIncludeCyclesRaise)
{
    scratch.write("cycle_a.glsl", "#include \"cycle_b.glsl\"\n");
    scratch.write("cycle_b.glsl", "#include \"cycle_a.glsl\"\n");
    scratch.write("cycle.vs", "#version 330\n#include \"cycle_a.glsl\"\n");
    scratch.write("lost.vs", "#version 330\n#include \"lost.glsl\"\n");
    useScratchFolder();
    ScopedLogRecorder recorder;
    EXPECT_THROW(shader(ST_VERTEX, "cycle.vs")->compile(), Exception);
    EXPECT_THROW(shader(ST_VERTEX, "lost.vs")->compile(), Exception);
    EXPECT_TRUE(recorder.contains("Shader include file doesn't exist: [lost.glsl]"));
    EXPECT_THROW(shader(ST_VERTEX, "nowhere.vs")->compile(), Exception);
    EXPECT_TRUE(recorder.contains("Shader file isn't exist. [nowhere.vs]"));
    // The diagnostic line names the missing file and ends with a separator.
    EXPECT_TRUE(recorder.contains("1|nowhere.vs|"));
}

TEST_F(ShaderSourceTest, AFailedTrialCompileKeepsTheWorkingSource)
{
    const std::string good = "#version 330\nvoid main() {}\n";
    scratch.write("reload.vs", good);
    useScratchFolder();
    std::unique_ptr<Shader> vs = shader(ST_VERTEX, "reload.vs");
    vs->compile();
    scratch.write("reload.vs", "#version 330\nvoid main() { broken }\n");
    ScopedLogRecorder recorder;
    vs->setSource("reload.vs", nullptr, true);
    EXPECT_TRUE(recorder.contains("Compile Shader [reload.vs] Error: \n"));
    EXPECT_EQ(sourceOf(*vs), good);
    EXPECT_NO_THROW(vs->compile());
}

TEST(ShaderLinesTest, SplitDropsTheMarkCarriageReturnsAndEmptyLines)
{
    EXPECT_EQ(splitShaderLines("\xEF\xBB\xBF"
                               "a\r\n\r\n\nb\n"),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(splitShaderLines("").empty());
}

} // namespace
} // namespace ZELK

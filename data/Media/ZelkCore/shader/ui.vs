// Engine GUI quads: position in GUI pixels, a tint and a second (brightness) colour per vertex.
#version 330
#include "headers/common.glsl"
in vec3 inPosition;
in vec4 inColor;
in vec2 inTexCoord;
in vec4 inBrightness;
out vec4 vertexColor;
out vec4 vertexBrightness;
out vec2 texCoord;
void main()
{
    vertexColor = inColor;
    vertexBrightness = inBrightness;
    texCoord = inTexCoord;
    gl_Position = transformPosition(inPosition);
}

// Effect quads: position, packed colour and texture coordinate per vertex.
#version 330
#include "headers/common.glsl"
in vec3 inPosition;
in vec4 inColor;
in vec2 inTexCoord;
out vec4 vertexColor;
out vec2 texCoord;
void main()
{
    vertexColor = inColor;
    texCoord = inTexCoord;
    gl_Position = transformPosition(inPosition);
}

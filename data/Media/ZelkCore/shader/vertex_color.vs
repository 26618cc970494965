// A mesh with a colour per vertex.
#version 330
#include "headers/common.glsl"
in vec3 inPosition;
in vec4 inColor;
out vec4 vertexColor;
void main()
{
    vertexColor = inColor;
    gl_Position = transformPosition(inPosition);
}

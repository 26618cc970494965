// Block section vertices: integer positions and texture coordinates, colour bytes.
#version 330
#include "headers/common.glsl"
in vec4 inPosition;
in vec2 inTexCoord;
in vec4 inColor;
out vec4 vertexColor;
out vec2 texCoord;
void main()
{
    vertexColor = inColor / 255.0;
    texCoord = inTexCoord / 32768.0;
    gl_Position = transformPosition(inPosition.xyz);
}

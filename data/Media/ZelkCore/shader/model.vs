// A static model: textured, tinted by the entity's natural colour.
#version 330
#include "headers/common.glsl"
in vec3 inPosition;
in vec2 inTexCoord;
out vec2 texCoord;
void main()
{
    texCoord = inTexCoord;
    gl_Position = transformPosition(inPosition);
}

// A part drawn from its shape's shared mesh: position, normal, texture coordinates and blend values
// per vertex, placed by the part's own matrix.
#version 330
#include "headers/common.glsl"
in vec3 inPosition;
in vec3 inNormal;
in vec3 inTexCoord;
in vec2 inTexCoord1;
in vec3 inBlendIndices;
out vec3 normal;
void main()
{
    normal = inNormal;
    gl_Position = transformPosition(inPosition);
}

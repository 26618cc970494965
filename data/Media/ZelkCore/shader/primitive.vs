// A position-only mesh drawn in one colour.
#version 330
#include "headers/common.glsl"
in vec3 inPosition;
void main()
{
    gl_Position = transformPosition(inPosition);
}

// Sky planes: positions only.
#version 330
#include "headers/common.glsl"
in vec3 inPosition;
void main()
{
    gl_Position = transformPosition(inPosition);
}

// The sky-box cube: its direction, turned by the sky rotation, picks the cube texel; it lies on
// the far plane, behind everything drawn.
#version 330
#include "headers/common.glsl"
uniform mat4 matRotate;
in vec3 inPosition;
out vec3 skyDirection;
void main()
{
    skyDirection = (matRotate * vec4(inPosition, 0.0)).xyz;
    gl_Position = transformPosition(inPosition).xyww;
}

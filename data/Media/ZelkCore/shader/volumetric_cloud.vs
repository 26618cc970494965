// A cloud layer's box, placed by its node.
#version 330
#include "headers/common.glsl"
uniform mat4 matWorld;
in vec3 inPosition;
out vec3 worldPosition;
void main()
{
    vec4 world = matWorld * vec4(inPosition, 1.0);
    worldPosition = world.xyz;
    gl_Position = matWVP * world;
}

// Gizmo handles: position and normal, placed by the gizmo's own world, view and projection.
#version 330
#include "headers/common.glsl"
uniform mat4 matWorld;
uniform mat4 matView;
uniform mat4 matProj;
uniform float scale;
in vec3 inPosition;
in vec3 inNormal;
out vec3 worldNormal;
out vec3 worldPosition;
void main()
{
    vec4 world = matWorld * vec4(inPosition * (scale > 0.0 ? scale : 1.0), 1.0);
    worldPosition = world.xyz;
    worldNormal = (matWorld * vec4(inNormal, 0.0)).xyz;
    gl_Position = matProj * (matView * world);
}

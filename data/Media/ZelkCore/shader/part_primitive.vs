// Constraint and force markers: a self-lit mesh placed by its world matrix and drawn through the
// main camera. Engine matrices arrive untransposed, so matrix * vector is the engine's v * M.
#version 330
in vec3 inPosition;
in vec3 inNormal;
uniform mat4 matWorld;
uniform mat4 matView;
uniform mat4 matProj;
uniform float scale;
out vec3 worldNormal;
out vec3 worldPosition;
void main()
{
    vec4 world = matWorld * vec4(inPosition * scale, 1.0);
    worldPosition = world.xyz;
    worldNormal = mat3(matWorld) * inNormal;
    gl_Position = matProj * (matView * world);
}

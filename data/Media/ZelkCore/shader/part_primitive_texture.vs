// Textured constraint markers (springs, cylinders, ropes): as part_primitive.vs with a texture
// coordinate.
#version 330
in vec3 inPosition;
in vec3 inNormal;
in vec2 inTexCoord;
uniform mat4 matWorld;
uniform mat4 matView;
uniform mat4 matProj;
uniform float scale;
out vec3 worldNormal;
out vec3 worldPosition;
out vec2 texCoord;
void main()
{
    vec4 world = matWorld * vec4(inPosition * scale, 1.0);
    worldPosition = world.xyz;
    worldNormal = mat3(matWorld) * inNormal;
    texCoord = inTexCoord;
    gl_Position = matProj * (matView * world);
}

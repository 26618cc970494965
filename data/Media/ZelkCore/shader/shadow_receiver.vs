// A surface that receives the directional light's shadow: its position in the light's clip space
// picks the texel of the single shadow map.
#version 330
uniform mat4 matWVP;
uniform mat4 matWorld;
uniform mat4 lightViewProj;
in vec3 inPosition;
out vec4 lightPosition;
void main()
{
    vec4 world = matWorld * vec4(inPosition, 1.0);
    lightPosition = lightViewProj * world;
    gl_Position = matWVP * vec4(inPosition, 1.0);
}

// A full-screen quad: positions are already in clip space.
#version 330
in vec3 inPosition;
in vec2 inTexCoord;
out vec2 texCoord;
void main()
{
    texCoord = inTexCoord;
    gl_Position = vec4(inPosition, 1.0);
}

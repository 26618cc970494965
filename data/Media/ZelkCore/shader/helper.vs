// Helper geometry: coloured lines and triangles placed by their node's world matrix.
#version 330
in vec3 inPosition;
in vec4 inColor;
uniform mat4 worldMat;
uniform mat4 viewProjMat;
out vec4 colour;
void main()
{
    colour = inColor;
    gl_Position = viewProjMat * (worldMat * vec4(inPosition, 1.0));
}

// Depth-only passes: the world and the light's view-projection arrive as one matrix.
#version 330
uniform mat4 matWVP;
in vec3 inPosition;
void main()
{
    gl_Position = matWVP * vec4(inPosition, 1.0);
}

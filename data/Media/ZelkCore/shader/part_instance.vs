// A part drawn as one instance of its shape's mesh. The instance record carries the part's world
// matrix rows, its size (texture tiling of cubes), its material layer and its colour bytes, at the
// fixed instancing locations 3 to 9.
#version 330
in vec3 inPosition;
in vec3 inNormal;
in vec2 inTexCoord;
layout(location = 3) in vec4 matWorldRow1;
layout(location = 4) in vec4 matWorldRow2;
layout(location = 5) in vec4 matWorldRow3;
layout(location = 6) in vec4 matWorldRow4;
layout(location = 7) in vec3 texcoordScale;
layout(location = 8) in float materialIndex;
layout(location = 9) in vec4 color;
uniform mat4 matViewProj;
uniform float isCube;
out vec3 worldPosition;
out vec3 worldNormal;
out vec2 texCoord;
out vec4 partColour;
flat out float layer;
void main()
{
    // Built column by column from the rows of a row-vector matrix, `world` is its transpose.
    mat4 world = mat4(matWorldRow1, matWorldRow2, matWorldRow3, matWorldRow4);
    vec4 position = world * vec4(inPosition, 1.0);
    worldPosition = position.xyz;
    worldNormal = normalize((world * vec4(inNormal, 0.0)).xyz);
    // A cube's faces tile the layer texture once per unit of the part's size along the face.
    vec3 a = abs(inNormal);
    vec2 tiling = a.x > 0.5 ? texcoordScale.zy : (a.y > 0.5 ? texcoordScale.xz : texcoordScale.xy);
    texCoord = inTexCoord * mix(vec2(1.0), tiling, isCube);
    partColour = color / 255.0;
    layer = materialIndex;
    gl_Position = matViewProj * position;
}

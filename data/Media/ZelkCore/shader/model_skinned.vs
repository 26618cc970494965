// A skinned model: three bones per vertex from a palette of three float4 rows per bone (each row
// one column of the bone's row-vector matrix, so a row dotted with (p, 1) gives one coordinate).
#version 330
#include "headers/common.glsl"
const int MAX_BONE_ROWS = 180;
uniform vec4 boneMatRows[MAX_BONE_ROWS];
in vec3 inPosition;
in vec2 inTexCoord;
in vec4 inBlendIndices;
in vec3 inBlendWeights;
out vec2 texCoord;
vec3 boneTransform(int bone, vec4 p)
{
    int row = bone * 3;
    if (row < 0 || row + 2 >= MAX_BONE_ROWS)
        return vec3(0.0);
    return vec3(dot(boneMatRows[row], p), dot(boneMatRows[row + 1], p), dot(boneMatRows[row + 2], p));
}
void main()
{
    vec4 p = vec4(inPosition, 1.0);
    vec3 skinned = inBlendWeights.x * boneTransform(int(inBlendIndices.x), p) +
                   inBlendWeights.y * boneTransform(int(inBlendIndices.y), p) +
                   inBlendWeights.z * boneTransform(int(inBlendIndices.z), p);
    texCoord = inTexCoord;
    gl_Position = transformPosition(skinned);
}

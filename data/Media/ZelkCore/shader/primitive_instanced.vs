// One mesh drawn per instance: the world matrix rows come from the instance buffer at the fixed
// instancing locations 3 to 6.
#version 330
#include "headers/common.glsl"
in vec3 inPosition;
layout(location = 3) in vec4 matWorldRow1;
layout(location = 4) in vec4 matWorldRow2;
layout(location = 5) in vec4 matWorldRow3;
layout(location = 6) in vec4 matWorldRow4;
void main()
{
    mat4 world = mat4(matWorldRow1, matWorldRow2, matWorldRow3, matWorldRow4);
    // Built column by column from the rows of a row-vector matrix, `world` is its transpose.
    gl_Position = matWVP * (world * vec4(inPosition, 1.0));
}

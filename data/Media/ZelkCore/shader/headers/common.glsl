#pragma once
// Shared by every engine program. Engine matrices apply to row vectors and arrive untransposed, so
// GLSL sees their transpose: matrix * vector here is the engine's vector * matrix.
[VS]
uniform mat4 matWVP;
vec4 transformPosition(vec3 position)
{
    return matWVP * vec4(position, 1.0);
}
[PS]
out vec4 fragColor;
[ALL]

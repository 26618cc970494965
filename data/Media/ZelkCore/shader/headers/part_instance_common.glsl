#pragma once
// The pixel side shared by the instanced part programs: the part's colour over its material layer
// texture, and the scene's linear fog (fogParam[0].x start, .y end; fogParam[1] colour).
[PS]
out vec4 fragColor;
in vec3 worldPosition;
in vec3 worldNormal;
in vec2 texCoord;
in vec4 partColour;
flat in float layer;
uniform vec4 fogParam[3];
uniform sampler2DArray uMaterialLayerTexture;
vec4 partBaseColour()
{
    // A negative layer is a part without material texture.
    if (layer < 0.0)
        return partColour;
    return partColour * texture(uMaterialLayerTexture, vec3(texCoord, layer));
}
vec3 applyFog(vec3 colour, vec3 eye)
{
    float start = fogParam[0].x, end = fogParam[0].y;
    if (end <= start)
        return colour;
    float f = clamp((distance(eye, worldPosition) - start) / (end - start), 0.0, 1.0);
    return mix(colour, fogParam[1].rgb, f);
}
[ALL]

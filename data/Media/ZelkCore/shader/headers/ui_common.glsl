#pragma once
// What the GUI pixel programs share: the image texel tinted by the vertex colour, brightened by
// the second colour's rgb (white leaves it as it is), and the grey of a disabled look.
[PS]
uniform sampler2D texSampler;
in vec4 vertexColor;
in vec4 vertexBrightness;
in vec2 texCoord;
vec4 guiTexel()
{
    vec4 c = texture(texSampler, texCoord) * vertexColor;
    c.rgb *= vertexBrightness.rgb;
    return c;
}
vec4 guiGray(vec4 c)
{
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    return vec4(g, g, g, c.a);
}
void guiAlphaTest(vec4 c)
{
    if (c.a < 0.5)
        discard;
}
[ALL]

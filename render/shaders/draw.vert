#version 450
// Every 2D vertex arrives already transformed, in points; toClip maps points to clip space
// (x: 0..width to -1..1, y: 0..height to 1..-1).

layout(set = 1, binding = 0) uniform Frame {
    vec4 toClip;
};

layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;

layout(location = 0) out vec2 fragUv;
layout(location = 1) out vec4 fragColor;
// The same coordinates taken at a point of the pixel that the triangle covers, never beyond its
// edge: the fragment shader finds the glyph a pixel belongs to from it.
layout(location = 2) centroid out vec2 fragUvInside;

void main() {
    fragUv = uv;
    fragColor = color;
    fragUvInside = uv;
    gl_Position = vec4(position * toClip.xy + toClip.zw, 0.0, 1.0);
}

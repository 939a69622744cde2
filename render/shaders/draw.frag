#version 450
// Shapes sample the atlas's white rows, so one shader serves shapes, text and off-screen targets.

layout(set = 2, binding = 0) uniform sampler2D image;

layout(location = 0) in vec2 fragUv;
layout(location = 1) in vec4 fragColor;

layout(location = 0) out vec4 outColor;

void main() {
    outColor = texture(image, fragUv) * fragColor;
}

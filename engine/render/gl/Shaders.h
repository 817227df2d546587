// The GLSL ES 3.00 sources of the renderer, without their version line (GlProgram adds it with
// any defines): meshes (lit or unlit, tinted per instance, fogged; sampling "_MainTex" only when
// TEXTURED is defined), particle billboards, and flat 2D shapes for the frame-rate overlay.
#pragma once

namespace engine::shaders {

// Per-vertex attributes 0..2; per-instance model matrix in 3..6 and tint in 7.
inline constexpr const char* meshVertex = R"(layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_tint;
uniform mat4 u_viewProj;
uniform vec4 u_mainST;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_tint;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  // Inverse transpose of rotation x scale, without an inverse: divide by the squared scales.
  mat3 m = mat3(model);
  vec3 scale2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
  v_normal = m * (a_normal / scale2);
  v_world = world.xyz;
  v_uv = a_uv * u_mainST.xy + u_mainST.zw;
  v_tint = a_tint;
  gl_Position = u_viewProj * world;
}
)";

// Alpha goes through light and fog unchanged. The normal is normalized here because interpolation
// changes its length, while u_toLight is used as given and must be a unit vector. u_fog holds the
// distance where fog starts and one over its depth: with (10, 0.05) a fragment 20 units from the
// camera gets f = (20 - 10) * 0.05 = 0.5, and from 30 units on it is all fog colour. A second
// value of 0 turns fog off.
inline constexpr const char* meshFragment = R"(precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_tint;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform bool u_lit;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform vec2 u_fog;
out vec4 o_color;
void main() {
#ifdef TEXTURED
  vec4 c = texture(u_texture, v_uv) * u_color * v_tint;
#else
  vec4 c = u_color * v_tint;
#endif
  if (u_lit) {
    float diffuse = max(dot(normalize(v_normal), u_toLight), 0.0);
    c.rgb *= u_ambient + u_lightColor * diffuse;
  }
  float f = clamp((distance(v_world, u_cameraPos) - u_fog.x) * u_fog.y, 0.0, 1.0);
  o_color = vec4(mix(c.rgb, u_fogColor, f), c.a);
}
)";

// Positions are already in world space, so there is no model matrix, and v_world is passed on for
// the fog distance. Attribute 1 is the texture coordinate here and a normal in the mesh shader, so
// the two need separate vertex layouts.
inline constexpr const char* particleVertex = R"(layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_world = a_position;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Unlike the mesh shader this one samples its texture without a define and applies no light. The
// fog formula is the same and must stay so, or particles and meshes at one distance would fade
// differently.
inline constexpr const char* particleFragment = R"(precision highp float;
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform vec2 u_fog;
out vec4 o_color;
void main() {
  vec4 c = texture(u_texture, v_uv) * u_color * v_color;
  float f = clamp((distance(v_world, u_cameraPos) - u_fog.x) * u_fog.y, 0.0, 1.0);
  o_color = vec4(mix(c.rgb, u_fogColor, f), c.a);
}
)";

// Positions in pixels from the top left.
inline constexpr const char* flatVertex = R"(layout(location = 0) in vec2 a_position;
layout(location = 1) in vec4 a_color;
uniform vec2 u_screen;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0,
                     0.0, 1.0);
}
)";

// GLSL ES gives fragment shaders no default float precision, so the precision line is required.
inline constexpr const char* flatFragment = R"(precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() {
  o_color = v_color;
}
)";

}  // namespace engine::shaders

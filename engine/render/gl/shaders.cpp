/*
 * Holds the GLSL for lit meshes, depth, sky, sprites and the overlay as vertex and fragment pairs.
 * A pair's outputs and inputs must agree in name and type, so both lit halves need the same
 * TEXTURED and SHADOWED values. The lit pair squares sRGB colours to approximate linear light and
 * takes the square root at the end; sprites and the overlay stay in display colours throughout.
 * The sky needs no vertex buffer: gl_VertexID 0, 1 and 2 give the corners (-1, -1), (3, -1) and
 * (-1, 3), which cover the whole viewport.
 */
#include "engine/render/gl/shaders.h"

namespace heft::shaders {

// The lit program. Light is worked out per vertex (faceted meshes reach the renderer with a
// vertex of their own per triangle corner, so a flat face is lit exactly); a pixel pays only for
// its shadow comparison, the fog's mix and the colour conversion. The software renderer spends most of
// a frame in this fragment shader, so every step moved out of it counts.
// Put in front by the renderer: TEXTURED (0/1), SHADOWED (0/1), SHADOW_TAPS (1, 2 or 4).
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iEmission;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;      // the way the light travels
uniform vec3 uLightColor;    // linear, times intensity
uniform vec3 uSkyColor;      // linear ambient from above
uniform vec3 uGroundColor;   // linear ambient from below
uniform float uLit;
uniform float uTwoSided;     // a double-sided material lights the side that faces the camera
uniform vec2 uFogRange;      // start, 1 / (end - start); no fog: a start beyond any distance
out float vFog;              // fog amount before clamping: linear along a triangle, so exact enough
out vec3 vAmbient;           // linear: albedo times ambient (plus emission when untextured)
out vec3 vDirect;            // linear: albedo times the sun, before the shadow
flat out float vAlpha;
#if TEXTURED
out vec2 vUV;
flat out vec3 vEmission;
#endif
#if SHADOWED
out vec3 vShadow;            // shadow-map uv and biased depth (the sun's projection is orthographic)
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vFog = (distance(world.xyz, uCameraPos) - uFogRange.x) * uFogRange.y;
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  if (uTwoSided > 0.5 && dot(n, uCameraPos - world.xyz) < 0.0) n = -n;
  vec3 albedo = iColor.rgb * iColor.rgb;
  float direct = max(dot(n, -uLightDir), 0.0);
  vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  vAmbient = albedo * mix(vec3(1.0), ambient, uLit);
  vDirect = albedo * uLightColor * (direct * uLit);
  vec3 emission = iEmission.rgb * iEmission.rgb;
#if TEXTURED
  vUV = aUV;
  vEmission = emission;
#else
  vAmbient += emission;
#endif
  vAlpha = iColor.a;
#if SHADOWED
  vec4 s = uShadowMatrix * world;
  float slope = 1.0 - clamp(dot(n, -uLightDir), 0.0, 1.0);
  vShadow = vec3(s.xy, s.z - (0.0008 + 0.0025 * slope));
#endif
  gl_Position = uViewProj * world;
}
)";

// Only the direct light is shadowed: at uShadowStrength 0.85 a fully shadowed pixel keeps 0.15 of
// it, plus all its ambient. Points outside the shadow map or past its far end count as lit. The
// four-tap form adds b, which is a turned by 90 degrees, and divides by the number of taps so the
// result stays within 0 to 1. Textured emission is added after the texture multiply, so a dark
// texel does not dim it. Fog mixes before the square root, which is why uFogColor must be linear
// here.
const char* const kLitFragment = R"(
in float vFog;
in vec3 vAmbient;
in vec3 vDirect;
flat in float vAlpha;
#if TEXTURED
in vec2 vUV;
flat in vec3 vEmission;
uniform sampler2D uTexture;
#endif
#if SHADOWED
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowSpread;  // softness radius in shadow-map uv
#endif
uniform vec3 uFogColor;      // linear
out vec4 fragColor;

#if SHADOWED
// SHADOW_TAPS bilinear comparisons, fixed per program: the software renderer pays for both
// sides of any branch.
float shadowAt() {
  vec3 p = vShadow;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_TAPS == 1
  return texture(uShadowMap, p);
#else
  // Taps on a rotated square around the point: soft edges.
  vec2 a = uShadowSpread * vec2(0.35, 0.9);
  float s = texture(uShadowMap, vec3(p.xy + a, p.z)) + texture(uShadowMap, vec3(p.xy - a, p.z));
#if SHADOW_TAPS == 2
  return s * 0.5;
#else
  vec2 b = vec2(-a.y, a.x);
  s += texture(uShadowMap, vec3(p.xy + b, p.z));
  s += texture(uShadowMap, vec3(p.xy - b, p.z));
  return s * 0.25;
#endif
#endif
}
#endif

void main() {
  vec3 light = vDirect;
#if SHADOWED
  light *= mix(1.0, shadowAt(), uShadowStrength);
#endif
  vec3 color = vAmbient + light;
  float alpha = vAlpha;
#if TEXTURED
  vec4 t = texture(uTexture, vUV);
  color = color * (t.rgb * t.rgb) + vEmission;
  alpha *= t.a;
#endif
  fragColor = vec4(sqrt(mix(color, uFogColor, clamp(vFog, 0.0, 1.0))), alpha);
}
)";

// Reads just the position and the instance's model matrix, at the locations the lit program uses,
// so the same vertex arrays fit both. Moving an attribute in one means moving it in the other and
// in the Attribute enum.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// The colour is a constant; the useful result is the depth that comes from gl_Position. No texture
// is read, so see-through texels write depth like solid ones.
const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A triangle covering the viewport at the far plane; the fragment finds its view ray.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
  vec4 near = uInverseViewProj * vec4(p, -1.0, 1.0);
  vRay = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ray is normalised per pixel because interpolation does not keep its length. Looking level
// gives k = 1 and t = 0, the pure horizon colour; at up = 0.5, t is already 0.875, so most of the
// change lies low in the sky. Below the horizon the clamp holds the horizon colour.
const char* const kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  float up = normalize(vRay).y;
  float k = 1.0 - clamp(up, 0.0, 1.0);
  float t = 1.0 - k * k * k;  // no crease at the horizon
  fragColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix. The attribute locations are the
// sprites' own: 1 is the uv here but the normal in the mesh programs, so the vertex arrays are not
// interchangeable. With fog from 40 to 140, uFogRange is (40, 0.01) and a corner 90 units away
// gets vFog = 0.5.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec2 uFogRange;     // start, 1 / (end - start); no fog: a start beyond any distance
out vec2 vUV;
out vec4 vColor;
out float vFog;             // fog amount before clamping, per corner (as the lit program does)
void main() {
  vUV = aUV;
  vColor = aColor;
  vFog = (distance(aPosition, uCameraPos) - uFogRange.x) * uFogRange.y;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// uAdditive is meant as 0 or 1 and picks one of two fog rules without a branch. In full fog an
// additive sprite's colour reaches black and so adds nothing, while a blended one becomes
// uFogColor. Alpha is untouched by fog, so the sprite keeps its outline.
const char* const kSpriteFragment = R"(
in vec2 vUV;
in vec4 vColor;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uFogColor;     // display colour
uniform float uAdditive;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTexture, vUV);
  float f = clamp(vFog, 0.0, 1.0);
  // Added light fades out into the fog; blended colour turns to the fog's.
  c.rgb = mix(mix(c.rgb, uFogColor, f), c.rgb * (1.0 - f), uAdditive);
  fragColor = c;
}
)";

// Takes pixels from the top left and flips y for clip space: on an 800 by 600 uScreen, (0, 0)
// becomes (-1, 1) and (800, 600) becomes (1, -1). Both parts of uScreen must be non-zero.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Passes the interpolated vertex colour straight through, with no texture, fog or colour
// conversion.
const char* const kOverlayFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace heft::shaders

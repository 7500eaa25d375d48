#include "engine/render/gl/shaders.h"

namespace heft::shaders {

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
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vEmission;
out float vFaceted;
out vec4 vShadow;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vUV = aUV;
  vColor = iColor;
  vEmission = iEmission.rgb;
  vFaceted = iEmission.a;
  vShadow = uShadowMatrix * world;
  gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vEmission;
in float vFaceted;
in vec4 vShadow;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;      // the way the light travels
uniform vec3 uLightColor;    // linear, times intensity
uniform vec3 uSkyColor;      // linear ambient from above
uniform vec3 uGroundColor;   // linear ambient from below
uniform float uLit;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform vec2 uShadowSpread;  // softness radius in shadow-map uv
uniform highp sampler2DShadow uShadowMap;
uniform float uUseTexture;
uniform sampler2D uTexture;
uniform float uFogOn;
uniform vec3 uFogColor;      // linear
uniform vec2 uFogRange;      // start, end
out vec4 fragColor;

vec3 toLinear(vec3 c) { return c * c; }
vec3 toDisplay(vec3 c) { return sqrt(max(c, vec3(0.0))); }

// SHADOW_TAPS (1, 2 or 4, put in front by the renderer from the quality setting) bilinear
// comparisons; fixed per program, since the software renderer pays for both sides of any branch.
float shadowAt(vec3 n) {
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float slope = 1.0 - clamp(dot(n, -uLightDir), 0.0, 1.0);
  float z = p.z - (0.0008 + 0.0025 * slope);
#if SHADOW_TAPS == 1
  return texture(uShadowMap, vec3(p.xy, z));
#else
  // Taps on a rotated square around the point: soft edges.
  vec2 a = uShadowSpread * vec2(0.35, 0.9);
  float s = texture(uShadowMap, vec3(p.xy + a, z)) + texture(uShadowMap, vec3(p.xy - a, z));
#if SHADOW_TAPS == 2
  return s * 0.5;
#else
  vec2 b = vec2(-a.y, a.x);
  s += texture(uShadowMap, vec3(p.xy + b, z));
  s += texture(uShadowMap, vec3(p.xy - b, z));
  return s * 0.25;
#endif
#endif
}

void main() {
  vec4 base = vColor;
#if TEXTURED
  base *= texture(uTexture, vUV);
#endif
  vec3 albedo = toLinear(base.rgb);
  vec3 color = albedo;
#if FACETED
  // The triangle's own plane, facing the camera (world is left-handed: screen up x right points
  // back at the viewer). Taken outside any branch, as derivatives must be. Only the program for
  // faceted meshes pays for it (FACETED is put in front by the renderer).
  vec3 facet = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
#endif
  if (uLit > 0.5) {
#if FACETED
    vec3 n = facet;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#endif
    float direct = max(dot(n, -uLightDir), 0.0);
    if (uShadowOn > 0.5 && direct > 0.0) direct *= mix(1.0, shadowAt(n), uShadowStrength);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    color = albedo * (ambient + uLightColor * direct);
  }
  color += toLinear(vEmission);
  if (uFogOn > 0.5) {
    float d = distance(vWorld, uCameraPos);
    float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(toDisplay(color), base.a);
}
)";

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

const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUV = aUV;
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kSpriteFragment = R"(
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform float uFogOn;
uniform vec3 uFogColor;     // display colour
uniform vec2 uFogRange;
uniform float uAdditive;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTexture, vUV);
  if (uFogOn > 0.5) {
    float d = distance(vWorld, uCameraPos);
    float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    if (uAdditive > 0.5) c.rgb *= 1.0 - f;
    else c.rgb = mix(c.rgb, uFogColor, f);
  }
  fragColor = c;
}
)";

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

const char* const kOverlayFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace heft::shaders

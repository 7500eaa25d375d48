#pragma once
// Shader sources, written once for GLSL 3.30 core and GLSL ES 3.00: the version line and the
// precision statements are put in front when the program is built.

namespace heft::shaders {

// Attribute locations shared by the lit, depth and unlit mesh programs.
enum Attribute : unsigned {
  kPosition = 0, kNormal = 1, kUV = 2,
  kModel0 = 3,          // 3..6: model matrix columns (per instance)
  kNormalMatrix0 = 7,   // 7..9: normal matrix columns (per instance)
  kColor = 10,          // per instance
  kEmission = 11,       // per instance
};

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace heft::shaders

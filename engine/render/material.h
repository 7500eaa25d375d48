#pragma once
// Material: how a surface looks. Materials are loaded by name from assets/materials/NAME.json:
//
//   {"color": "#7CC36A", "texture": "textures/grass.png", "lit": true, "transparent": false,
//    "emission": "#FF5A2A", "doubleSided": false}
//
// every key optional (colour white, lit, opaque, no emission). Renderers share a material until
// one of them changes its own (MeshRenderer::material() makes the copy).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.h"

namespace heft {

struct Material {
  /// The name it was loaded under ("grass"); copies keep it with " (instance)" added.
  std::string name;
  /// Base colour (sRGB, alpha used when transparent).
  Color color{1, 1, 1, 1};
  /// Image file inside the asset root ("textures/wood.png"), multiplied with the colour; "" for none.
  std::string texture;
  /// Lit by the sun and the sky; unlit surfaces show their colour as it is.
  bool lit = true;
  /// Alpha-blended and drawn after opaque surfaces, back to front.
  bool transparent = false;
  /// Light the surface gives off by itself (sRGB; black for none): lava, embers.
  Color emission{0, 0, 0, 1};
  /// Drawn from both sides (flat cards, decals); otherwise back faces are culled.
  bool doubleSided = false;
};

/// The materials of the asset folder, loaded on first use and kept by name.
class MaterialLibrary {
 public:
  /// The material of that name: loaded from materials/NAME.json on first use, then shared.
  /// Logs an error naming the file and returns nullptr if it is missing or malformed.
  std::shared_ptr<Material> get(std::string_view name);
  /// Registers a material built by code under its name (replacing one of the same name).
  void add(std::shared_ptr<Material> material);
  /// Parses a material file's JSON text; false with `error` set on a bad key value.
  static bool parse(std::string_view jsonText, Material& out, std::string& error);
  /// The plain white lit material used by renderers that name none (or a missing one).
  const std::shared_ptr<Material>& fallback();
  /// Forgets every loaded material (next get() reads the files again).
  void clear() { cache_.clear(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<Material>> cache_;
  std::shared_ptr<Material> fallback_;
};

}  // namespace heft

/*
 * Checks one weapon's object tree against the contract and gathers a line of text for each breach,
 * changing nothing in the tree. A recursive walk first covers what concerns every object: layer,
 * extra bodies, solid colliders and how often each marker name occurs. The checks after it look at
 * the root's add-ons and markers and use the counts from the walk. A failed check does not stop
 * the later ones, so one call reports all breaches found.
 */
#include "game/sword/weapon_contract.h"

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/sword/weapon_addons.h"

namespace heft::game {

std::vector<std::string> weaponContractProblems(const GameObject& root) {
  std::vector<std::string> problems;
  auto complain = [&](std::string line) { problems.push_back(root.name() + ": " + std::move(line)); };

  if (!root.getComponent<Rigidbody>()) complain("no Rigidbody on the root");

  int colliders = 0;
  // Runs parallel to kWeaponMarkersTopDown by index; the braces start each count at 0.
  std::array<int, kWeaponMarkersTopDown.size()> markerCount{};
  // A std::function, because the lambda has to call itself by name. The path is empty for the root
  // and grows like "blade", then "blade/edge".
  std::function<void(const GameObject&, const std::string&)> walk = [&](const GameObject& g, const std::string& path) {
    if (g.layer() != kWeaponLayer) complain("'" + path + "' is on layer " + std::to_string(g.layer()) + ", not 10");
    if (&g != &root && g.getComponent<Rigidbody>()) complain("'" + path + "' has a second Rigidbody");
    // Triggers are not counted, so a weapon with nothing but trigger colliders is still reported.
    for (const auto& c : g.components())
      if (const auto* col = dynamic_cast<const Collider*>(c.get()); col && !col->isTrigger()) ++colliders;
    for (size_t i = 0; i < kWeaponMarkersTopDown.size(); ++i)
      if (g.name() == kWeaponMarkersTopDown[i]) ++markerCount[i];
    for (size_t i = 0; i < g.childCount(); ++i) {
      const GameObject& ch = *g.child(i);
      walk(ch, path.empty() ? ch.name() : path + "/" + ch.name());
    }
  };
  walk(root, "");
  if (colliders == 0) complain("no solid collider");

  // The add-ons: the thud, and the centre of mass at its own empty marker child.
  if (!root.getComponent<swordCollision>()) complain("no swordCollision on the root");
  const GameObject* massCenter = root.findChild(kMassCenterMarker);
  if (!massCenter) complain("no marker child '" + std::string(kMassCenterMarker) + "'");
  else if (massCenter->childCount() > 0 || massCenter->components().size() > 1)
    complain("marker '" + std::string(kMassCenterMarker) + "' is not an empty object");
  const barycenter* bary = root.getComponent<barycenter>();
  if (!bary) complain("no barycenter on the root");
  else if (!massCenter || bary->bc.get() != massCenter->transform())
    complain("barycenter's bc is not the child '" + std::string(kMassCenterMarker) + "'");

  // The markers: direct children, each name once in the whole tree, ordered from +y down.
  float above = 0;
  // Stays null until a marker is found. A missing marker leaves it alone, so without "uph",
  // "center" is compared with "1head".
  const GameObject* previous = nullptr;
  for (size_t i = 0; i < kWeaponMarkersTopDown.size(); ++i) {
    const std::string name(kWeaponMarkersTopDown[i]);
    const GameObject* m = root.findChild(name);
    if (!m) {
      complain("no marker child '" + name + "'");
      continue;
    }
    // The count includes the marker itself, so 1 is right and 2 means another object shares the
    // name.
    if (markerCount[i] > 1) complain("the name '" + name + "' is used " + std::to_string(markerCount[i]) + " times");
    if (m->childCount() > 0 || m->components().size() > 1)  // the Transform only
      complain("marker '" + name + "' is not an empty object");
    // The order is strict: heights 0.9, 0.5, 0.5 give a complaint for the third. Each marker is
    // compared with the last one found, even if that one was itself out of order.
    const float y = m->transform()->localPosition().y;
    if (previous && !(y < above))
      complain("marker '" + name + "' is not below '" + previous->name() + "' along local y");
    previous = m;
    above = y;
  }
  return problems;
}

}  // namespace heft::game

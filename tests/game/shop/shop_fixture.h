/*
 * Builds the object trees that the shop's scripts work on and returns plain structs of pointers,
 * through which a test drives a script and then reads what it did to the widgets. Each builder
 * creates the widgets, adds the script and links the two by hand, without stepping a frame, so a
 * test can still set coins and levels before the first one. Changes made through weapon() touch
 * only the record in memory, while stored() reads back what was really saved.
 */
#pragma once
// The spine's small game scene plus helpers that build the shop's controls by code: a forge
// upgrade control with its picture, price text and effect, level labels, and one weapon-list entry
// (buy, select and forge controls) per weapon asked for.

#include "engine/platform/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shop/forge.h"
#include "game/shop/weapon_list.h"
#include "tests/game/spine/spine_fixture.h"

namespace heft::game {

class ShopFixture : public SpineFixture {
 protected:
  // These pointers own nothing. The objects belong to the test world, so a pointer is good only
  // until its object is destroyed.
  struct Forge {
    letsIntensify* upgrade = nullptr;
    Image* picture = nullptr;
    Button* button = nullptr;
    Text* priceText = nullptr;
    GameObject* effect = nullptr;
  };
  struct Entry {
    buybutton* buy = nullptr;
    Button* buyButton = nullptr;
    RawImage* picture = nullptr;
    Image* lock = nullptr;
    Image* coinIcon = nullptr;
    Image* buyFrame = nullptr;
    Text* priceText = nullptr;
    useButtom* use = nullptr;
    Button* useButton = nullptr;
    CanvasGroup* useGroup = nullptr;
    Image* useImage = nullptr;
    Image* useFrame = nullptr;
    skinpowerbutton* forge = nullptr;
    Button* forgeButton = nullptr;
    CanvasGroup* forgeGroup = nullptr;
    GameObject* forgeEffect = nullptr;
  };

  Forge makeForge() {
    Forge f;
    GameObject* o = tw->createObject("upgrade");
    f.picture = o->addComponent<Image>();
    f.button = o->addComponent<Button>();
    f.priceText = tw->createObject("price", o)->addComponent<Text>();
    // The effect is a child of its own, so it can be switched off without switching off the object
    // that carries the script.
    f.effect = tw->createObject("par", o);
    f.upgrade = o->addComponent<letsIntensify>();
    // The links are set before the test steps a frame, so the script's work in each frame finds
    // them in place.
    f.upgrade->nsm = Ref<newSaveManager>(nsm);
    f.upgrade->im = Ref<Image>(f.picture);
    f.upgrade->bu = Ref<Button>(f.button);
    f.upgrade->text = Ref<Text>(f.priceText);
    f.upgrade->par = Ref<GameObject>(f.effect);
    return f;
  }

  showForce* makeLabel(letsIntensify* forge, bool showForge = true, int index = 0) {
    GameObject* o = tw->createObject("level");
    // A text that no level label produces, so a test can tell an untouched label from a written
    // one.
    o->addComponent<Text>()->text = "scene text";
    auto* l = o->addComponent<showForce>();
    l->nsm = Ref<newSaveManager>(nsm);
    l->powerMananger = Ref<letsIntensify>(forge);
    l->ifshownowsword = showForge;
    l->swordindex = index;
    return l;
  }

  Entry makeEntry(int index, int price) {
    Entry e;
    GameObject* root = tw->createObject("entry" + std::to_string(index));
    e.picture = tw->createObject("picture", root)->addComponent<RawImage>();
    e.lock = tw->createObject("lock", root)->addComponent<Image>();

    // The buy script hides its own object once the weapon is owned, and the coin and price go with
    // it as children. The picture and lock hang under the root instead, so the picture stays
    // visible.
    GameObject* b = tw->createObject("buy", root);
    e.buyFrame = b->addComponent<Image>();
    e.buyButton = b->addComponent<Button>();
    e.coinIcon = tw->createObject("coin", b)->addComponent<Image>();
    e.priceText = tw->createObject("price", b)->addComponent<Text>();
    e.buy = b->addComponent<buybutton>();
    e.buy->swordNumber = index;
    e.buy->price = price;
    e.buy->nsm = Ref<newSaveManager>(nsm);
    e.buy->rawim = Ref<RawImage>(e.picture);
    e.buy->lockim = Ref<Image>(e.lock);
    e.buy->coin = Ref<Image>(e.coinIcon);
    e.buy->kuang = Ref<Image>(e.buyFrame);
    e.buy->text = Ref<Text>(e.priceText);

    GameObject* u = tw->createObject("use", root);
    e.useImage = u->addComponent<Image>();
    e.useButton = u->addComponent<Button>();
    // Tests read the control's visibility from this group's alpha: 0 while the weapon is not
    // owned, 1 once it is.
    e.useGroup = u->addComponent<CanvasGroup>();
    e.useFrame = tw->createObject("frame", u)->addComponent<Image>();
    // Differs from both sprites given to the script below, so a frame still showing it has not
    // been touched yet.
    e.useFrame->sprite = "scene frame";
    e.use = u->addComponent<useButtom>();
    e.use->swordNumber = index;
    e.use->nsm = Ref<newSaveManager>(nsm);
    e.use->im = Ref<Image>(e.useImage);
    e.use->kuang = Ref<Image>(e.useFrame);
    e.use->selectit = "selectable.png";
    e.use->haveSelected = "in_use.png";

    GameObject* p = tw->createObject("forge", root);
    e.forgeButton = p->addComponent<Button>();
    e.forgeGroup = p->addComponent<CanvasGroup>();
    e.forgeEffect = tw->createObject("par", p);
    e.forge = p->addComponent<skinpowerbutton>();
    e.forge->swordNumber = index;
    e.forge->nsm = Ref<newSaveManager>(nsm);
    e.forge->par = Ref<GameObject>(e.forgeEffect);
    return e;
  }

  // Gives a reference into the live record, so a test can assign to it. The index is not checked
  // here and must name an existing weapon.
  sword& weapon(int index) { return nsm->nowsave.swords[size_t(index)]; }

  /// The record as stored in the save file, read by a second store.
  newSave stored() {
    GameObject* o = tw->createObject("reader");
    // Adding the component is enough to load the file, with no frame stepped. The record is copied
    // out before the reader object is destroyed, so the result outlives it.
    newSave s = o->addComponent<newSaveManager>()->nowsave;
    tw->destroy(o);
    return s;
  }
};

}  // namespace heft::game

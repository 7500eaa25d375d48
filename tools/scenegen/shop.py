"""The weapon list (UI/skin) and the forge (UI/powerUp)."""
from blocks import *  # noqa: F401,F403
import ads
import gift

BACK_TO_MENU = [call(GM, "gameStateManager", "toStartInterface")]
PICTURES = "ui/weapons/"

# The weapon table in its fixed order: name, price in coins (0: owned in a new record), English and
# Chinese names. Food is cheap, blades dearer, the last ones a real goal (docs/game/shop.md).
WEAPONS = [
    ("normalsword", 0, "Sword", "剑"),
    ("longsword", 1200, "Long sword", "长剑"),
    ("axe", 1800, "Axe", "斧头"),
    ("scythe", 2500, "Scythe", "镰刀"),
    ("salami", 0, "Salami", "萨拉米香肠"),
    ("banana", 150, "Banana", "香蕉"),
    ("smartphone", 800, "Smartphone", "智能手机"),
    ("pizza", 300, "Pizza", "披萨"),
    ("hotdog", 200, "Hot dog", "热狗"),
    ("sandwich", 250, "Sandwich", "三明治"),
    ("cop", 1000, "Baton", "警棍"),
    ("cleaver", 1500, "Cleaver", "菜刀"),
    ("organic", 400, "Carrot", "胡萝卜"),
    ("chickenleg", 500, "Chicken leg", "鸡腿"),
    ("money", 5000, "Money", "钞票"),
]

SKIN = UI + "/skin"
LIST = SKIN + "/box/list/viewport/content"
POWER = UI + "/powerUp/box"
UPGRADE = POWER + "/upgrade"

CARD_W, CARD_H, CARD_GAP = 290, 580, 20
VIEW_W, VIEW_H = 1440, 600  # fits the narrowest canvas (canvasFit keeps 1560 units across)


def _placed(panel_obj, anchor, pos):
    """Moves a panel's box from the middle of the screen to an anchor."""
    box = next(c for c in panel_obj["children"] if c["name"] == "box")
    rt = box["components"][0]["fields"]
    rt["anchorMin"] = rt["anchorMax"] = list(anchor)
    rt["anchoredPosition"] = list(pos)
    return panel_obj


def _coin_price(name, price, size, pos=(0, 0), box=(260, 80)):
    """A coin icon followed by a price."""
    return [
        obj("coin", [rect(pos=(pos[0] - 70, pos[1]), size=(size, size)), comp("Image", sprite=PICTURES + "coin.png", raycastTarget=False)]),
        text(name, str(price), BUTTON, "#FFFFFF", None, pos=(pos[0] + 40, pos[1]), box=(box[0] - 120, box[1]), align="left"),
    ]


def weapon_entry(index, name, price):
    """One card of the list: the picture with its select control and in-use frame, the lock, the
    name, the level, the buy control and the forge control."""
    path = LIST + "/card_" + name
    x = CARD_GAP + index * (CARD_W + CARD_GAP) + CARD_W / 2
    use = obj("use", [
        rect(pos=(0, 120), size=(250, 250)),
        comp("Image", color="#EEF3F9", shape="roundedBox", cornerRadius=24),
        comp("Button", onClick=[call(path + "/use", "useButtom", "selectIt"), call(GM, "gameStateManager", "reloadsword"),
                                call(GM, "CBGameController", "changeforce")], disabledColor="#FFFFFF"),
        comp("CanvasGroup", alpha=1),
        comp("useButtom", swordNumber=index, swordName=name, im=ref(path + "/use"), kuang=ref(path + "/use/frame"),
             selectit=PICTURES + "frame_select.png", haveSelected=PICTURES + "frame_inuse.png", nsm=ref(GM)),
    ], [obj("frame", [rect(size=(272, 272)), comp("Image", sprite=PICTURES + "frame_select.png", raycastTarget=False)])])
    picture = obj("picture", [rect(pos=(0, 120), size=(230, 230)), comp("RawImage", texture=PICTURES + name + ".png", raycastTarget=False)])
    lock = obj("lock", [rect(pos=(0, 120), size=(110, 110)), image("#2B2B2BCC", shape="lock", raycast=False)])
    buy = obj("buy", [
        rect(pos=(0, -180), size=(250, 84)), image(GREEN, shape="roundedBox", radius=28, edge=6),
        comp("Button", onClick=[call(path + "/buy", "buybutton", "buyit")]),
        comp("buybutton", rawim=ref(path + "/picture"), lockim=ref(path + "/lock"), swordNumber=index, price=price,
             swordName=name, coin=ref(path + "/buy/coin"), kuang=ref(path + "/buy/frame"), text=ref(path + "/buy/price"),
             nsm=ref(GM)),
        comp("priceRefusal", counter=ref(SKIN + "/box/coins")),
    ], [obj("frame", [rect(size=(262, 96)), comp("Image", sprite=PICTURES + "frame_select.png", raycastTarget=False)])] +
        _coin_price("price", price, 46))
    forge = obj("forge", [
        rect(pos=(0, -256), size=(250, 60)), image(BLUE, shape="roundedBox", radius=24, edge=5),
        comp("Button", onClick=[call(GM, "uiControl", "skinout"), call(GM, "gameStateManager", "powerIntSword", index)]),
        comp("CanvasGroup", alpha=0),
        comp("skinpowerbutton", swordNumber=index, par=ref(path + "/forge/spark"), nsm=ref(GM)),
    ], [text("label", "Forge", LABEL, "#FFFFFF", "forge_title", stretch=True),
        obj("spark", [rect(anchor=(1, 1), pos=(-6, -6), size=(34, 34)), image(COIN, shape="star", raycast=False)], active=False)])
    level = obj("level", [rect(pos=(0, -95), size=(260, 50)), comp("Text", text="LEVEL 1", fontSize=SMALL, color="#6B7480"),
                          comp("showForce", nsm=ref(GM), ifshownowsword=False, swordindex=index)])
    return obj("card_" + name, [rect(anchor=(0, 0.5), pos=(x, 0), size=(CARD_W, CARD_H)), image("#FFFFFF", shape="roundedBox", radius=24)], [
        use, picture, lock,
        text("name", name, LABEL, INK, "shop_w_" + name, pos=(0, -40), box=(270, 60)),
        level, buy, forge,
    ])


def skin_panel():
    """UI/skin: the weapon list, a horizontal scroll list of one card per weapon along the bottom of
    the screen, leaving the weapon in play in view above it."""
    content_w = CARD_GAP + len(WEAPONS) * (CARD_W + CARD_GAP)
    content = obj("content", [rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(content_w, VIEW_H))],
                  [weapon_entry(i, name, price) for i, (name, price, _, _) in enumerate(WEAPONS)])
    viewport = obj("viewport", [rect(stretch=True), comp("RectMask")], [content])
    scroll = obj("list", [rect(pos=(0, -40), size=(VIEW_W, VIEW_H)), comp("Image", color="#00000000"),
                          comp("ScrollRect", content=ref(SKIN + "/box/list/viewport/content"),
                               viewport=ref(SKIN + "/box/list/viewport"))], [viewport])
    # The scroll bar under the list: a finger or the mouse can drag either.
    bar = obj("bar", [rect(pos=(0, -356), size=(VIEW_W - 200, 16)), image("#D5DCE4", shape="roundedBox", radius=8),
                      comp("Scrollbar", size=round(VIEW_W / content_w, 3), handleRect=ref(SKIN + "/box/bar/handle"))],
              [obj("handle", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[0.3, 1], sizeDelta=[0, 0]),
                              image(BLUE, shape="roundedBox", radius=8)])])
    scroll["components"][2]["fields"]["horizontalScrollbar"] = ref(SKIN + "/box/bar")
    p = panel("skin", "skin_title", "Weapons", [
        scroll, bar,
        coin_counter("coins", anchor=(0, 1), pos=(215, -60)),
        obj("coinIcon", [rect(anchor=(0, 1), pos=(70, -60), size=(50, 50)), comp("Image", sprite=PICTURES + "coin.png", raycastTarget=False)]),
        button("backSkin", "Back", "common_back", [call(GM, "uiControl", "skinout")] + BACK_TO_MENU, BLUE,
               anchor=(1, 1), pos=(-170, -65), size=(260, 90)),
    ], box=(1520, 760), dim=False)
    return _placed(p, (0.5, 0), (0, 400))


def power_panel():
    """UI/powerUp: the level of the weapon on the forge (box/level), upgrade (box/upgrade), the
    get-coins gift video (box/getCoins with its timer box/getCoins/timer), coins (box/coins). The
    box stands at the right, so the weapon over the forge stays in view."""
    upgrade = obj("upgrade", [
        rect(pos=(0, 60), size=(400, 130)), image(GREEN, shape="roundedBox", radius=28, edge=6),
        comp("Button", onClick=[call(UPGRADE, "letsIntensify", "addIntensify"), call(GM, "CBGameController", "changeforce")]),
        comp("letsIntensify", nsm=ref(GM), text=ref(UPGRADE + "/price"), im=ref(UPGRADE + "/icon"), bu=ref(UPGRADE),
             par=ref(UPGRADE + "/glow")),
        comp("priceRefusal", counter=ref(UI + "/powerUp/box/coins")),
    ], [
        obj("glow", [rect(size=(440, 170)), comp("Image", sprite=PICTURES + "frame_inuse.png", raycastTarget=False)]),
        obj("icon", [rect(pos=(-140, 3), size=(70, 70)), image("#FFFFFF", shape="arrow", raycast=False)],
            transform={"rotation": [0, 0, 90]}),
        obj("coin", [rect(pos=(-55, 3), size=(56, 56)), comp("Image", sprite=PICTURES + "coin.png", raycastTarget=False)]),
        text("price", "10", TITLE, "#FFFFFF", None, pos=(70, 3), box=(200, 100), align="left"),
    ])
    level = obj("level", [rect(pos=(0, 210), size=(500, 80)), comp("Text", text="LEVEL 1", fontSize=TITLE - 12, color=INK),
                          comp("showForce", nsm=ref(GM), ifshownowsword=True, powerMananger=ref(UPGRADE))])
    p = panel("powerUp", "forge_title", "Forge", [
        level,
        upgrade,
        button("getCoins", "AD +100", "ad_coins", ads.watch_calls("powerUpWatchad"), BLUE, pos=(0, -120), size=(400, 100),
               extra_children=[gift.gift_timer(UI + "/powerUp/box/getCoins", color=INK)]),
        coin_counter("coins", anchor=(0, 1), pos=(180, -60), box=(180, 60)),
        obj("coinIcon", [rect(anchor=(0, 1), pos=(55, -60), size=(46, 46)), comp("Image", sprite=PICTURES + "coin.png", raycastTarget=False)]),
        button("backPower", "Back", "common_back", [call(GM, "uiControl", "powerout"), call(GM, "swordManager", "delePowersword")] +
               BACK_TO_MENU, BLUE, pos=(0, -290), size=(300, 100)),
    ], box=(640, 800), dim=False)
    return _placed(p, (1, 0.5), (-380, 0))


def state_manager_fields():
    """Fields of GameManager's gameStateManager owned by this part."""
    return {"powerbu": ref(UPGRADE)}


def manager_components():
    """Components of GameManager owned by this part."""
    return []


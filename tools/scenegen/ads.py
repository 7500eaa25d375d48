"""Rewarded videos, interstitials and analytics: the manager's ad component, the second video SDK's
component, the analytics start-up object, and the wiring of the watch-ad buttons."""
from blocks import *  # noqa: F401,F403

# The level-passed panel's coin-video button (built by rewards.py).
PASS_AD_BUTTON = UI + "/playuiold/passLevel/box/AD"


def watch_calls(entry):
    """The wired calls of a watch-ad button for an ADmanager entry point (e.g. "reviveWatchad")."""
    return [call(GM, "ADmanager", entry)]


def ad_button_components():
    """Components the level-passed panel's AD button needs besides its Button: the group opacity
    that fadeit halves and the adgetcoins that greys the button once its video was watched."""
    return [comp("CanvasGroup", alpha=1), comp("adgetcoins")]


def _find(tree, path):
    """The object at a path of names below `tree` (its own name excluded), or None."""
    node = tree
    for name in path.split("/"):
        node = next((c for c in node.get("children", []) if c.get("name") == name), None)
        if node is None:
            return None
    return node


def _has(node, type_):
    return node is not None and any(c.get("type") == type_ for c in node.get("components", []))


def _component_ref(path, type_, node):
    """A reference to the object at `path` for a field typed `type_`, or None while that area has
    not built the component: a reference to a missing component would fail the scene load."""
    return ref(path) if _has(node, type_) else None


def manager_components():
    """Components of GameManager owned by this part: ADmanager with its references, VideoAdClient."""
    # The other areas' modules say what their objects carry; read them here so that each reference
    # appears as soon as its component is in the scene.
    import checkpoints
    import gift
    import rewards
    import shop
    effect = rewards.coin_effect()
    start_gift = _find({"children": gift.start_extras()}, "giftButton/timer")
    power = shop.power_panel()
    buy = checkpoints.buy_panel()
    revive_holder = {"components": checkpoints.manager_components()}
    pass_ad = _find(rewards.pass_panel(), "box/AD")
    fields = dict(
        nsm=ref(GM), uic=ref(GM),
        ce=_component_ref(UI + "/coinEffect", "coinEffect", effect),
        gt=_component_ref(UI + "/powerUp/box/getCoins/timer", "gifttext", _find(power, "box/getCoins/timer")),
        gtStart=_component_ref(UI + "/startInterface/giftButton/timer", "gifttext", start_gift),
        brp=_component_ref(UI + "/playuiold/buyRevivePoint", "buyRevivePoint", buy),
        re=_component_ref(GM, "revive", revive_holder),
    )
    if _has(pass_ad, "adgetcoins"):
        fields["adgetc"] = ref(PASS_AD_BUTTON)
    fields = {k: v for k, v in fields.items() if v is not None}
    return [comp("ADmanager", **fields), comp("VideoAdClient")]


def world_objects():
    """Root objects owned by this part: "analytics", which starts the analytics service."""
    return [obj("analytics", [comp("analyticsBoot")])]
